#pragma once

#include <pluginterfaces/base/funknown.h>

#include <array>
#include <cstdint>
#include <string>

namespace vst3host
{

// A VST3 class identifier as its 16 bytes, in the order the plug-in reports them.
struct ClassId
{
    std::array<std::uint8_t, 16> bytes {};

    static ClassId fromTuid (const Steinberg::TUID tuid);
    void copyTo (Steinberg::TUID tuid) const;

    // 32 upper-case hex digits, byte by byte.
    std::string toHex() const;

    bool operator== (const ClassId& other) const { return bytes == other.bytes; }
    bool operator!= (const ClassId& other) const { return bytes != other.bytes; }
};

// The 32-bit big-endian value of a four-character code such as "Tvrd".
std::uint32_t fourCharCode (const char (&code)[5]);

} // namespace vst3host
