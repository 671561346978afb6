/*
 * Tracks one editor request across blocks. A new request count restarts matching with a 0.5 s
 * countdown, matched audio then accumulates until the request is confirmed, and the shared request
 * is cleared only if it still names the same section.
 */
#include "engine/sections/SectionRequestFollower.h"

#include "engine/sections/SectionTracker.h"

#include <algorithm>

namespace
{
    int32_t samplesIn (double seconds, double sampleRate) noexcept
    {
        // Never returns less than one sample. For example, 0.12 s at 48 kHz is 5760 samples, and a
        // rate of 0 gives 1.
        return std::max (1, (int32_t) (seconds * sampleRate));
    }
}

void SectionRequestFollower::apply (SectionTrackerInput& input,
                                    std::atomic<int32_t>& requestedSection,
                                    int32_t requestCount) noexcept
{
    if (requestCount != seenCount)
    {
        seenCount = requestCount;
        matched = false;
        matchedSamples = 0;
        countdown = samplesIn (0.5, input.sampleRate);
    }

    const int32_t requested = requestedSection.load();

    // With no request, or once it is settled or expired, the input's flags stay false.
    if (requested < 0 || countdown <= 0)
        return;

    if (input.section == requested)
    {
        matchedSamples += input.numSamples;
        matched = true;

        // While stopped, the first matching block confirms at once, since the 0.12 s wait applies
        // only during playback.
        if (input.isPlaying && matchedSamples < samplesIn (0.12, input.sampleRate))
        {
            input.requestPending = true;
        }
        else
        {
            input.requestConfirmed = true;
            clearIfStill (requestedSection, requested);
            countdown = 0;
        }
    }
    else if (matched)
    {
        // The host moved away after reaching the request: it is withdrawn.
        clearIfStill (requestedSection, requested);
        countdown = 0;
        matched = false;
        matchedSamples = 0;
    }
    else
    {
        countdown -= input.numSamples;
    }
}

void SectionRequestFollower::clearIfStill (std::atomic<int32_t>& requestedSection, int32_t section) noexcept
{
    requestedSection.compare_exchange_strong (section, -1);
}
