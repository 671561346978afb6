// The editor's operations on section records, the instance name and meter resets.
// Message thread. Every change of stored state pushes one undo step first, and only when
// something actually changes.
#include "engine/processor/KestruneProcessor.h"

#include "engine/processor/OwnParameterWrite.h"

#include <cmath>

namespace
{
    // Values within 1e-4 of their defaults count as the default, so a stored seconds of 0.00005
    // still reads as empty.
    constexpr float tolerance = 1.0e-4f;

    // Valid indices run from 0 to numSectionSlots - 1. Every public entry below checks this, so an
    // out-of-range index is ignored.
    bool isSectionIndex (int section) noexcept { return juce::isPositiveAndBelow (section, KestruneProcessor::numSectionSlots); }

    bool awayFrom (float value, float reference) noexcept { return std::abs (value - reference) > tolerance; }

    // Link groups run from 0 to 3, with 0 as the reset value. For example, 7 becomes 3 and -1
    // becomes 0.
    int clampLinkGroup (int group) noexcept { return juce::jlimit (0, 3, group); }

    // An entry counts as holding data when a learn is running, a result is ready, or its level or
    // seconds differ from the defaults of -120 and 0.
    bool entryHoldsAnything (const LinkSectionEntry& entry)
    {
        return entry.learning.load() || entry.isReady() || awayFrom (entry.level.load(), -120.0f)
            || awayFrom (entry.seconds.load(), 0.0f);
    }

    // Ends a learn of this section, running or stopped but not yet deposited, as a cancel:
    // both audio threads drop their measurement instead of depositing it late.
    void cancelLearnOf (LinkSlot& slot, int section)
    {
        const auto index = (size_t) section;
        const bool concerned = slot.vocalEntries[index].learning.load() || slot.instEntries[index].learning.load()
                            || slot.learnSection.load() == section;
        // Returns early when neither entry is learning and the slot's learnSection names another
        // section, so a learn on a different section goes on.
        if (! concerned)
            return;

        slot.raiseCancelledStop();
        slot.vocalEntries[index].learning.store (false);
        slot.instEntries[index].learning.store (false);
    }
}

//==============================================================================
// Learned result, link group and offset go; bypass and lock stay. No undo step of its own.
void KestruneProcessor::resetSection (int section)
{
    // A locked section is left untouched, including any learn running on it and its offset.
    if (! isSectionIndex (section) || sections[(size_t) section].locked.load())
        return;

    cancelLearnOf (*linkSlot, section);
    // The armed flag is cleared whichever section it was armed for.
    learnArmed.store (false);

    // The deposits go before the record opens for collection again, or the audio thread
    // could take the old pair back in between.
    linkSlot->vocalEntries[(size_t) section].reset();
    linkSlot->instEntries[(size_t) section].reset();
    linkSlot->deposits.freeRetired();

    auto& record = sections[(size_t) section];
    record.frozen.store (false);
    record.selfLufs.store (-120.0f);
    record.partnerLufs.store (-120.0f);
    record.gainDb.store (0.0f);
    record.seconds.store (0.0f);
    record.linkGroup.store (0);
    clearSectionLearnData (section, true);

    // The offset goes back to 0 dB through the host-notifying setter while an OwnParameterWrite is
    // in scope, and the cache is set to the same value. If the parameter is not found, both keep
    // their values.
    if (auto* parameter = parameters.getParameter (makeOffsetParameterId (section)))
    {
        const OwnParameterWrite own (*this);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (0.0f));
        offsetCache[(size_t) section].store (0.0f);
    }
}

// An undo step is pushed only when something would change. A locked section reports no data, and
// resetSection returns at once for it, so a locked section gets neither a step nor a reset.
void KestruneProcessor::resetSectionUndoable (int section)
{
    if (! sectionHasData (section))
    {
        resetSection (section); // still ends an armed learn
        return;
    }
    pushUndoSnapshot();
    resetSection (section);
}

// Checks the cheap atomics first, then the two link entries, and takes sectionLock only for the
// histories and the trim and analysis fields. Bypass is not checked, and a locked section always
// reports false.
bool KestruneProcessor::sectionHasData (int section)
{
    if (! isSectionIndex (section))
        return false;

    const auto& record = sections[(size_t) section];
    if (record.locked.load())
        return false;

    if (record.frozen.load() || awayFrom (record.selfLufs.load(), -120.0f) || awayFrom (record.partnerLufs.load(), -120.0f)
        || awayFrom (record.gainDb.load(), 0.0f) || awayFrom (record.seconds.load(), 0.0f) || record.linkGroup.load() != 0
        || awayFrom (getSectionOffsetDb (section), 0.0f))
        return true;

    if (entryHoldsAnything (linkSlot->vocalEntries[(size_t) section])
        || entryHoldsAnything (linkSlot->instEntries[(size_t) section]))
        return true;

    // The histories change only under sectionLock, so they are read under it too.
    const std::lock_guard<std::mutex> lock (sectionLock);
    return awayFrom (record.analysisSeconds.load(), 0.0f) || awayFrom (record.trimStart.load(), 0.0f)
        || awayFrom (record.trimEnd.load(), 1.0f) || ! record.selfHistory.empty() || ! record.partnerHistory.empty();
}

//==============================================================================
namespace
{
    // One undo step, then the store, when the stored value differs.
    template <typename Value>
    void storeUndoable (KestruneProcessor& p, std::atomic<Value>& field, Value value)
    {
        // The comparison is exact, so storing the value already held pushes no undo step.
        if (field.load() == value)
            return;
        p.pushUndoSnapshot();
        field.store (value);
    }

    int sectionsInUse (const KestruneProcessor& p) noexcept
    {
        // numSections is clamped to the slot range. A stored 0 gives 1 section, and a value above
        // numSectionSlots gives numSectionSlots.
        return juce::jlimit (1, KestruneProcessor::numSectionSlots, (int) p.numSections.load());
    }

    // The "all sections" form: sections in use, locked ones skipped unless `includeLocked`;
    // one undo step for the whole change.
    template <typename Value, typename Field>
    void storeAllUndoable (KestruneProcessor& p, Field field, Value value, bool includeLocked)
    {
        // `field` is a pointer to an atomic member of SectionState. The first pass only decides
        // whether any affected section differs, so a no-op change pushes no step. The second pass
        // stores, skipping the unaffected sections.
        const int count = sectionsInUse (p);
        const auto affected = [&] (int i) { return includeLocked || ! p.sections[(size_t) i].locked.load(); };

        bool anyDiffers = false;
        for (int i = 0; i < count; ++i)
            anyDiffers = anyDiffers || (affected (i) && (p.sections[(size_t) i].*field).load() != value);
        if (! anyDiffers)
            return;

        p.pushUndoSnapshot();
        for (int i = 0; i < count; ++i)
            if (affected (i))
                (p.sections[(size_t) i].*field).store (value);
    }
}

void KestruneProcessor::setSectionBypassed (int section, bool on)
{
    if (isSectionIndex (section))
        storeUndoable (*this, sections[(size_t) section].bypass, on);
}

void KestruneProcessor::setSectionLocked (int section, bool on)
{
    if (isSectionIndex (section))
        storeUndoable (*this, sections[(size_t) section].locked, on);
}

void KestruneProcessor::setSectionLinkGroup (int section, int group)
{
    if (isSectionIndex (section))
        storeUndoable (*this, sections[(size_t) section].linkGroup, clampLinkGroup (group));
}

void KestruneProcessor::setAllSectionsLocked (bool on)
{
    // Locking reaches locked sections too, since otherwise "unlock all" could never unlock them.
    // Bypass and link group skip locked sections.
    storeAllUndoable (*this, &SectionState::locked, on, true);
}

void KestruneProcessor::setAllSectionsBypassed (bool on)
{
    storeAllUndoable (*this, &SectionState::bypass, on, false);
}

void KestruneProcessor::setAllSectionsLinkGroup (int group)
{
    storeAllUndoable (*this, &SectionState::linkGroup, clampLinkGroup (group), false);
}

// Pushes one undo step for the whole clear, and only when some section in use holds data. Slots
// beyond the count are not touched, and resetSection still skips locked sections.
void KestruneProcessor::clearAllSections()
{
    const int count = sectionsInUse (*this);
    bool anyData = false;
    for (int i = 0; i < count && ! anyData; ++i)
        anyData = sectionHasData (i);
    if (! anyData)
        return;

    pushUndoSnapshot();
    for (int i = 0; i < count; ++i)
        resetSection (i);
}

void KestruneProcessor::setLinkOffsets (bool on)
{
    storeUndoable (*this, linkOffsets, on);
}

//==============================================================================
juce::String KestruneProcessor::getInstanceName()
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    return instanceName;
}

void KestruneProcessor::setInstanceName (const juce::String& name)
{
    // Leading and trailing spaces go, so "  Lead  " is stored as "Lead". The name is kept under
    // partnerLock and also published to the link slot as a shared immutable string.
    const auto trimmed = name.trim();
    {
        const std::lock_guard<std::mutex> lock (partnerLock);
        instanceName = trimmed;
    }
    linkSlot->storeName (std::make_shared<const std::string> (trimmed.toStdString()));
}

void KestruneProcessor::requestMeterReset()
{
    // Bumps its own epoch without the lock, then every linked slot and every peer vocal slot under
    // partnerLock.
    linkSlot->meterResetEpoch.fetch_add (1);

    const std::lock_guard<std::mutex> lock (partnerLock);
    for (const auto* slots : { &linkedSlots, &peerVocalSlots })
        for (const auto& slot : *slots)
            slot->meterResetEpoch.fetch_add (1);
}

void KestruneProcessor::requestInstMeterReset()
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    // Only the first linked slot whose role is roleInst is bumped.
    for (const auto& slot : linkedSlots)
        if (slot->role.load() == roleInst)
        {
            slot->meterResetEpoch.fetch_add (1);
            return;
        }
}

void KestruneProcessor::requestPeerMeterReset (int index)
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    // An index outside the peer list does nothing.
    if (juce::isPositiveAndBelow (index, (int) peerVocalSlots.size()))
        peerVocalSlots[(size_t) index]->meterResetEpoch.fetch_add (1);
}

void KestruneProcessor::resetPeakMeters()
{
    // Bumps this instance's epoch and sets its four local peak values straight to -120.
    linkSlot->meterResetEpoch.fetch_add (1);
    for (auto* peak : { &vocalPeakLeftDb, &vocalPeakRightDb, &instPeakLeftDb, &instPeakRightDb })
        peak->store (-120.0f);
}
