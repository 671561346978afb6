// setStateInformation: restores the parameters and the "applied" tree. A blob that
// cannot be read changes nothing; values are defaulted and clamped, never refused.
#include "engine/processor/KestruneProcessor.h"

#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/OwnParameterWrite.h"
#include "CustomWeightingTree.h"
#include "FrameBlobCodec.h"
#include "RemeasureRule.h"
#include "SectionTrees.h"
#include "StateBlobValidation.h"
#include "StoredTreeValues.h"

#include <algorithm>

namespace
{
    // The match gain is held to this everywhere else it is set.
    constexpr float maxInstMatchGain = 24.0f;

    // Until the processor has its own name accessor: trimmed, kept under partnerLock
    // and published to the partners through the slot.
    void restoreInstanceName (KestruneProcessor& processor, const juce::String& name)
    {
        const auto trimmed = name.trim();
        {
            const std::lock_guard<std::mutex> lock (processor.partnerLock);
            processor.instanceName = trimmed;
        }
        processor.linkSlot->storeName (std::make_shared<const std::string> (trimmed.toStdString()));
    }

    // The parameters in the order the live tree holds them, so that a restored
    // instance writes its parameters exactly as the one that saved them.
    std::vector<juce::RangedAudioParameter*> parametersInTreeOrder (juce::AudioProcessorValueTreeState& parameters)
    {
        std::vector<juce::RangedAudioParameter*> ordered;
        const auto addOnce = [&ordered] (juce::RangedAudioParameter* parameter)
        {
            if (parameter != nullptr && std::find (ordered.begin(), ordered.end(), parameter) == ordered.end())
                ordered.push_back (parameter);
        };

        for (const auto& child : parameters.state)
            addOnce (parameters.getParameter (child.getProperty ("id").toString()));
        for (auto* parameter : parameters.processor.getParameters())
            addOnce (dynamic_cast<juce::RangedAudioParameter*> (parameter));
        return ordered;
    }

    // A fresh "params" tree with one "PARAM" child per parameter: whatever else the
    // stored tree carried (further "applied" children, other elements, another root
    // type) cannot come back in the next save. A missing or non-finite value takes
    // the parameter's default; the last child naming a parameter wins.
    juce::ValueTree makeCleanParameterTree (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& stored)
    {
        juce::ValueTree clean ("params");

        for (auto* parameter : parametersInTreeOrder (parameters))
        {
            const auto& range = parameter->getNormalisableRange();
            double value = parameter->convertFrom0to1 (parameter->getDefaultValue());

            for (const auto& child : stored)
                if (child.hasType ("PARAM") && child.getProperty ("id").toString() == parameter->paramID)
                    value = readTreeDouble (child, "value", value);

            juce::ValueTree entry ("PARAM");
            entry.setProperty ("id", parameter->paramID, nullptr);
            entry.setProperty ("value", juce::jlimit ((double) range.start, (double) range.end, value), nullptr);
            clean.appendChild (entry, nullptr);
        }
        return clean;
    }

    void setOffsetParameter (KestruneProcessor& p, int section, float offsetDb)
    {
        if (auto* parameter = p.parameters.getParameter (KestruneProcessor::makeOffsetParameterId (section)))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::jlimit (-12.0f, 12.0f, offsetDb)));
    }

    //==============================================================================
    void restoreWithoutApplied (KestruneProcessor& p)
    {
        p.clearPublishedLearnState();
        p.measMode.store (0);
        p.setCustomWeighting (makeStandardKCustomWeighting(), 3.0f, 1);
    }

    struct RestoredMeasurement
    {
        int mode;
        int64_t generation;
    };

    RestoredMeasurement restoreSettings (KestruneProcessor& p, const juce::ValueTree& applied)
    {
        p.linkOffsets.store (readTreeFlag (applied, "linkOffsets", false));
        p.numSections.store (KestruneProcessor::numSectionSlots);
        p.showTooltips.store (readTreeFlag (applied, "showTooltips", false));
        p.tooltipLang.store (readTreeInt (applied, "tooltipLang", 1, 0, 1));
        p.meterDispMode.store (readTreeInt (applied, "meterDispMode", 1, 0, 2));
        const int mode = readTreeInt (applied, "measMode", 0, 0, 2);
        p.measMode.store (mode);

        // Learning in progress anywhere in the process belongs to the set-up being replaced.
        p.clearPublishedLearnState();
        InstanceRegistry::getInstance().resetAllMeasurements();

        const float seconds = readTreeFloat (applied, "rmsTimeSec", 3.0f, 0.5f, 10.0f);
        p.rmsTime.store (seconds);

        // The generation is an unsigned count; 0 never names a weighting.
        auto generation = readTreeInt64 (applied, "customSettingsGeneration", 1);
        if (generation == 0)
            generation = 1;
        p.setCustomWeighting (readCustomWeightingTree (applied.getChildWithName ("customWeightedRms")), seconds, generation);

        p.hiddenVocalMask.store (readTreeInt (applied, "hiddenVocalMask", 0));
        restoreInstanceName (p, applied.getProperty ("instanceName", juce::String()).toString());
        return { mode, generation };
    }

    void restoreSections (KestruneProcessor& p, const juce::ValueTree& applied)
    {
        for (const auto& child : applied)
        {
            if (! child.hasType ("section"))
                continue;

            const int index = readSectionIndex (child);
            if (index < 0)
                continue;

            auto& record = p.sections[(size_t) index];
            readSectionLearnProperties (child, record);
            {
                const std::lock_guard<std::mutex> lock (p.sectionLock);
                readSectionHistoryProperties (child, record);
            }

            if (child.hasProperty ("offset"))
                setOffsetParameter (p, index, readTreeFloat (child, "offset", 0.0f));

            readSectionLinkProperties (child, record);
        }
    }

    // Sections whose material cannot be evaluated in the restored mode are flagged;
    // in custom mode their levels would be of another weighting, so they go.
    void markSectionsToRemeasure (KestruneProcessor& p, RestoredMeasurement measurement)
    {
        const std::lock_guard<std::mutex> lock (p.sectionLock);
        for (auto& record : p.sections)
        {
            const bool remeasure = needsRemeasureIn (record, measurement.mode, measurement.generation);
            record.needsRemeasure.store (remeasure);

            if (remeasure && measurement.mode == 2)
            {
                record.selfLufs.store (-120.0f);
                record.partnerLufs.store (-120.0f);
                record.gainDb.store (0.0f);
            }
        }
    }

    void restoreInstResult (KestruneProcessor& p, const juce::ValueTree& applied)
    {
        const bool frozen = readTreeFlag (applied, "instFrozen", false);
        p.instFrozen.store (frozen);
        p.instMatchGain.store (readTreeFloat (applied, "instMatchGain", 0.0f, -maxInstMatchGain, maxInstMatchGain));
        p.instMeasuredLufs.store (readTreeFloat (applied, "instMeasuredLufs", -120.0f));

        {
            const std::lock_guard<std::mutex> lock (p.sectionLock);
            p.instTrimStart.store (readTreeFloat (applied, "instTrimStart", 0.0f, 0.0f, 1.0f));
            p.instTrimEnd.store (readTreeFloat (applied, "instTrimEnd", 1.0f, 0.0f, 1.0f));
            p.instAnalysisSeconds.store (readTreeFloat (applied, "instAnalysisSeconds", 0.0f));
            p.instHistory = decodeHistory (applied.getProperty ("instHistory", juce::String()));
        }

        p.instTargetUiOpen.store (readTreeFlag (applied, "instTargetUiOpen", frozen));
    }

    void restoreAbSlots (KestruneProcessor& p, const juce::ValueTree& applied)
    {
        p.beginAbSlotChange (readTreeInt (applied, "currentAB", 0, 0, 1));

        const SnapshotTreeDefaults defaults { juce::jlimit (0, 2, (int) p.measMode.load()), p.rmsTime.load(),
                                              p.customSettingsGeneration.load(), p.getCustomWeightedRmsSettings() };
        const char* const slotTypes[] = { "abSlotA", "abSlotB" };

        for (size_t i = 0; i < 2; ++i)
        {
            const auto tree = applied.getChildWithName (slotTypes[i]);
            StateSnapshot slot = p.readAbSlots().slots[i];
            if (tree.isValid())
                readStateSnapshotTree (defaults, tree, slot);
            else
                slot = p.captureSnapshot();
            p.storeAbSlot ((int) i, std::move (slot));
        }
        p.endAbSlotChange();
    }

    void restoreApplied (KestruneProcessor& p, const juce::ValueTree& applied)
    {
        const auto measurement = restoreSettings (p, applied);
        restoreSections (p, applied);
        markSectionsToRemeasure (p, measurement);
        restoreInstResult (p, applied);
        restoreAbSlots (p, applied);

        // The deferred update must find no offset movement in the restored values.
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            p.offsetCache[(size_t) i].store (p.getSectionOffsetDb (i));
        if (const auto* instOffset = p.parameters.getRawParameterValue ("instOffset"))
            p.instOffsetCache.store (instOffset->load());

        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            p.markSectionChanged (i);
        p.markStateChanged();
    }
}

// Runs on whichever thread the host restores on. The restore's own parameter writes are
// not edits: they are kept from the listener, the deferred update waits until the offset
// cache matches them again, and the gain stages hold their gain until records and offsets
// belong to one set-up.
void KestruneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto tree = readStateBlobTree (data, sizeInBytes);
    if (! tree.isValid())
        return;

    const auto updateHeldOff = deferredUpdateGate.holdForRestore();
    const StateRewriteWindow::Scope rewrite (stateRewrites);
    const OwnParameterWrite own (*this);

    const auto applied = tree.getChildWithName ("applied");
    parameters.replaceState (makeCleanParameterTree (parameters, tree));

    if (applied.isValid())
        restoreApplied (*this, applied);
    else
        restoreWithoutApplied (*this);
}
