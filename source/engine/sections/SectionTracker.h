#pragma once

#include "engine/sections/SectionRequestFollower.h"

#include <atomic>
#include <cstdint>

// One block's facts for choosing its section, built anew for every block.
struct SectionTrackerInput
{
    int32_t section = 0;            // the "section" parameter's value for this block
    int32_t numSamples = 0;
    double sampleRate = 0.0;
    int64_t timeInSamples = -1;     // play position at the block start, -1 when unknown
    bool isPlaying = false;
    bool isLooping = false;
    bool requestConfirmed = false;  // the editor's request was confirmed in this block
    bool requestPending = false;    // the host shows the request but it has not settled yet
};

// Picks each block's section (0..15) from the "section" value. Two guards sit on top
// of the plain value: a section picked in the editor waits until the host's value has
// settled on it, and after a loop jumps back, a brief return of the section that was
// playing before the jump (or of the loop's first section) must persist before it counts.
// Audio thread only.
class SectionTracker
{
public:
    void reset (int section) noexcept;

    // The whole per-block step: folds the editor's request into the input, then decides.
    int resolveBlock (SectionTrackerInput input,
                      std::atomic<int32_t>& requestedSection,
                      int32_t requestCount) noexcept;

    // The decision alone, for an input whose request flags are already set.
    int update (const SectionTrackerInput& input) noexcept;

    int getCurrentSection() const noexcept { return current; }

private:
    void dropHold() noexcept;
    void endHold() noexcept;
    void clearConfirmation() noexcept;
    bool confirmAfterQuarterSecond (int section, int numSamples, double rate) noexcept;

    SectionRequestFollower request;

    bool initialised = false;
    int32_t current = 0;
    int64_t lastTime = -1;
    int32_t heldSection = -1;        // section current when playback jumped back in a loop
    int64_t jumpFromTime = -1;       // play position just before that jump
    int32_t loopReturnSection = -1;  // first other section switched to while the hold is active
    int32_t confirmSection = -1;
    int32_t confirmSamples = 0;
};
