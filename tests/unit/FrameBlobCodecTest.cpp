/*
 * Tests the text codec for stored energy histories, analysis frames and custom RMS frames. Writer
 * output must match the framework's base64 text ("byte count, point, characters") of little-endian
 * records that LittleEndianBytes builds separately from the codec. A history record is 8 bytes, an
 * analysis record 36 and a custom record 20. Malformed text decodes to an empty vector or a
 * nullptr, values that cannot be used are stored as zero, and a vector is limited to
 * FrameBlobLimits::maxRecords records.
 */
#include "persistence/FrameBlobCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace
{
    constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    // Little-endian bytes packed independently of the codec, to hand to the framework.
    struct LittleEndianBytes
    {
        juce::MemoryBlock block;

        // Appends the low numBytes bytes of value, least significant first; for example, 480 with
        // 4 bytes gives E0 01 00 00.
        LittleEndianBytes& add (uint64_t value, int numBytes)
        {
            for (int i = 0; i < numBytes; ++i)
            {
                const auto byte = (char) (uint8_t) (value >> (8 * i));
                block.append (&byte, 1);
            }
            return *this;
        }

        LittleEndianBytes& addDouble (double value)
        {
            // memcpy copies the IEEE bit pattern of the double without breaking aliasing rules.
            uint64_t bits;
            std::memcpy (&bits, &value, sizeof (bits));
            return add (bits, 8);
        }

        // The framework's encoding is the byte count, a point, and six bits of data per character.
        juce::String text() const { return block.toBase64Encoding(); }
    };

    // Wraps the vector in the shared const form that the frame encoders take.
    AnalysisFrames analysisFrames (std::vector<AnalysisFrame> frames)
    {
        return std::make_shared<const std::vector<AnalysisFrame>> (std::move (frames));
    }

    CustomRmsFrames customFrames (std::vector<CustomRmsFrame> frames)
    {
        return std::make_shared<const std::vector<CustomRmsFrame>> (std::move (frames));
    }

    bool sameAnalysis (const AnalysisFrame& a, const AnalysisFrame& b) { return a.sum == b.sum && a.count == b.count; }

    bool sameCustom (const CustomRmsFrame& a, const CustomRmsFrame& b)
    {
        return a.sum == b.sum && a.count == b.count && a.generation == b.generation;
    }

    // Builds count copies of the character c.
    juce::String repeated (char c, size_t count) { return juce::String::repeatedString (juce::String::charToString (c), (int) count); }
}

//==============================================================================
TEST (FrameBlobCodec, HistoriesRoundTrip)
{
    // The cases cover empty input, zero, the smallest denormal and the largest double, all of
    // which must come back exactly.
    const std::vector<std::vector<double>> histories {
        {},
        { 0.0 },
        { 1.0e-12, 0.25, 3.5e7 },
        { std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), 0.1, 0.2, 0.3 },
    };

    for (const auto& history : histories)
    {
        const auto text = encodeHistory (history);
        // Only an empty history encodes to empty text.
        EXPECT_EQ (text.isEmpty(), history.empty());
        EXPECT_EQ (decodeHistory (text), history) << text;
    }

    // One double: the count, the point and 64 bits in 6-bit characters.
    const auto one = encodeHistory ({ 0.5 });
    EXPECT_TRUE (one.startsWith ("8."));
    // The 11 characters come from rounding 64 bits up to whole 6-bit characters.
    EXPECT_EQ (one.length(), 2 + 11);
}

TEST (FrameBlobCodec, FramesRoundTripIncludingEmptyAndExtremeValues)
{
    // A null pointer and an empty vector both encode to empty text.
    EXPECT_TRUE (encodeAnalysisFrames (nullptr).isEmpty());
    EXPECT_TRUE (encodeAnalysisFrames (analysisFrames ({})).isEmpty());
    EXPECT_TRUE (encodeCustomRmsFrames (nullptr).isEmpty());
    EXPECT_TRUE (encodeCustomRmsFrames (customFrames ({})).isEmpty());

    // The count uses the full int32 range, so the largest int32 value must come back unchanged.
    const std::vector<AnalysisFrame> analysis { { 0.0, 0 }, { 123.456, 4800 }, { 1.0e-30, std::numeric_limits<int32_t>::max() } };
    const auto analysisBack = decodeAnalysisFrames (encodeAnalysisFrames (analysisFrames (analysis)));
    ASSERT_NE (analysisBack, nullptr);
    ASSERT_EQ (analysisBack->size(), analysis.size());
    for (size_t i = 0; i < analysis.size(); ++i)
        EXPECT_TRUE (sameAnalysis ((*analysisBack)[i], analysis[i])) << i;

    // A frame that collected no samples is stored and read back with the rest.
    const std::vector<CustomRmsFrame> custom {
        { 2.5, 4800, 1 },
        { 0.0, 0, 7 },
        { 1.0e9, 1, (uint64_t (1) << 63) + 12345 },
    };
    // A generation with its top bit set checks that all 64 bits survive.
    const auto customBack = decodeCustomRmsFrames (encodeCustomRmsFrames (customFrames (custom)));
    ASSERT_NE (customBack, nullptr);
    ASSERT_EQ (customBack->size(), custom.size());
    for (size_t i = 0; i < custom.size(); ++i)
        EXPECT_TRUE (sameCustom ((*customBack)[i], custom[i])) << i;
}

TEST (FrameBlobCodec, UnusableValuesAreStoredOrReadAsZero)
{
    // NaN, both infinities and the negative value are each stored as zero, and only 2.0 comes back
    // as it was.
    const auto history = decodeHistory (encodeHistory ({ notANumber, inf, -inf, -1.0, 2.0 }));
    EXPECT_EQ (history, (std::vector<double> { 0.0, 0.0, 0.0, 0.0, 2.0 }));

    // Every unusable sum is zeroed; the NaN-sum frame also has its count of -5 zeroed, while the
    // count of 10 beside a negative sum is kept.
    const auto analysis = decodeAnalysisFrames (encodeAnalysisFrames (analysisFrames ({ { notANumber, -5 }, { -3.0, 10 }, { inf, 1 } })));
    ASSERT_NE (analysis, nullptr);
    ASSERT_EQ (analysis->size(), 3u);
    for (const auto& frame : *analysis)
        EXPECT_EQ (frame.sum, 0.0);
    EXPECT_EQ ((*analysis)[0].count, 0);
    EXPECT_EQ ((*analysis)[1].count, 10);

    // The writer stores such custom frames as zero, so the whole vector reads back.
    const auto custom = decodeCustomRmsFrames (encodeCustomRmsFrames (customFrames ({ { notANumber, 5, 3 }, { -1.0, -4, 3 }, { 4.0, 5, 3 } })));
    ASSERT_NE (custom, nullptr);
    ASSERT_EQ (custom->size(), 3u);
    EXPECT_TRUE (sameCustom ((*custom)[0], { 0.0, 5, 3 }));
    // A negative sum and a negative count are both zeroed, and the generation is kept.
    EXPECT_TRUE (sameCustom ((*custom)[1], { 0.0, 0, 3 }));
    EXPECT_TRUE (sameCustom ((*custom)[2], { 4.0, 5, 3 }));

    // A stored custom record the writer could never have produced rejects the blob.
    const auto customRecord = [] (double sum, int32_t count)
    {
        // Two 20-byte custom records: a valid first record, then a second built from the given sum
        // and count, both with generation 9.
        LittleEndianBytes bytes;
        bytes.addDouble (1.0).add (480, 4).add (9, 8);
        bytes.addDouble (sum).add ((uint32_t) count, 4).add (9, 8);
        return bytes.text();
    };
    // Unlike the writer, which zeroes bad values, the reader returns nullptr for the whole blob if
    // it meets a NaN sum, a negative sum or a negative count.
    EXPECT_NE (decodeCustomRmsFrames (customRecord (2.0, 480)), nullptr);
    EXPECT_EQ (decodeCustomRmsFrames (customRecord (notANumber, 480)), nullptr);
    EXPECT_EQ (decodeCustomRmsFrames (customRecord (-2.0, 480)), nullptr);
    EXPECT_EQ (decodeCustomRmsFrames (customRecord (2.0, -1)), nullptr);
}

TEST (FrameBlobCodec, EncodingIsTheFrameworksTextOfLittleEndianRecords)
{
    LittleEndianBytes history;
    history.addDouble (1.5).addDouble (-2.25e-7).addDouble (6.0e23);
    // A history is plain back-to-back doubles, with no header in the bytes.
    EXPECT_EQ (encodeHistory ({ 1.5, -2.25e-7, 6.0e23 }), history.text());

    LittleEndianBytes analysis;
    // An analysis record is the sum, then 24 zero bytes, then a 4-byte count; the count of -7 is
    // written as its 32-bit two's-complement bits.
    analysis.addDouble (0.75).add (0, 8).add (0, 8).add (0, 8).add ((uint32_t) -7, 4);
    analysis.addDouble (9.0).add (0, 8).add (0, 8).add (0, 8).add (4800, 4);
    EXPECT_EQ (encodeAnalysisFrames (analysisFrames ({ { 0.75, -7 }, { 9.0, 4800 } })), analysis.text());

    LittleEndianBytes custom;
    // A custom record is an 8-byte sum, a 4-byte count and an 8-byte generation.
    custom.addDouble (0.125).add (4410, 4).add (0xfedcba9876543210ull, 8);
    EXPECT_EQ (encodeCustomRmsFrames (customFrames ({ { 0.125, 4410, 0xfedcba9876543210ull } })), custom.text());

    // The framework's own text for every remainder of bits per character decodes back.
    std::mt19937_64 random (7);
    std::uniform_real_distribution<double> energy (0.0, 1.0e6);
    for (size_t n = 1; n <= 12; ++n)
    {
        std::vector<double> values;
        LittleEndianBytes bytes;
        for (size_t i = 0; i < n; ++i)
        {
            values.push_back (energy (random));
            bytes.addDouble (values.back());
        }
        EXPECT_EQ (decodeHistory (bytes.text()), values) << n;
    }
}

TEST (FrameBlobCodec, BadTextGivesTheEmptyResult)
{
    // Two doubles are 16 bytes, which makes 22 characters.
    const auto good = encodeHistory ({ 1.0, 2.0 }); // "16." and 22 characters
    // characters is the encoded data without its count prefix.
    const auto characters = good.fromFirstOccurrenceOf (".", false, false);
    ASSERT_EQ (good.upToFirstOccurrenceOf (".", false, false), "16");
    ASSERT_EQ (decodeHistory (good).size(), 2u);

    // Every case must be rejected by all three decoders. For example, "4294967304." equals 2^32 +
    // 8 and is paired with the 11 characters that would be valid for 8 bytes, so a count that is
    // cut to 32 bits would be accepted.
    const struct
    {
        const char* what;
        juce::String text;
    } cases[] {
        { "empty", "" },
        { "no point", "16" + characters },
        { "nothing but a point", "." },
        { "zero bytes", "0." },
        { "count larger than the text", "24." + characters },
        { "count smaller than the text", "8." + characters },
        { "not a whole record", "12." + characters.substring (0, 16) },
        { "sign before the count", "+16." + characters },
        { "minus before the count", "-16." + characters },
        { "blank before the count", " 16." + characters },
        { "letter in the count", "1x6." + characters },
        { "no digits", "abc." + characters },
        { "count beyond any learn", "99999999999999999999." + characters },
        { "count wrapping to 8 in 32 bits", "4294967304." + characters.substring (0, 11) },
        { "character outside the alphabet", "16." + characters.substring (0, 5) + "=" + characters.substring (6) },
        { "slash", "16." + characters.substring (0, 21) + "/" },
        { "blank inside", "16." + characters.substring (0, 10) + " " + characters.substring (11) },
        { "line break", "16." + characters.substring (0, 21) + "\n" },
        { "non-ASCII character", "16." + characters.substring (0, 21) + juce::String::charToString ((juce::juce_wchar) 0xe9) },
        { "truncated", good.dropLastCharacters (1) },
        { "extra character", good + "A" },
        { "extra point", good + "." },
        { "trailing blank", good + " " },
        { "second blob appended", good + good },
    };

    for (const auto& c : cases)
    {
        EXPECT_TRUE (decodeHistory (c.text).empty()) << c.what;
        EXPECT_EQ (decodeAnalysisFrames (c.text), nullptr) << c.what;
        EXPECT_EQ (decodeCustomRmsFrames (c.text), nullptr) << c.what;
    }

    // Values that are not strings, such as a number or a void var, decode as empty.
    EXPECT_TRUE (decodeHistory (juce::var (16)).empty());
    EXPECT_TRUE (decodeHistory (juce::var()).empty());
}

TEST (FrameBlobCodec, RecordSizeDecidesWhatABlockHolds)
{
    // Builds a block of numBytes bytes: the count, a point, and ceil(8 × numBytes / 6) '.'
    // characters, so 16 bytes gives 22 characters.
    const auto zeros = [] (size_t numBytes) { return juce::String (numBytes) + "." + repeated ('.', (numBytes * 8 + 5) / 6); };

    // 16 bytes hold two 8-byte history records; 12 bytes are not a whole number of records, so the
    // block is rejected.
    EXPECT_EQ (decodeHistory (zeros (16)).size(), 2u);
    EXPECT_TRUE (decodeHistory (zeros (12)).empty());

    // 72 bytes are two 36-byte analysis records; 70 bytes are not a whole number.
    ASSERT_NE (decodeAnalysisFrames (zeros (72)), nullptr);
    EXPECT_EQ (decodeAnalysisFrames (zeros (72))->size(), 2u);
    EXPECT_EQ (decodeAnalysisFrames (zeros (70)), nullptr);

    // 40 bytes are two 20-byte custom records; 30 bytes are not a whole number.
    ASSERT_NE (decodeCustomRmsFrames (zeros (40)), nullptr);
    EXPECT_EQ (decodeCustomRmsFrames (zeros (40))->size(), 2u);
    EXPECT_EQ (decodeCustomRmsFrames (zeros (30)), nullptr);
}

TEST (FrameBlobCodec, LongestStoredVectorIsWhatTheReaderAccepts)
{
    constexpr auto limit = FrameBlobLimits::maxRecords;

    std::vector<double> longHistory (limit + 5, 0.5);
    // The writer stores no more than limit records, so the longer history reads back at exactly
    // limit length.
    const auto stored = decodeHistory (encodeHistory (longHistory));
    longHistory.resize (limit);
    EXPECT_EQ (stored, longHistory);

    // One record more than the writer ever stores, with every character present.
    const auto bytes = (limit + 1) * FrameBlobLimits::historyRecordBytes;
    // A well-formed block one record over the limit is still rejected.
    EXPECT_TRUE (decodeHistory (juce::String (bytes) + "." + repeated ('A', (bytes * 8 + 5) / 6)).empty());
}
