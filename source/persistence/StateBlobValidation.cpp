/*
 * Turns a host-supplied state blob into a value tree, and returns an invalid tree at the first
 * check that fails. The blob starts with an 8-byte header of two little-endian 32-bit words, a
 * magic value and a text length, and the text follows it. Only text that passes the plain-XML scan
 * within StateBlobLimits reaches the XML parser.
 */
#include "StateBlobValidation.h"

#include "PlainXmlScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
    constexpr uint32_t blobMagic = 0x21324356; // "VC2!"
    constexpr size_t headerBytes = 8;

    uint32_t readLittleEndian32 (const uint8_t* bytes) noexcept
    {
        return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
    }
}

bool isPlainStateXml (const char* text, size_t numBytes)
{
    return isPlainXml (text, numBytes, { StateBlobLimits::maxTextBytes, StateBlobLimits::maxDepth });
}

juce::ValueTree readStateBlobTree (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= (int) headerBytes)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (readLittleEndian32 (bytes) != blobMagic)
        return {};

    const auto length = (int32_t) readLittleEndian32 (bytes + 4);
    if (length <= 0)
        return {};

    const auto* text = reinterpret_cast<const char*> (bytes + headerBytes);
    // The declared length is capped by the bytes actually present: a length of 1000 with 108 bytes
    // supplied reads only 100 bytes of text.
    auto numBytes = std::min ((size_t) length, (size_t) sizeInBytes - headerBytes);

    // The text ends at the first zero byte, as the framework's reader would take it.
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        numBytes = (size_t) (zero - text);

    if (! isPlainStateXml (text, numBytes))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) numBytes));
    if (xml == nullptr)
        return {};

    return juce::ValueTree::fromXml (*xml);
}
