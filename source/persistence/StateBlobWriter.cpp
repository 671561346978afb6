// getStateInformation: the parameters plus an "applied" tree with everything else.
#include "engine/processor/KestruneProcessor.h"

#include "CustomWeightingTree.h"
#include "FrameBlobCodec.h"
#include "SectionTrees.h"

namespace
{
    // Until the processor has its own name accessor.
    juce::String currentInstanceName (KestruneProcessor& processor)
    {
        const std::lock_guard<std::mutex> lock (processor.partnerLock);
        return processor.instanceName;
    }

    void setFlag (juce::ValueTree& tree, const char* name, bool value)
    {
        tree.setProperty (name, value ? 1 : 0, nullptr);
    }

    void setFloat (juce::ValueTree& tree, const char* name, float value)
    {
        tree.setProperty (name, (double) value, nullptr);
    }

    void writeSettings (KestruneProcessor& p, juce::ValueTree& applied)
    {
        setFlag (applied, "linkOffsets", p.linkOffsets.load());
        applied.setProperty ("numSections", (int) p.numSections.load(), nullptr);
        setFlag (applied, "showTooltips", p.showTooltips.load());
        applied.setProperty ("tooltipLang", (int) p.tooltipLang.load(), nullptr);
        applied.setProperty ("meterDispMode", (int) p.meterDispMode.load(), nullptr);
        applied.setProperty ("measMode", juce::jlimit (0, 2, (int) p.measMode.load()), nullptr);
        setFloat (applied, "rmsTimeSec", p.rmsTime.load());
        applied.appendChild (writeCustomWeightingTree (p.getCustomWeightedRmsSettings()), nullptr);
        applied.setProperty ("customSettingsGeneration", (juce::int64) p.customSettingsGeneration.load(), nullptr);
        applied.setProperty ("hiddenVocalMask", (int) p.hiddenVocalMask.load(), nullptr);
        applied.setProperty ("instanceName", currentInstanceName (p), nullptr);
    }

    void writeInstResult (KestruneProcessor& p, juce::ValueTree& applied)
    {
        setFlag (applied, "instFrozen", p.instFrozen.load());
        setFloat (applied, "instMatchGain", p.instMatchGain.load());
        setFloat (applied, "instMeasuredLufs", p.instMeasuredLufs.load());
        setFloat (applied, "instTrimStart", p.instTrimStart.load());
        setFloat (applied, "instTrimEnd", p.instTrimEnd.load());
        setFloat (applied, "instAnalysisSeconds", p.instAnalysisSeconds.load());
        setFlag (applied, "instTargetUiOpen", p.instTargetUiOpen.load());

        juce::String history;
        {
            const std::lock_guard<std::mutex> lock (p.sectionLock);
            history = encodeHistory (p.instHistory);
        }
        if (history.isNotEmpty())
            applied.setProperty ("instHistory", history, nullptr);
    }

    // A locked section keeps its held offset even while its write-back to the host is
    // still pending: the project must never be saved with the host's value.
    void storeHeldOffsets (KestruneProcessor& p, juce::ValueTree& state)
    {
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
        {
            if (! p.sections[(size_t) i].locked.load())
                continue;

            auto param = state.getChildWithProperty ("id", KestruneProcessor::makeOffsetParameterId (i));
            if (param.isValid())
                param.setProperty ("value", p.offsetCache[(size_t) i].load(), nullptr);
        }
    }

    // The current slot is the live state; the other one is stored. When the message thread
    // switched slots meanwhile, the live state may be half the old and half the new set-up,
    // but both slots are stored by then: they are written as stored.
    void writeAbSlots (KestruneProcessor& p, juce::ValueTree& applied)
    {
        auto view = p.readAbSlots();
        auto current = p.captureSnapshot();
        if (view.changing || ! p.abSlotsUnchangedSince (view))
        {
            view = p.readAbSlots();
            current = view.slots[(size_t) view.current];
        }

        applied.setProperty ("currentAB", (int) view.current, nullptr);
        writeStateSnapshotTree (applied, "abSlotA", view.current == 0 ? current : view.slots[0]);
        writeStateSnapshotTree (applied, "abSlotB", view.current == 1 ? current : view.slots[1]);
    }
}

void KestruneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState flushes the parameter values and copies under the tree's lock.
    auto state = parameters.copyState();
    storeHeldOffsets (*this, state);

    juce::ValueTree applied ("applied");
    writeSettings (*this, applied);

    for (int i = 0; i < numSectionSlots; ++i)
        writeSectionTree (applied, i, sections[(size_t) i], std::nullopt, &sectionLock);

    writeInstResult (*this, applied);
    writeAbSlots (*this, applied);

    state.appendChild (applied, nullptr);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}
