// A learned section's levels from its stored material, its trim, and the chart data.
#include "engine/processor/KestruneProcessor.h"

// Each value is loaded from its own atomic, so the set is not one consistent snapshot; the stored
// mode is clamped into 0..2, so a stored 5 is evaluated as mode 2.
EvaluationSettings KestruneProcessor::evaluationSettingsFor (int section) const
{
    EvaluationSettings settings;
    settings.measMode = juce::jlimit (0, 2, (int) measMode.load());
    settings.rmsTime = rmsTime.load();
    settings.customGeneration = customSettingsGeneration.load();
    settings.offsetDb = getEffectiveSectionOffsetDb (section);
    return settings;
}

bool KestruneProcessor::evaluateSectionResult (int section)
{
    if (! juce::isPositiveAndBelow (section, numSectionSlots))
        return false;
    // An out-of-range index returns false without touching any record.
    return evaluateSectionRecord (sections[(size_t) section], evaluationSettingsFor (section));
}

bool KestruneProcessor::setSectionTrim (int section, float start, float end)
{
    if (! juce::isPositiveAndBelow (section, numSectionSlots))
        return false;

    // The trim is worked out under sectionLock, the undo snapshot is pushed with the lock
    // released, and the trim is applied under a second lock. A request that yields no change
    // returns false before any undo entry is pushed.
    std::optional<TrimRange> trim;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        trim = pendingTrimChange (sections[(size_t) section], start, end);
    }
    if (! trim)
        return false;

    pushUndoSnapshot();

    bool evaluated = false;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        evaluated = applySectionTrim (sections[(size_t) section], *trim, evaluationSettingsFor (section));
    }
    // The section is only announced as changed when the new trim could be evaluated.
    if (evaluated)
        markSectionChanged (section);
    return evaluated;
}

bool KestruneProcessor::setSectionTrimIfLearned (int section, float start, float end)
{
    if (! juce::isPositiveAndBelow (section, numSectionSlots))
        return false;
    const auto& record = sections[(size_t) section];
    // Only a learned (frozen) section that is not locked takes a trim; both flags are read as
    // atomics, without sectionLock.
    if (! record.frozen.load() || record.locked.load())
        return false;
    return setSectionTrim (section, start, end);
}

LearnChartData KestruneProcessor::getSectionChartData (int section)
{
    if (! juce::isPositiveAndBelow (section, numSectionSlots))
        return {};

    // The material is captured under the lock and the chart is built after it is released, so
    // building the chart does not hold sectionLock.
    SectionChartMaterial material;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        material = captureSectionChartMaterial (sections[(size_t) section]);
    }
    return buildSectionChartData (material, juce::jlimit (0, 2, (int) measMode.load()), rmsTime.load());
}

LearnChartData KestruneProcessor::getInstChartData()
{
    std::vector<double> history;
    bool frozen = false;
    float trimStart = 0.0f, trimEnd = 1.0f, seconds = 0.0f;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        // The history is copied, and the trim and length are read, under the same lock, so all
        // four belong to the same learn.
        history = instHistory;
        frozen = instFrozen.load();
        trimStart = instTrimStart.load();
        trimEnd = instTrimEnd.load();
        seconds = instAnalysisSeconds.load();
    }
    return buildInstChartData (history, frozen, trimStart, trimEnd, seconds);
}
