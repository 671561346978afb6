#include "engine/linking/PartnerAnalysers.h"

PartnerAnalysers::PartnerAnalysers (std::shared_ptr<LinkSlot> vocalSlot, double sampleRate,
                                    const CustomWeightedRmsSettings& weighting, int64_t generation)
    : slot (std::move (vocalSlot))
{
    prepare (sampleRate, weighting, generation);
    lastStartSeen = slot->learnStartCount.load();
    lastStopSeen = slot->learnStopCount.load();
}

void PartnerAnalysers::prepare (double sampleRate, const CustomWeightedRmsSettings& weighting, int64_t generation)
{
    for (auto& meter : lufsMeters)
    {
        meter.prepare (sampleRate, 0.4);
        meter.reserveBlocks (LearnDeposit::reservedBlocks); // a learn of that length allocates nothing
        meter.reserveFrames (LearnDeposit::reservedBlocks);
        meter.framesEnabled = 1;
    }
    for (auto& meter : rmsMeters)
    {
        meter.prepare (sampleRate, weighting, generation);
        meter.setRecordHistory (true);
    }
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
    entry.seconds.store (sampleRate > 0.0 ? (float) ((double) lufsMeter.getSampleCount() / sampleRate) : 0.0f);
}
