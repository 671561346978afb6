// The VOCAL's side of section learning: requests from the editor, the per-block learn
// step on its audio thread, and the collection of finished pairs into its sections.
#include "engine/processor/KestruneProcessor.h"

#include "engine/meters/LevelConversions.h"

#include <algorithm>

namespace
{
    bool isSectionIndex (int section) { return section >= 0 && section < LinkSlot::numSections; }

    // Chunks offered ahead of one running learn: each of its three series fills a chunk in
    // one to three minutes, and the message thread tops them up every 20 ms.
    constexpr int chunksPerLearn = 4;
    constexpr int vocalChunksWhileLearning = 2 * chunksPerLearn;

    // Entries (one per 100 ms) a learn of `seconds` holds, plus two minutes ahead.
    size_t entriesAhead (float seconds)
    {
        return (size_t) std::max (0.0f, seconds) * 10 + 1200;
    }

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
    linkSlot->deposits.replenish(); // both sides' deposits of this learn get their room here
    learnChunks.keepOffered (vocalChunksWhileLearning);
    // Nothing deposited earlier may be collected once the section is open again.
    entry.discardDeposit();
    linkSlot->instEntries[(size_t) section].discardDeposit();
    record.frozen.store (false);
    record.selfLufs.store (-120.0f);
    record.partnerLufs.store (-120.0f);
    record.gainDb.store (0.0f);
    record.seconds.store (0.0f);
    clearSectionLearnData (section, false);
    startSectionLearn (section);
}

void KestruneProcessor::keepLearnStorageReady()
{
    auto& slot = *linkSlot;
    if (getRole() == roleVocal)
    {
        slot.deposits.replenish();
        // The deposits of a running learn get room for it before it needs it.
        if (const int s = slot.learnSection.load(); isSectionIndex (s))
        {
            const auto& own = slot.vocalEntries[(size_t) s];
            const auto& inst = slot.instEntries[(size_t) s];
            if (own.learning.load())
                slot.deposits.ensureRoom (LearnDepositHandOver::vocalSide, entriesAhead (own.seconds.load()));
            if (inst.learning.load())
                slot.deposits.ensureRoom (LearnDepositHandOver::instSide, entriesAhead (inst.seconds.load()));
        }
    }
    else
    {
        slot.deposits.freeRetired();
    }

    if (instLearnRunning.load())
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        const auto wanted = entriesAhead (instAnalysisSeconds.load());
        if (instHistory.capacity() < wanted)
            instHistory.reserve (wanted + wanted / 2);
    }

    learnChunks.keepOffered (learnChunksWanted());
}

// Chunks kept offered: a few for every learn that runs on this instance's audio thread, none
// while nothing learns (chunks that come back are freed then).
int KestruneProcessor::learnChunksWanted()
{
    int learns = instLearnRunning.load() ? 1 : 0;
    if (getRole() == roleVocal)
        return isLearningAnySection() || learnArmed.load() ? vocalChunksWhileLearning : 0;

    const std::lock_guard<std::mutex> lock (partnerLock);
    for (const auto& partner : linkedSlots)
        for (const auto& entry : partner->instEntries)
            learns += entry.learning.load() ? 1 : 0;
    return learns * chunksPerLearn;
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

    if (anyLearning || wasArmed)
        slot.raiseCancelledStop();

    slot.deposits.freeRetired(); // what the reset took out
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
                entry.publishSnapshot (vocalRecording, sectionLearnMeters[b], &sectionRmsMeters[b], LearnDepositHandOver::vocalSide,
                                       stopCount, isNonRealtime());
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
            // Nothing of an earlier learn may leak in, not even the filters' ring-down.
            learningSection = k;
            startVocalRecording (k);
            slot.vocalEntries[(size_t) k].discardDeposit();
        }
    }

    if (learningSection < 0)
        return;

    const auto k = (size_t) learningSection;
    if (learningSection != debouncedSection)
    {
        // The host plays another section than the one asked for: drop, deposit nothing,
        // and cancel, so the INST's bank stops measuring for it too.
        stopEntry (slot.vocalEntries[k]);
        learningSection = -1;
        slot.raiseCancelledStop();
        return;
    }

    sectionLearnMeters[k].framesEnabled = 1;
    measureLearnBlock (slot.vocalEntries[k], sectionLearnMeters[k], &sectionRmsMeters[k], view, preparedSampleRate.load());
}

// Audio thread: section k's learn meters start afresh and record into the VOCAL's recording.
void KestruneProcessor::startVocalRecording (int k) noexcept
{
    for (auto& meter : sectionLearnMeters)
        meter.recordInto (nullptr, nullptr);
    for (auto& meter : sectionRmsMeters)
        meter.recordInto (nullptr);

    vocalRecording.clear();
    sectionLearnMeters[(size_t) k].resetAll();
    sectionRmsMeters[(size_t) k].reset();
    sectionLearnMeters[(size_t) k].recordInto (&vocalRecording.blocks, &vocalRecording.frames);
    sectionRmsMeters[(size_t) k].recordInto (&vocalRecording.customFrames);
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
        if (slot.vocalEntries[(size_t) i].isReady() && slot.instEntries[(size_t) i].isReady())
            collectSection (i);
    }
}

// Takes one finished pair into section i; false when the section lock was busy (the next
// block tries again with the same deposits) or a reset took a deposit away meanwhile.
// The deposits leave their entries here, so a pair is collected once; what the section
// record held before goes with them to be freed on the message thread.
bool KestruneProcessor::collectSection (int i)
{
    std::unique_lock<std::mutex> lock (sectionLock, std::try_to_lock);
    if (! lock.owns_lock())
        return false;

    auto& handOver = linkSlot->deposits;
    auto* own = linkSlot->vocalEntries[(size_t) i].takeDeposit();
    auto* inst = linkSlot->instEntries[(size_t) i].takeDeposit();

    // A deposit made for a stop that a later cancel overtook landed after the reset that
    // cancelled it; it must not come back as a learned section.
    const int cancelled = linkSlot->cancelMark.load();
    const bool paired = own != nullptr && inst != nullptr && own->stopCount >= cancelled && inst->stopCount >= cancelled;
    if (paired)
        takeLearnPair (i, *own, *inst);

    lock.unlock();
    handOver.retire (own);
    handOver.retire (inst);
    if (paired)
        markSectionChanged (i);
    return paired;
}

namespace
{
    template <typename T>
    void alignPair (std::vector<T>& a, int64_t& strideA, std::vector<T>& b, int64_t& strideB)
    {
        if (strideA < strideB)
        {
            coarsenLearnEntries (a, strideB / std::max<int64_t> (1, strideA));
            strideA = strideB;
        }
        else if (strideB < strideA)
        {
            coarsenLearnEntries (b, strideA / std::max<int64_t> (1, strideB));
            strideB = strideA;
        }
    }

    // A side whose learn ran short of room was kept coarser: the other side is made just as
    // coarse, so that entries of the two sides still pair up in time.
    void alignStrides (LearnDeposit& own, LearnDeposit& inst)
    {
        alignPair (own.blockEnergies, own.blockStride, inst.blockEnergies, inst.blockStride);
        if (own.frames != nullptr && inst.frames != nullptr)
            alignPair (*own.frames, own.frameStride, *inst.frames, inst.frameStride);
        if (own.customFrames != nullptr && inst.customFrames != nullptr)
            alignPair (*own.customFrames, own.customStride, *inst.customFrames, inst.customStride);
    }
}

// Needs sectionLock held. Moves the pair's material into the record without allocating.
void KestruneProcessor::takeLearnPair (int i, LearnDeposit& own, LearnDeposit& inst)
{
    auto& record = sections[(size_t) i];

    float seconds = own.seconds;
    if (! (seconds > 0.05f))
    {
        const double rate = preparedSampleRate.load();
        seconds = rate > 0.0 ? (float) ((double) own.sampleCount / rate) : 0.0f;
    }

    const bool hasInst = ! inst.blockEnergies.empty();
    const bool hasSelf = ! own.blockEnergies.empty();

    if (hasInst && hasSelf)
    {
        alignStrides (own, inst);
        record.selfHistory.swap (own.blockEnergies);
        record.partnerHistory.swap (inst.blockEnergies);
        own.replacedFrames = std::exchange (record.selfFrames, std::move (own.frames));
        inst.replacedFrames = std::exchange (record.partnerFrames, std::move (inst.frames));
        own.replacedCustomFrames = std::exchange (record.customSelfFrames, std::move (own.customFrames));
        inst.replacedCustomFrames = std::exchange (record.customPartnerFrames, std::move (inst.customFrames));
        record.analysisSeconds.store (seconds);

        // Material the current mode cannot evaluate is kept as a learned section that
        // needs a new measurement, so the pair counts as collected.
        if (! evaluateSectionResult (i))
        {
            record.selfLufs.store (-120.0f);
            record.partnerLufs.store (-120.0f);
            record.gainDb.store (0.0f);
            record.frozen.store (true);
            evaluateSectionResult (i);
        }
        return;
    }

    // The VOCAL learn was too short for a block of its own: the INST level is taken over
    // the blocks the VOCAL's meter let through its gate.
    const float instLevel = hasInst ? meanLufsWhereSelfGated (own.blockEnergies, inst.blockEnergies, 0.0f, 1.0f)
                                    : inst.level;
    record.selfLufs.store (own.level);
    record.partnerLufs.store (instLevel);
    record.seconds.store (seconds);
    record.frozen.store (true);
}
