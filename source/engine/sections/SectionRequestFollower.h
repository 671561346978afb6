#pragma once

#include <atomic>
#include <cstdint>

struct SectionTrackerInput;

// The audio thread's side of a section picked in the editor. The editor stores the
// section in requestedSection, raises the request count, then sets "section". Once
// the host's value shows the request it is confirmed after 0.12 s of played audio
// (at once while stopped); if the host moves elsewhere after showing it, the request
// is withdrawn; if it never shows it within 0.5 s of audio, it is ignored.
class SectionRequestFollower
{
public:
    // May set input.requestPending or input.requestConfirmed. requestedSection is only
    // ever cleared by compare-and-exchange, so a newer request is never lost.
    void apply (SectionTrackerInput& input,
                std::atomic<int32_t>& requestedSection,
                int32_t requestCount) noexcept;

private:
    void clearIfStill (std::atomic<int32_t>& requestedSection, int32_t section) noexcept;

    int32_t seenCount = 0;
    int32_t countdown = 0;       // samples until an unmatched request expires
    bool matched = false;        // the host's value reached the request
    int32_t matchedSamples = 0;  // samples since it did
};
