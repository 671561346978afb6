// The A/B slots between the message thread, which switches and copies them, and the state
// writer, which a host may call on a worker thread at the same time.
#include "engine/processor/KestruneProcessor.h"

KestruneProcessor::AbSlotsView KestruneProcessor::readAbSlots() const
{
    const std::lock_guard<std::mutex> lock (abSlotLock);
    return { abSlots, currentAB, abSlotChanges, abSlotChanging };
}

bool KestruneProcessor::abSlotsUnchangedSince (const AbSlotsView& view) const
{
    const std::lock_guard<std::mutex> lock (abSlotLock);
    return ! abSlotChanging && abSlotChanges == view.changes;
}

void KestruneProcessor::storeAbSlot (int slot, StateSnapshot snapshot)
{
    const std::lock_guard<std::mutex> lock (abSlotLock);
    std::swap (abSlots[(size_t) juce::jlimit (0, 1, slot)], snapshot);
    // The replaced snapshot is freed after the lock is released.
}

void KestruneProcessor::beginAbSlotChange (int slot)
{
    const std::lock_guard<std::mutex> lock (abSlotLock);
    currentAB = juce::jlimit (0, 1, slot);
    abSlotChanging = true;
    ++abSlotChanges;
}

void KestruneProcessor::endAbSlotChange()
{
    const std::lock_guard<std::mutex> lock (abSlotLock);
    abSlotChanging = false;
    ++abSlotChanges;
}
