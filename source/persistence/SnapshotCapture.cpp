// Moving the whole user state between the processor and a StateSnapshot.
#include "engine/processor/KestruneProcessor.h"

#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/ParameterIds.h"

#include <cmath>

namespace
{
    // Snapshots normally hold clean values; a damaged one must still never hand
    // a NaN to a parameter.
    float clampFinite (float value, float minValue, float maxValue, float fallback)
    {
        // A non-finite value is swapped for the fallback before clamping, so a NaN rmsTime becomes
        // 3.0 while a finite 42.0 clamps to 10.0; the fallback passes through the clamp as well.
        return juce::jlimit (minValue, maxValue, std::isfinite (value) ? value : fallback);
    }

    float parameterValueOr (std::atomic<float>* value, float fallback)
    {
        // A raw parameter pointer is null when the id is not in the tree, and the fallback then
        // stands in for the parameter's value.
        return value != nullptr ? value->load() : fallback;
    }

    void writeParameterNotifyingHost (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value)
    {
        // An unknown id writes nothing. The host-notifying setter takes a normalised value, so the
        // plain value is first converted through the parameter's own range.
        if (auto* parameter = parameters.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // The measurement settings a snapshot asks for, already clamped and sanitised, so
    // applySnapshot compares like with like against the live values.
    struct MeasurementTarget
    {
        int mode;
        float rmsTime;
        CustomWeightedRmsSettings weighting;
        int64_t generation;
    };

    MeasurementTarget measurementTargetOf (const StateSnapshot& snapshot)
    {
        // A mode of 7 becomes 2 and a NaN rmsTime becomes 3.0. These are the same limits
        // captureSnapshot applies when it records the values.
        MeasurementTarget target { juce::jlimit (0, 2, (int) snapshot.measMode),
                                   clampFinite (snapshot.rmsTime, 0.5f, 10.0f, 3.0f),
                                   snapshot.customWeighting,
                                   snapshot.customSettingsGeneration };
        // The weighting is sanitised before the comparison, so a damaged stored weighting that
        // sanitises to the live one does not count as a change.
        sanitizeCustomWeighting (target.weighting);

        // The generation is an unsigned count; 0 never names a weighting.
        if ((uint64_t) target.generation == 0)
            target.generation = 1;
        return target;
    }
}

// Section records, instHistory and the trim and analysis values are copied under sectionLock so
// they form one consistent set. The remaining fields are read atomically afterwards and may come
// from a slightly later moment.
StateSnapshot KestruneProcessor::captureSnapshot()
{
    StateSnapshot snapshot;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        for (int i = 0; i < numSectionSlots; ++i)
            snapshot.sections[(size_t) i] = sections[(size_t) i];
        snapshot.instHistory = instHistory;
        snapshot.instTrimStart = instTrimStart.load();
        snapshot.instTrimEnd = instTrimEnd.load();
        snapshot.instAnalysisSeconds = instAnalysisSeconds.load();
    }

    for (int i = 0; i < numSectionSlots; ++i)
        snapshot.offsets[(size_t) i] = getEffectiveSectionOffsetDb (i); // a locked section's held value

    snapshot.linkOffsets = linkOffsets.load();
    // The section parameter is held as a float and truncated to an index; a missing parameter
    // gives section 0.
    snapshot.sectionIdx = (int32_t) parameterValueOr (parameters.getRawParameterValue (ParameterIds::section), 0.0f);
    // Mode and rmsTime are clamped with the same limits measurementTargetOf uses, so a captured
    // snapshot applied straight back finds no measurement change.
    snapshot.measMode = juce::jlimit (0, 2, (int) measMode.load());
    snapshot.rmsTime = clampFinite (rmsTime.load(), 0.5f, 10.0f, 3.0f);
    snapshot.customWeighting = getCustomWeightedRmsSettings();
    snapshot.customSettingsGeneration = customSettingsGeneration.load();
    snapshot.targetLufs = parameterValueOr (targetLufsValue, -18.0f);
    snapshot.instOffset = parameterValueOr (instOffsetValue, 0.0f);
    snapshot.instMatchGain = instMatchGain.load();
    snapshot.instFrozen = instFrozen.load();
    snapshot.instMeasuredLufs = instMeasuredLufs.load();
    return snapshot;
}

// The steps run in a fixed order. Measurement settings and the registry reset come first, then the
// learn state is cleared, then section records and instrument values are restored. Parameters
// follow, and the change marks come last.
void KestruneProcessor::applySnapshot (const StateSnapshot& snapshot)
{
    // Records and offsets change field by field; the gain stages hold their gain meanwhile.
    const StateRewriteWindow::Scope rewrite (stateRewrites);
    const auto target = measurementTargetOf (snapshot);

    const bool modeChanged = target.mode != measMode.load();
    // A tolerance of 0.001 s keeps float noise from counting as a change: 3.0 against 3.0004
    // leaves rmsTime alone, while 3.0 against 3.01 stores the new value.
    const bool rmsTimeChanged = std::abs (target.rmsTime - rmsTime.load()) > 0.001f;
    // A new generation alone counts as a weighting change, even when the settings themselves are
    // equal.
    const bool weightingChanged = target.weighting != getCustomWeightedRmsSettings()
                               || target.generation != customSettingsGeneration.load();

    // Only a real change of the measurement settings disturbs the other instances.
    if (modeChanged || rmsTimeChanged || weightingChanged)
    {
        auto& registry = InstanceRegistry::getInstance();
        // Every instance's measurements are reset once, before any of the changed settings is
        // stored.
        registry.resetAllMeasurements();

        if (modeChanged)
            measMode.store (target.mode);
        if (rmsTimeChanged)
            rmsTime.store (target.rmsTime);
        // target.rmsTime is passed even when rmsTime did not change; it then differs from the live
        // value by at most 0.001.
        if (weightingChanged)
            setCustomWeighting (target.weighting, target.rmsTime, target.generation);
        // Only the groups that changed are pushed to the other instances.
        if (modeChanged || rmsTimeChanged)
            registry.shareMeasurementSettings (this, target.mode, target.rmsTime);
        if (weightingChanged)
            registry.shareCustomWeighting (this, target.weighting, target.rmsTime, target.generation);
    }

    // A learn in flight belongs to the set-up being replaced: its deposits must not be
    // collected into the one restored here.
    clearPublishedLearnState();

    {
        // Uses the same lock and the same fields as captureSnapshot, so a reader holding
        // sectionLock never sees records from one set-up with the history of another.
        const std::lock_guard<std::mutex> lock (sectionLock);
        for (int i = 0; i < numSectionSlots; ++i)
            sections[(size_t) i] = snapshot.sections[(size_t) i];
        instHistory = snapshot.instHistory;
        instTrimStart.store (snapshot.instTrimStart);
        instTrimEnd.store (snapshot.instTrimEnd);
        instAnalysisSeconds.store (snapshot.instAnalysisSeconds);
    }

    linkOffsets.store (snapshot.linkOffsets);
    instFrozen.store (snapshot.instFrozen);
    instMeasuredLufs.store (snapshot.instMeasuredLufs);
    instMatchGain.store (snapshot.instMatchGain);

    // Target loudness is limited to -36..-6 and falls back to -18 when the stored value is
    // non-finite; the section index is clamped to a valid slot.
    writeParameterNotifyingHost (parameters, ParameterIds::targetLufs, clampFinite (snapshot.targetLufs, -36.0f, -6.0f, -18.0f));
    writeParameterNotifyingHost (parameters, ParameterIds::section, (float) juce::jlimit (0, numSectionSlots - 1, (int) snapshot.sectionIdx));

    // The processor's own writes: no linking, no lock write-back, no undo step.
    restoringParameters.store (true);
    for (int i = 0; i < numSectionSlots; ++i)
    {
        // Offsets are clamped to ±12 dB with NaN read as 0, and offsetCache receives the exact
        // value written so that the cache and the parameter agree.
        const float offset = clampFinite (snapshot.offsets[(size_t) i], -12.0f, 12.0f, 0.0f);
        writeParameterNotifyingHost (parameters, makeOffsetParameterId (i), offset);
        offsetCache[(size_t) i].store (offset);
    }
    writeParameterNotifyingHost (parameters, ParameterIds::instOffset, clampFinite (snapshot.instOffset, -6.0f, 6.0f, 0.0f));
    restoringParameters.store (false);

    // Every slot is marked whether or not its values differ, and then the state as a whole is
    // marked.
    for (int i = 0; i < numSectionSlots; ++i)
        markSectionChanged (i);
    markStateChanged();
}
