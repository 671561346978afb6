/*
 * Runs the INST side of one VOCAL's learns: starting a learn points one section's meters at the
 * shared recording, each block feeds those meters and updates that entry's elapsed seconds, and
 * abandoning clears the INST entry unless the VOCAL has started another learn since.
 */
#include "engine/linking/PartnerAnalysers.h"

PartnerAnalysers::PartnerAnalysers (std::shared_ptr<LinkSlot> vocalSlot, double sampleRate,
                                    const CustomWeightedRmsSettings& weighting, int64_t generation, LearnChunkPool* chunks)
    : slot (std::move (vocalSlot))
{
    recording.drawFrom (chunks);
    prepare (sampleRate, weighting, generation);
    lastStartSeen = slot->learnStartCount.load();
    lastStopSeen = slot->learnStopCount.load();
}

void PartnerAnalysers::prepare (double sampleRate, const CustomWeightedRmsSettings& weighting, int64_t generation)
{
    recording.clear(); // a new rate starts the meters afresh, and their learn with them
    for (auto& meter : lufsMeters)
    {
        meter.keepNoWindow(); // learns read blocks and frames only
        meter.prepare (sampleRate, 0.4);
        meter.framesEnabled = 1;
    }
    for (auto& meter : rmsMeters)
    {
        meter.prepare (sampleRate, weighting, generation);
    }
}

void PartnerAnalysers::startRecording (int section) noexcept
{
    // Every meter is detached first, so only the requested section records and a section from an
    // earlier learn stops writing into the recording that is cleared next.
    for (auto& meter : lufsMeters)
        meter.recordInto (nullptr, nullptr);
    for (auto& meter : rmsMeters)
        meter.recordInto (nullptr);

    recording.clear();
    auto& lufs = lufsMeters[(size_t) section];
    auto& rms = rmsMeters[(size_t) section];
    lufs.resetAll(); // no ring-down of an earlier learn
    rms.reset();
    lufs.recordInto (&recording.blocks, &recording.frames);
    rms.recordInto (&recording.customFrames);
}

void PartnerAnalysers::updateWeighting (const CustomWeightedRmsSettings& weighting, int64_t generation)
{
    for (auto& meter : rmsMeters)
        meter.updateSettings (weighting, generation);
}

void PartnerAnalysers::abandonMeasurement()
{
    if (activeSection < 0)
        return;

    // A start count that moved on means the VOCAL began a newer learn, and its INST entry is not
    // touched.
    if (slot->learnStartCount.load() == lastStartSeen)
    {
        auto& entry = slot->instEntries[(size_t) activeSection];
        entry.reset();
        entry.learning.store (false);
    }
    activeSection = -1;
}

void measureLearnBlock (LinkSectionEntry& entry, LufsMeter& lufsMeter, CustomRmsMeter* rmsMeter,
                        const juce::AudioBuffer<float>& buffer, double sampleRate)
{
    lufsMeter.process (buffer);
    if (rmsMeter != nullptr)
        rmsMeter->process (buffer);
    // For example, 96000 samples at 48000 Hz show 2.0 s; a rate of zero shows 0.
    entry.seconds.store (sampleRate > 0.0 ? (float) ((double) lufsMeter.getSampleCount() / sampleRate) : 0.0f);
}
