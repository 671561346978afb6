/*
 * Converts VST3 class identifiers between the raw 16-byte TUID and a byte array, prints them as
 * hex, and packs four-character codes into integers.
 */
#include "host/ClassId.h"

#include <cstring>

namespace vst3host
{

ClassId ClassId::fromTuid (const Steinberg::TUID tuid)
{
    ClassId id;
    std::memcpy (id.bytes.data(), tuid, id.bytes.size());
    return id;
}

void ClassId::copyTo (Steinberg::TUID tuid) const
{
    std::memcpy (tuid, bytes.data(), bytes.size());
}

std::string ClassId::toHex() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;

    for (auto b : bytes)
    {
        // High nibble first, so byte 0x3A prints as "3A".
        hex += digits[b >> 4];
        hex += digits[b & 0x0F];
    }

    return hex;
}

std::uint32_t fourCharCode (const char (&code)[5])
{
    std::uint32_t value = 0;

    // Each character shifts the earlier ones up a byte, so code[0] ends in the top byte.
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t> (code[i]);

    return value;
}

} // namespace vst3host
