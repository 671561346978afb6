// The VOCAL's side of section learning: requests from the editor, the per-block learn
// step on its audio thread, and the collection of finished pairs into its sections.
#include "engine/processor/KestruneProcessor.h"

#include "engine/meters/LevelConversions.h"

namespace
{
    bool isSectionIndex (int section) { return section >= 0 && section < LinkSlot::numSections; }

    void stopEntry (LinkSectionEntry& entry)
    {
        entry.learning.store (false);
        entry.seconds.store (0.0f);
    }

    void discardEntry (LinkSectionEntry& entry)
    {
        entry.reset();
        entry.learning.store (false);
    }
}

//==============================================================================
void KestruneProcessor::startSectionLearn (int section)
{
    if (! isSectionIndex (section))
        return;

    auto& slot = *linkSlot;
    auto& own = slot.vocalEntries[(size_t) section];
    own.reset();
    own.learning.store (true);

    auto& inst = slot.instEntries[(size_t) section];
    inst.reset();
    inst.learning.store (false);

    slot.learnSection.store (section);
    slot.learnStartCount.fetch_add (1);
}

void KestruneProcessor::toggleLearnCurrentSection()
{
    const int section = getCurrentSection();
    auto& record = sections[(size_t) section];
    auto& entry = linkSlot->vocalEntries[(size_t) section];

    if (record.locked.load())
    {
        learnArmed.store (! learnArmed.load());
        return;
    }

    if (entry.learning.load() || learnArmed.load())
    {
        pushUndoSnapshot();
        learnArmed.store (false);
        stopEntry (entry);
        linkSlot->learnStopCount.fetch_add (1);
        return;
    }

    pushUndoSnapshot();
    record.frozen.store (false);
    record.selfLufs.store (-120.0f);
    record.partnerLufs.store (-120.0f);
    record.gainDb.store (0.0f);
    record.seconds.store (0.0f);
    clearSectionLearnData (section, false);
    startSectionLearn (section);
}

// The cancel: both audio threads see a stop whose count equals the cancel mark and drop
// their measurement instead of depositing it.
void KestruneProcessor::clearPublishedLearnState()
{
    auto& slot = *linkSlot;
    slot.cancelMark.store (slot.learnStopCount.load());
    const bool wasArmed = learnArmed.exchange (false);

    bool anyLearning = false;
    for (auto* entries : { &slot.vocalEntries, &slot.instEntries })
        for (auto& entry : *entries)
        {
            anyLearning = entry.learning.exchange (false) || anyLearning;
            entry.reset();
        }

    if (! anyLearning && ! wasArmed)
        return;

    slot.raiseCancelledStop();
}

void KestruneProcessor::clearSectionLearnData (int section, bool resetTrim)
{
    if (! isSectionIndex (section))
        return;

    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        auto& record = sections[(size_t) section];
        record.analysisSeconds.store (0.0f);
        if (resetTrim)
        {
            record.trimStart.store (0.0f);
            record.trimEnd.store (1.0f);
        }
        record.selfHistory.clear();
        record.partnerHistory.clear();
        record.selfFrames.reset();
        record.partnerFrames.reset();
        record.customSelfFrames.reset();
        record.customPartnerFrames.reset();
        record.needsRemeasure.store (false);
    }
    markSectionChanged (section);
}

//==============================================================================
// Audio thread: the debounced section moved from `fromSection` to `toSection`. A running
// learn ends as a normal stop and, like an armed learn, moves on to the new section.
void KestruneProcessor::handOverLearnOnSwitch (int fromSection, int toSection)
{
    if (! isSectionIndex (fromSection) || ! isSectionIndex (toSection))
        return;

    const bool wasLearning = linkSlot->vocalEntries[(size_t) fromSection].learning.load();
    if (wasLearning)
        linkSlot->learnStopCount.fetch_add (1);

    if (! wasLearning && ! learnArmed.load())
        return;

    if (sections[(size_t) toSection].locked.load())
    {
        learnArmed.store (true);
        return;
    }

    learnArmed.store (false);
    sections[(size_t) toSection].frozen.store (false);
    startSectionLearn (toSection);
}

void KestruneProcessor::runVocalLearn (const juce::AudioBuffer<float>& view)
{
    auto& slot = *linkSlot;

    const int stopCount = slot.learnStopCount.load();
    if (stopCount != lastLearnStopSeen)
    {
        lastLearnStopSeen = stopCount;
        if (learningSection >= 0)
        {
            const auto b = (size_t) learningSection;
            auto& entry = slot.vocalEntries[b];
            if (stopCount == slot.cancelMark.load())
                discardEntry (entry);
            else
                entry.publishSnapshot (sectionLearnMeters[b], &sectionRmsMeters[b]);
            learningSection = -1;
        }
        else if (const int requested = slot.learnSection.load(); isSectionIndex (requested))
        {
            stopEntry (slot.vocalEntries[(size_t) requested]);
        }
    }

    const int startCount = slot.learnStartCount.load();
    if (startCount != lastLearnStartSeen)
    {
        lastLearnStartSeen = startCount;
        const int k = slot.learnSection.load();
        if (isSectionIndex (k) && slot.vocalEntries[(size_t) k].learning.load())
        {
            learningSection = k;
            sectionLearnMeters[(size_t) k].reset();
            sectionRmsMeters[(size_t) k].reset();
            slot.vocalEntries[(size_t) k].clearVectors();
        }
    }

    if (learningSection < 0)
        return;

    const auto k = (size_t) learningSection;
    if (learningSection != debouncedSection)
    {
        // The host plays another section than the one asked for: drop, deposit nothing.
        stopEntry (slot.vocalEntries[k]);
        learningSection = -1;
        return;
    }

    sectionLearnMeters[k].framesEnabled = 1;
    measureLearnBlock (slot.vocalEntries[k], sectionLearnMeters[k], &sectionRmsMeters[k], view, getSampleRate());
}

//==============================================================================
void KestruneProcessor::collectLearnResults()
{
    const auto& slot = *linkSlot;
    for (int i = 0; i < numSectionSlots; ++i)
    {
        const auto& record = sections[(size_t) i];
        if (record.frozen.load() || record.locked.load())
            continue;
        if (slot.vocalEntries[(size_t) i].ready.load() && slot.instEntries[(size_t) i].ready.load())
            collectSection (i);
    }
}

// Copies one finished pair into section i; false when the section lock was busy, so the
// next block tries again with the same results.
bool KestruneProcessor::collectSection (int i)
{
    auto& own = linkSlot->vocalEntries[(size_t) i];
    auto& inst = linkSlot->instEntries[(size_t) i];
    auto& record = sections[(size_t) i];

    const float ownLevel = own.level.load();
    float instLevel = inst.level.load();
    float seconds = own.seconds.load();
    if (! (seconds > 0.05f))
    {
        const double rate = getSampleRate();
        seconds = rate > 0.0 ? (float) ((double) sectionLearnMeters[(size_t) i].getSampleCount() / rate) : 0.0f;
    }

    const auto selfEnergies = own.loadBlockEnergies();
    const auto instEnergies = inst.loadBlockEnergies();
    const bool hasInst = instEnergies != nullptr && ! instEnergies->empty();
    const bool hasSelf = selfEnergies != nullptr && ! selfEnergies->empty();

    if (hasInst && hasSelf)
    {
        std::unique_lock<std::mutex> lock (sectionLock, std::try_to_lock);
        if (! lock.owns_lock())
            return false;

        record.selfHistory = *selfEnergies;
        record.partnerHistory = *instEnergies;
        record.selfFrames = own.loadFrames();
        record.partnerFrames = inst.loadFrames();
        record.customSelfFrames = own.loadCustomFrames();
        record.customPartnerFrames = inst.loadCustomFrames();
        record.analysisSeconds.store (seconds);

        // Material the current mode cannot evaluate is kept as a learned section that
        // needs a new measurement, so the pair is collected once instead of every block.
        if (! evaluateSectionResult (i))
        {
            record.selfLufs.store (-120.0f);
            record.partnerLufs.store (-120.0f);
            record.gainDb.store (0.0f);
            record.frozen.store (true);
            evaluateSectionResult (i);
        }
        lock.unlock();
        markSectionChanged (i);
        return true;
    }

    if (hasInst)
    {
        // The VOCAL learn was too short for a block of its own: the INST level is taken
        // over the blocks the VOCAL's meter would have let through its gate.
        const auto& ownBlocks = sectionLearnMeters[(size_t) i].getBlockEnergies();
        instLevel = meanLufsWhereMask (*instEnergies, gateMaskInRange (ownBlocks, 0.0f, 1.0f));
    }

    record.selfLufs.store (ownLevel);
    record.partnerLufs.store (instLevel);
    record.seconds.store (seconds);
    record.frozen.store (true);
    markSectionChanged (i);
    return true;
}
