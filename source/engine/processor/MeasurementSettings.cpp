// This instance's measurement mode, RMS time and custom weighting, and what a change of
// them does to learned sections. The registry spreads them across the group.
#include "engine/processor/KestruneProcessor.h"

#include "engine/linking/InstanceRegistry.h"

#include <cmath>

namespace
{
    float clampRmsTime (float seconds, float fallback)
    {
        return juce::jlimit (0.5f, 10.0f, std::isfinite (seconds) ? seconds : fallback);
    }
}

bool KestruneProcessor::isLearningAnySection() const
{
    for (const auto& entry : linkSlot->vocalEntries)
        if (entry.learning.load())
            return true;
    return false;
}

void KestruneProcessor::reevaluateFrozenSections()
{
    std::array<bool, numSectionSlots> changed {};
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        for (int i = 0; i < numSectionSlots; ++i)
            if (sections[(size_t) i].frozen.load())
            {
                evaluateSectionResult (i);
                changed[(size_t) i] = true;
            }
    }
    for (int i = 0; i < numSectionSlots; ++i)
        if (changed[(size_t) i])
            markSectionChanged (i);
}

void KestruneProcessor::setMeasurementSettings (int mode, float seconds)
{
    const float previous = rmsTime.load();
    const float t = clampRmsTime (seconds, previous);
    rmsTime.store (t);

    const int current = measMode.load();
    if (std::abs (t - previous) > 0.001f && (current == 1 || current == 2))
        reevaluateFrozenSections();

    const int wanted = juce::jlimit (0, 2, mode);
    if (wanted == current)
        return;

    // Levels of a learn in progress are evaluated in the mode it started in.
    if (isLearningAnySection() || learnArmed.load())
        return;

    measMode.store (wanted);
    reevaluateFrozenSections();
}

void KestruneProcessor::setCustomWeighting (const CustomWeightedRmsSettings& settings, float seconds, int64_t generation)
{
    auto copy = settings;
    sanitizeCustomWeighting (copy);
    const float t = clampRmsTime (seconds, rmsTime.load());

    {
        const std::lock_guard<std::mutex> lock (weightingLock);
        if (copy == customWeighting && generation == customSettingsGeneration.load()
            && std::abs (rmsTime.load() - t) <= 0.001f)
            return;
        customWeighting = copy;
        customSettingsGeneration.store (generation);
    }

    linkSlot->customRmsDb.store (-120.0f);
    if (measMode.load() == 2)
        linkSlot->rmsAfterGain.store (-120.0f);

    setMeasurementSettings (measMode.load(), t);

    for (auto& meter : sectionRmsMeters)
        meter.updateSettings (copy, generation);
    mainRmsMeter.updateSettings (copy, generation);

    const std::lock_guard<std::mutex> lock (sectionLock);
    const bool customMode = measMode.load() == 2;
    for (auto& record : sections)
    {
        const bool held = record.customSelfFrames != nullptr || record.customPartnerFrames != nullptr;
        record.customSelfFrames.reset();
        record.customPartnerFrames.reset();
        if (held && customMode)
        {
            record.selfLufs.store (-120.0f);
            record.partnerLufs.store (-120.0f);
            record.gainDb.store (0.0f);
            record.needsRemeasure.store (record.frozen.load());
        }
    }
}

bool KestruneProcessor::hasCustomLearnFrames()
{
    const std::lock_guard<std::mutex> lock (sectionLock);
    for (const auto& record : sections)
        if (record.customSelfFrames != nullptr || record.customPartnerFrames != nullptr)
            return true;
    return false;
}

//==============================================================================
// Group-wide changes, message thread.

void KestruneProcessor::setMeasurementMode (int mode)
{
    // Refused while any instance of the group learns: a learn is evaluated in the mode it
    // started in, and a mode taken by some instances only would split the group.
    if (isLearningAnySection() || learnArmed.load() || InstanceRegistry::getInstance().isAnyInstanceLearning())
        return;

    setMeasurementSettings (mode, rmsTime.load());
    InstanceRegistry::getInstance().shareMeasurementSettings (this, measMode.load(), rmsTime.load());
}

void KestruneProcessor::setRmsTime (float seconds)
{
    if (! std::isfinite (seconds))
        return;
    const float t = juce::jlimit (0.5f, 10.0f, seconds);
    if (std::abs (t - rmsTime.load()) <= 0.001f)
        return;

    // A drag pushes one step, on its first change.
    if (! rmsTimeGestureActive.load() || rmsTimeGestureUndoPending.exchange (false))
        pushUndoSnapshot();

    auto& registry = InstanceRegistry::getInstance();
    registry.resetAllMeasurements();
    setMeasurementSettings (juce::jlimit (0, 2, (int) measMode.load()), t);
    registry.shareMeasurementSettings (this, measMode.load(), rmsTime.load());
}

void KestruneProcessor::endRmsTimeGesture()
{
    rmsTimeGestureActive.store (false);
    rmsTimeGestureUndoPending.store (false);
}

void KestruneProcessor::applyCustomWeighting (const CustomWeightedRmsSettings& settings, float seconds)
{
    auto copy = settings;
    sanitizeCustomWeighting (copy);
    const float t = clampRmsTime (seconds, rmsTime.load());

    if (copy == getCustomWeightedRmsSettings())
    {
        if (std::abs (t - rmsTime.load()) > 0.001f)
            setRmsTime (t);
        return;
    }

    pushUndoSnapshot();
    auto& registry = InstanceRegistry::getInstance();
    registry.resetAllMeasurements();

    // The new generation is published together with the settings it names (under the
    // weighting lock), so no reader pairs it with the old design.
    const int64_t generation = customSettingsGeneration.load() + 1;
    setCustomWeighting (copy, t, generation);
    registry.shareCustomWeighting (this, copy, rmsTime.load(), generation);
}
