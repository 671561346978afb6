/*
 * Plays a copy of a programme through a hosted plug-in instance in place, block by block, with a
 * playing transport advanced after each block, and compares two programmes sample for sample.
 */
#include "PlayThrough.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace vst3host;

TestProgramme playThrough (Vst3Instance& instance, const TestProgramme& programme, int blockSize,
                           const ParameterChanges& firstBlockChanges)
{
    auto processed = programme;
    Transport transport;
    transport.playing = true;

    for (int start = 0; start < programme.numFrames(); start += blockSize)
    {
        const int size = std::min (blockSize, programme.numFrames() - start);
        // Parameter changes go with the first block only.
        const auto* changes = start == 0 ? &firstBlockChanges : nullptr;

        // A block the plug-in does not accept aborts the whole run.
        if (instance.processInPlace (processed.channels, static_cast<size_t> (start), size, transport, changes) != Steinberg::kResultOk)
            throw std::runtime_error ("the plug-in refused a block");

        transport.advance (size);
    }

    return processed;
}

bool identical (const TestProgramme& a, const TestProgramme& b)
{
    if (a.channels.size() != b.channels.size())
        return false;

    for (size_t c = 0; c < a.channels.size(); ++c)
        if (a.channels[c].size() != b.channels[c].size()
            || std::memcmp (a.channels[c].data(), b.channels[c].data(), a.channels[c].size() * sizeof (float)) != 0)
            return false;

    return true;
}
