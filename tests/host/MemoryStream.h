/*
 * Holds the stream's bytes and its read/write cursor; `data` exposes every byte whatever the
 * cursor, and `rewind` puts the cursor back at zero so bytes just written can be read.
 */
#pragma once

#include "host/HostObject.h"

#include <pluginterfaces/base/ibstream.h>

#include <cstdint>
#include <vector>

namespace vst3host
{

// A growable in-memory IBStream for component and controller state.
class MemoryStream : public LentObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    // The cursor starts at zero, so the given bytes are read from their start.
    explicit MemoryStream (std::vector<std::uint8_t> initialData);

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    const std::vector<std::uint8_t>& data() const { return bytes; }
    void rewind() { position = 0; }

private:
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
};

} // namespace vst3host
