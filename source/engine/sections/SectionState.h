#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

// One section's learned result and settings. Scalars are atomics so the audio thread,
// the editor and the message thread read them without a lock; histories and frame
// pointers change only under the processor's sectionLock.
struct SectionState
{
    std::atomic<bool> frozen { false };
    std::atomic<float> selfLufs { -120.0f };
    std::atomic<float> partnerLufs { -120.0f };
    std::atomic<float> gainDb { 0.0f };
    std::atomic<float> seconds { 0.0f };
    std::atomic<float> analysisSeconds { 0.0f };
    std::atomic<float> trimStart { 0.0f };
    std::atomic<float> trimEnd { 1.0f };
    std::vector<double> selfHistory;
    std::vector<double> partnerHistory;
    std::shared_ptr<const std::vector<AnalysisFrame>> selfFrames;
    std::shared_ptr<const std::vector<AnalysisFrame>> partnerFrames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> customSelfFrames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> customPartnerFrames;
    std::atomic<bool> needsRemeasure { false };
    std::atomic<bool> bypass { false };
    std::atomic<bool> locked { false };
    std::atomic<int> linkGroup { 0 };

    SectionState() = default;
    SectionState (const SectionState& other) { *this = other; }

    // Frame vectors are immutable once published, so copies share them; histories are duplicated.
    SectionState& operator= (const SectionState& other)
    {
        if (this == &other)
            return *this;

        frozen.store (other.frozen.load());
        selfLufs.store (other.selfLufs.load());
        partnerLufs.store (other.partnerLufs.load());
        gainDb.store (other.gainDb.load());
        seconds.store (other.seconds.load());
        analysisSeconds.store (other.analysisSeconds.load());
        trimStart.store (other.trimStart.load());
        trimEnd.store (other.trimEnd.load());
        selfHistory = other.selfHistory;
        partnerHistory = other.partnerHistory;
        selfFrames = other.selfFrames;
        partnerFrames = other.partnerFrames;
        customSelfFrames = other.customSelfFrames;
        customPartnerFrames = other.customPartnerFrames;
        needsRemeasure.store (other.needsRemeasure.load());
        bypass.store (other.bypass.load());
        locked.store (other.locked.load());
        linkGroup.store (other.linkGroup.load());
        return *this;
    }
};
