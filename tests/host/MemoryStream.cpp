/*
 * Keeps a byte vector with one cursor shared by read, write, seek and tell, so written data must
 * be rewound before it is read back.
 */
#include "host/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vst3host
{

using namespace Steinberg;

MemoryStream::MemoryStream (std::vector<std::uint8_t> initialData) : bytes (std::move (initialData)) {}

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    // A null buffer is accepted only for a zero-byte request.
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    // After a seek past the end this clamps `available` to zero, so the read succeeds with nothing
    // copied; with 10 bytes, cursor 7 and a request of 5, three bytes are copied.
    const auto available = bytes.size() - std::min (position, bytes.size());
    const auto count = std::min (static_cast<std::size_t> (numBytes), available);

    if (count > 0)
        std::memcpy (buffer, bytes.data() + position, count);

    position += count;

    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (count);

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;

    const auto count = static_cast<std::size_t> (numBytes);

    // Growing by resize zero-fills any gap left by an earlier seek past the end.
    if (position + count > bytes.size())
        bytes.resize (position + count);

    if (count > 0)
        std::memcpy (bytes.data() + position, buffer, count);

    position += count;

    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 base = 0;

    switch (mode)
    {
        case kIBSeekSet: base = 0; break;
        case kIBSeekCur: base = static_cast<int64> (position); break;
        case kIBSeekEnd: base = static_cast<int64> (bytes.size()); break;
        default: return kInvalidArgument;
    }

    // Only a negative target is refused, and the cursor stays where it was; seeking -4 from the
    // end of 10 bytes gives 6.
    const auto target = base + pos;

    if (target < 0)
        return kInvalidArgument;

    position = static_cast<std::size_t> (target);

    if (result != nullptr)
        *result = target;

    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;

    *pos = static_cast<int64> (position);
    return kResultOk;
}

} // namespace vst3host
