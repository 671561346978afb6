/*
 * Resolves each block's section from the host value, the editor's request and the play position.
 * resolveBlock first lets the request follower set the pending or confirmed flag, and update then
 * decides. A backward jump during loop playback records the held section and the jump point. While
 * the guarded window lasts, going back to the held section or to the loop's first other section
 * must persist 0.25 s. Any other change takes effect at once.
 */
#include "engine/sections/SectionTracker.h"

#include <algorithm>

namespace
{
    constexpr int32_t lastSection = 15;
    constexpr double holdWindowSeconds = 10.0;
    constexpr double confirmSeconds = 0.25;

    int32_t clampSection (int32_t section) noexcept
    {
        return std::clamp (section, (int32_t) 0, lastSection);
    }
}

void SectionTracker::reset (int section) noexcept
{
    current = clampSection (section);
    lastTime = -1;
    heldSection = -1;
    jumpFromTime = -1;
    loopReturnSection = -1;
    confirmSection = -1;
    confirmSamples = 0;
    initialised = true;
}

int SectionTracker::resolveBlock (SectionTrackerInput input,
                                  std::atomic<int32_t>& requestedSection,
                                  int32_t requestCount) noexcept
{
    request.apply (input, requestedSection, requestCount);
    return update (input);
}

int SectionTracker::update (const SectionTrackerInput& input) noexcept
{
    const int32_t s = clampSection (input.section);

    if (! initialised)
        reset (s);

    // A block length of at least 1 and a fallback rate of 48 kHz keep the windows positive when
    // the host reports nothing.
    const int32_t n = std::max (input.numSamples, (int32_t) 1);
    const double rate = input.sampleRate > 0.0 ? input.sampleRate : 48000.0;

    bool jumped = false;
    bool holdActive = false;

    if (input.isPlaying && input.isLooping && input.timeInSamples >= 0)
    {
        // Backward steps of less than one block length are not counted as jumps. For example, with
        // lastTime 960000 and a new position of 96000 at n = 512, a jump is detected.
        if (lastTime >= 0 && input.timeInSamples + n < lastTime)
        {
            heldSection = current;
            jumpFromTime = lastTime;
            loopReturnSection = -1;
            clearConfirmation();
            jumped = true;
        }

        // Only the first part of a long loop is guarded: more than 10 s before the jump point.
        holdActive = jumpFromTime >= 0
                  && input.timeInSamples + (int64_t) (holdWindowSeconds * rate) < jumpFromTime;
    }

    if (! holdActive)
        dropHold();

    const bool returnsToHeld = holdActive && s == heldSection;
    const bool returnsToLoopStart = holdActive && loopReturnSection >= 0
                                 && current != loopReturnSection && s == loopReturnSection;

    // While the host shows the request but it has not settled, the current section stays as it is.
    if (input.requestPending)
    {
        clearConfirmation();
    }
    else if (input.requestConfirmed)
    {
        // A confirmed request bypasses the quarter-second wait, and it ends the hold if it lands
        // on the held section.
        current = s;
        clearConfirmation();

        if (s == heldSection)
            endHold();
    }
    else if (s == current)
    {
        clearConfirmation();
    }
    else if (returnsToHeld)
    {
        if (confirmAfterQuarterSecond (s, n, rate))
            endHold();
    }
    else if (returnsToLoopStart)
    {
        confirmAfterQuarterSecond (s, n, rate);
    }
    else
    {
        current = s;
        clearConfirmation();

        // The first other section entered after a jump is remembered as the loop's return section,
        // so it is guarded later in that pass.
        if ((jumped || holdActive) && loopReturnSection < 0 && s != heldSection)
            loopReturnSection = s;
    }

    // An unknown position (-1) leaves lastTime as it was, so the next known position is compared
    // with the last known one.
    if (input.timeInSamples >= 0)
        lastTime = input.timeInSamples;

    return current;
}

// Leaving the guarded part of a loop (or loop playback altogether) forgets the hold.
void SectionTracker::dropHold() noexcept
{
    if (heldSection >= 0)
        endHold();

    loopReturnSection = -1;
    clearConfirmation();
}

void SectionTracker::endHold() noexcept
{
    heldSection = -1;
    jumpFromTime = -1;
}

void SectionTracker::clearConfirmation() noexcept
{
    confirmSection = -1;
    confirmSamples = 0;
}

// Counts the samples a returning section persists; switches to it after 0.25 s.
bool SectionTracker::confirmAfterQuarterSecond (int section, int numSamples, double rate) noexcept
{
    if (confirmSection != section)
    {
        confirmSection = section;
        confirmSamples = 0;
    }

    confirmSamples += numSamples;

    // For example, at 48 kHz the threshold is 12000 samples, so about 24 blocks of 512 samples.
    if (confirmSamples < std::max (1, (int) (confirmSeconds * rate)))
        return false;

    current = section;
    clearConfirmation();
    return true;
}
