#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/meters/CustomRmsMeter.h"
#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "engine/linking/LinkSlot.h"
#include "engine/meters/LufsMeter.h"
#include "engine/learning/LearnRecording.h"

// The INST's measurement bank for one linked VOCAL: a LUFS and a custom RMS meter per
// section, fed with the INST's own audio while that VOCAL learns. Created, served and
// deleted on the INST's audio thread.
struct PartnerAnalysers
{
    static constexpr int numSections = LinkSlot::numSections;

    std::shared_ptr<LinkSlot> slot;
    std::array<LufsMeter, numSections> lufsMeters;
    int32_t lastStartSeen = 0;
    std::array<CustomRmsMeter, numSections> rmsMeters;
    int32_t lastStopSeen = 0;
    int32_t activeSection = -1;
    // The material of the learn being measured, in chunks of the INST's pool.
    LearnRecording recording;

    // Counts the slot already shows were raised before the bank existed; they are not acted on.
    PartnerAnalysers (std::shared_ptr<LinkSlot> vocalSlot, double sampleRate,
                      const CustomWeightedRmsSettings& weighting, int64_t generation, LearnChunkPool* chunks);

    // Audio thread: section k's meters start a new learn into the recording.
    void startRecording (int section) noexcept;

    void prepare (double sampleRate, const CustomWeightedRmsSettings& weighting, int64_t generation);
    void updateWeighting (const CustomWeightedRmsSettings& weighting, int64_t generation);

    // The VOCAL left the group while this bank measured for it: the measurement ends and
    // the VOCAL's slot no longer shows the INST side as learning. A learn the VOCAL started
    // since (which another INST may serve) is left alone.
    void abandonMeasurement();
};

// One learn block on one side: the meters take the block and the entry shows the time so far.
void measureLearnBlock (LinkSectionEntry& entry, LufsMeter& lufsMeter, CustomRmsMeter* rmsMeter,
                        const juce::AudioBuffer<float>& buffer, double sampleRate);
