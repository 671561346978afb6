/*
 * Packs energy histories and two kinds of frame vectors into fixed-size little-endian records and
 * writes them as MemoryBlock base-64 text. Encoding caps each vector at maxRecords and returns an
 * empty string for empty input. Decoding parses that text by hand, checks the byte count against
 * the record size and the exact character count, then unpacks the records. Malformed text always
 * reads as nothing stored. History and analysis frames repair bad values record by record, while a
 * single bad custom frame rejects the whole blob.
 */
#include "FrameBlobCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace
{
    using Bytes = std::vector<uint8_t>;

    //==============================================================================
    // Little-endian packing.

    void appendUnsigned (Bytes& bytes, uint64_t value, int numBytes)
    {
        // Low byte first: the value 0x0102 with numBytes 2 appends 0x02 and then 0x01.
        for (int i = 0; i < numBytes; ++i)
            bytes.push_back ((uint8_t) (value >> (8 * i)));
    }

    void appendDouble (Bytes& bytes, double value)
    {
        uint64_t bits;
        // The double's bit pattern is copied as it is, so a non-finite value is stored unless the
        // caller replaced it first.
        std::memcpy (&bits, &value, sizeof (bits));
        appendUnsigned (bytes, bits, 8);
    }

    void appendInt32 (Bytes& bytes, int32_t value)
    {
        // A negative count keeps its two's-complement bits through the unsigned cast.
        appendUnsigned (bytes, (uint32_t) value, 4);
    }

    uint64_t readUnsigned (const uint8_t* p, int numBytes)
    {
        uint64_t value = 0;
        for (int i = 0; i < numBytes; ++i)
            value |= (uint64_t) p[i] << (8 * i);
        return value;
    }

    double readDouble (const uint8_t* p)
    {
        const auto bits = readUnsigned (p, 8);
        double value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    int32_t readInt32 (const uint8_t* p)
    {
        // Casting back to int32_t restores the sign: the bytes ff ff ff ff read as -1.
        return (int32_t) (uint32_t) readUnsigned (p, 4);
    }

    bool isUsableEnergy (double value) noexcept { return std::isfinite (value) && value >= 0.0; }

    double usableEnergyOrZero (double value) noexcept { return isUsableEnergy (value) ? value : 0.0; }

    size_t storedRecordCount (size_t size) noexcept { return std::min (size, FrameBlobLimits::maxRecords); }

    juce::String toText (const Bytes& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size()).toBase64Encoding();
    }

    //==============================================================================
    // The framework's text form: "<n>.<(8n + 5) / 6 characters>", 6 bits per
    // character, least significant bit first. Decoded here rather than by the
    // framework, which trusts the count and skips characters it does not know.

    int alphabetValue (char c) noexcept
    {
        // Each character maps to its position in the alphabet. Any other character gives -1, which
        // makes decoding fail instead of skipping the character.
        if (c == '.')             return 0;
        if (c >= 'A' && c <= 'Z') return 1 + (c - 'A');
        if (c >= 'a' && c <= 'z') return 27 + (c - 'a');
        if (c >= '0' && c <= '9') return 53 + (c - '0');
        if (c == '+')             return 63;
        return -1;
    }

    // Digits only, non-empty, at most maxBytes.
    std::optional<size_t> parseByteCount (const char* begin, const char* end, size_t maxBytes)
    {
        if (begin == end)
            return std::nullopt;

        size_t count = 0;

        for (auto* p = begin; p != end; ++p)
        {
            if (*p < '0' || *p > '9')
                return std::nullopt;

            // The count is checked after every digit, so it never grows far past maxBytes and a
            // long run of digits cannot overflow.
            count = count * 10 + (size_t) (*p - '0');

            if (count > maxBytes)
                return std::nullopt;
        }

        return count;
    }

    std::optional<Bytes> decodeCharacters (const char* begin, const char* end, size_t numBytes)
    {
        // Worked example: 16 bytes need (128 + 5) / 6 = 22 characters, so text with 21 or 23
        // characters is refused.
        if ((size_t) (end - begin) != (numBytes * 8 + 5) / 6)
            return std::nullopt;

        Bytes bytes;
        bytes.reserve (numBytes);
        uint32_t pending = 0;
        int pendingBits = 0;

        for (auto* p = begin; p != end; ++p)
        {
            const int value = alphabetValue (*p);

            if (value < 0)
                return std::nullopt;

            // Each new character's 6 bits go above the bits still pending. Draining leaves fewer
            // than 8 bits each time, so pending never holds more than 13 bits.
            pending |= (uint32_t) value << pendingBits;
            pendingBits += 6;

            // The size check drops the padding bits of the last character. For example, 1 byte is
            // sent as 2 characters, which is 12 bits; 4 of those bits are discarded.
            while (pendingBits >= 8 && bytes.size() < numBytes)
            {
                bytes.push_back ((uint8_t) (pending & 0xffu));
                pending >>= 8;
                pendingBits -= 8;
            }
        }

        return bytes;
    }

    // The bytes of a stored blob of whole records, or nothing when it does not
    // decode, holds no record, or is not a whole number of records.
    std::optional<Bytes> decodeRecords (const juce::var& stored, size_t recordBytes)
    {
        const auto text = stored.toString();
        const auto* begin = text.toRawUTF8();
        const auto* end = begin + text.getNumBytesAsUTF8();
        // The text before the first dot is the byte count, and the text after it is the
        // characters.
        const auto* dot = std::find (begin, end, '.');

        if (dot == end)
            return std::nullopt;

        // The byte limit is maxRecords times the record size, so an absurd count fails here before
        // anything is reserved.
        const auto numBytes = parseByteCount (begin, dot, FrameBlobLimits::maxRecords * recordBytes);

        // A count of 0 is refused, and so is a partial record, such as 10 bytes for 8-byte history
        // records.
        if (! numBytes || *numBytes == 0 || *numBytes % recordBytes != 0)
            return std::nullopt;

        return decodeCharacters (dot + 1, end, *numBytes);
    }
}

//==============================================================================
juce::String encodeHistory (const std::vector<double>& history)
{
    if (history.empty())
        return {};

    const auto count = storedRecordCount (history.size());
    Bytes bytes;
    bytes.reserve (count * FrameBlobLimits::historyRecordBytes);

    // History values are written as given; only the decoder replaces bad energies with 0.
    for (size_t i = 0; i < count; ++i)
        appendDouble (bytes, history[i]);

    return toText (bytes);
}

std::vector<double> decodeHistory (const juce::var& stored)
{
    const auto bytes = decodeRecords (stored, FrameBlobLimits::historyRecordBytes);

    if (! bytes)
        return {};

    std::vector<double> history;
    history.reserve (bytes->size() / FrameBlobLimits::historyRecordBytes);

    for (size_t offset = 0; offset < bytes->size(); offset += FrameBlobLimits::historyRecordBytes)
        history.push_back (usableEnergyOrZero (readDouble (bytes->data() + offset)));

    return history;
}

//==============================================================================
juce::String encodeAnalysisFrames (const AnalysisFrames& frames)
{
    if (frames == nullptr || frames->empty())
        return {};

    const auto count = storedRecordCount (frames->size());
    Bytes bytes;
    bytes.reserve (count * FrameBlobLimits::analysisFrameRecordBytes);
    // Bytes 8..31 of each analysis record are written as zeros and skipped on reading. The count
    // sits at offset 32, giving 8 + 24 + 4 = 36 bytes per record.
    const uint8_t reserved[24] {};

    for (size_t i = 0; i < count; ++i)
    {
        appendDouble (bytes, (*frames)[i].sum);
        bytes.insert (bytes.end(), std::begin (reserved), std::end (reserved));
        appendInt32 (bytes, (*frames)[i].count);
    }

    return toText (bytes);
}

AnalysisFrames decodeAnalysisFrames (const juce::var& stored)
{
    const auto bytes = decodeRecords (stored, FrameBlobLimits::analysisFrameRecordBytes);

    if (! bytes)
        return nullptr;

    auto frames = std::make_shared<std::vector<AnalysisFrame>>();
    frames->reserve (bytes->size() / FrameBlobLimits::analysisFrameRecordBytes);

    for (size_t offset = 0; offset < bytes->size(); offset += FrameBlobLimits::analysisFrameRecordBytes)
    {
        const auto* record = bytes->data() + offset;
        // Reads the sum from offset 0 and the count from offset 32, matching the encoder's layout;
        // a negative count is clamped to 0.
        frames->push_back ({ usableEnergyOrZero (readDouble (record)),
                             std::max (0, readInt32 (record + 32)) });
    }

    return frames;
}

//==============================================================================
juce::String encodeCustomRmsFrames (const CustomRmsFrames& frames)
{
    if (frames == nullptr || frames->empty())
        return {};

    const auto count = storedRecordCount (frames->size());
    Bytes bytes;
    bytes.reserve (count * FrameBlobLimits::customFrameRecordBytes);

    for (size_t i = 0; i < count; ++i)
    {
        const auto& frame = (*frames)[i];
        appendDouble (bytes, usableEnergyOrZero (frame.sum));
        // Custom record layout: sum at offset 0, count at offset 8 and generation at offset 12,
        // giving 8 + 4 + 8 = 20 bytes.
        appendInt32 (bytes, std::max (0, frame.count));
        appendUnsigned (bytes, frame.generation, 8);
    }

    return toText (bytes);
}

CustomRmsFrames decodeCustomRmsFrames (const juce::var& stored)
{
    const auto bytes = decodeRecords (stored, FrameBlobLimits::customFrameRecordBytes);

    if (! bytes)
        return nullptr;

    auto frames = std::make_shared<std::vector<CustomRmsFrame>>();
    frames->reserve (bytes->size() / FrameBlobLimits::customFrameRecordBytes);

    for (size_t offset = 0; offset < bytes->size(); offset += FrameBlobLimits::customFrameRecordBytes)
    {
        const auto* record = bytes->data() + offset;
        // The generation is taken exactly as read; only the sum and the count are checked.
        const CustomRmsFrame frame { readDouble (record), readInt32 (record + 8), readUnsigned (record + 12, 8) };

        // One bad record returns null and discards any records already decoded.
        if (! isUsableEnergy (frame.sum) || frame.count < 0)
            return nullptr;

        frames->push_back (frame);
    }

    return frames;
}
