// Parameter changes: the listener records them in atomics on whatever thread the host
// uses; the deferred update folds them in on the message thread (undo steps, linked
// offsets, write-back of locked offsets).
#include "engine/processor/KestruneProcessor.h"

#include "engine/processor/OwnParameterWrite.h"
#include "engine/processor/ParameterIds.h"

#include <cmath>

namespace
{
    constexpr uint32_t lockedWriteBackIntervalMs = 250;
    constexpr float offsetTolerance = 1.0e-4f;
    constexpr int deferredPollIntervalMs = 20;

    // NaN counts as a change.
    bool differs (float a, float b) noexcept { return ! (std::abs (a - b) <= offsetTolerance); }

    uint32_t bitOf (int section) noexcept { return 1u << (uint32_t) section; }

    // Writes made by this processor on this thread. Writers that only raise the flag
    // (snapshot application) are treated as the processor's own from any thread.
    bool isOwnParameterWrite (const KestruneProcessor& p) noexcept
    {
        const auto writer = p.ownParameterWriter.load();
        if (writer != nullptr && writer != juce::Thread::getCurrentThreadId())
            return false;
        return p.restoringParameters.load();
    }

    int offsetSectionOf (const juce::String& parameterID) noexcept
    {
        if (! parameterID.startsWith (ParameterIds::offsetPrefix))
            return -1;
        return juce::jlimit (0, KestruneProcessor::numSectionSlots - 1, (int) (parameterID.getLastCharacter() - 'A'));
    }

    int linkGroupOf (const SectionState& section) noexcept { return juce::jlimit (0, 3, section.linkGroup.load()); }

    // The parameter's value as the host sees it: clamped, denormalised and on its 0.1 dB grid.
    float hostOffsetDb (juce::RangedAudioParameter& parameter)
    {
        const auto& range = parameter.getNormalisableRange();
        return range.snapToLegalValue (parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getValue())));
    }
}

//==============================================================================
KestruneProcessor::DeferredUpdatePoll::DeferredUpdatePoll (KestruneProcessor& p) : owner (p)
{
    startTimer (deferredPollIntervalMs);
}

void KestruneProcessor::DeferredUpdatePoll::timerCallback() { owner.pollDeferredUpdates(); }

// Any thread. On the audio thread only a flag: posting a message can lock and allocate,
// so the message thread's poll picks the change up instead.
void KestruneProcessor::requestDeferredUpdate() noexcept
{
    deferredUpdatePending.store (true);
    if (juce::MessageManager::existsAndIsCurrentThread())
        triggerAsyncUpdate();
}

// Message thread: changes recorded elsewhere, and write-backs that wait for their
// 250 ms interval or for the host to stop.
void KestruneProcessor::pollDeferredUpdates()
{
    partnerBanks.freeRetired(); // partner sets the audio thread replaced are freed here
    keepLearnStorageReady();
    finishLeftOverInstLearn();

    const bool writeBackWaiting = lockedRevertMask.load() != 0 && ! playing.load();
    if (! deferredUpdatePending.load() && ! writeBackWaiting)
        return;

    triggerAsyncUpdate();
    handleUpdateNowIfNeeded();
}

//==============================================================================
// Any thread, possibly the host's audio thread: atomics only, no locks, no allocation.
void KestruneProcessor::recordParameterChange (const juce::String& parameterID, float newValue)
{
    if (parameterID == ParameterIds::targetLufs)
    {
        instTargetChanged.store (true);
        return;
    }

    if (parameterID == ParameterIds::instOffset)
    {
        if (isOwnParameterWrite (*this))
        {
            instOffsetCache.store (newValue);
            return;
        }
        instOffsetChanged.store (true);
        requestDeferredUpdate();
        return;
    }

    const int section = offsetSectionOf (parameterID);
    if (section < 0 || isOwnParameterWrite (*this))
        return;

    const auto index = (size_t) section;
    if (sections[index].locked.load())
    {
        if (differs (offsetCache[index].load(), newValue))
        {
            lockedRevertMask.fetch_or (bitOf (section));
            requestDeferredUpdate();
        }
        return;
    }

    offsetChangedMask.fetch_or (bitOf (section));
    requestDeferredUpdate();
}

//==============================================================================
void KestruneProcessor::handleDeferredParameterUpdates()
{
    // A restore on another thread is under way: the next poll retries.
    const auto gate = deferredUpdateGate.tryHoldForUpdate();
    if (! gate.owns_lock())
    {
        deferredUpdatePending.store (true);
        return;
    }

    deferredUpdatePending.store (false);
    handleInstOffsetChange();
    handleOffsetChanges();
    writeBackLockedOffsets();
}

// One undo step per 500 ms outside a drag (the drag pushed its own); the step holds the
// value from before the change, so undoing it takes the change back.
void KestruneProcessor::handleInstOffsetChange()
{
    if (! instOffsetChanged.exchange (false))
        return;

    const float current = instOffsetValue != nullptr ? instOffsetValue->load() : 0.0f;
    const float before = instOffsetCache.exchange (current);
    if (! differs (current, before))
        return;

    if (pushInstOffsetUndoThrottled())
        undoStack.back().state.instOffset = before;
}

void KestruneProcessor::handleOffsetChanges()
{
    const uint32_t mask = offsetChangedMask.exchange (0);

    for (int i = 0; i < numSectionSlots; ++i)
    {
        if ((mask & bitOf (i)) == 0)
            continue;

        const auto index = (size_t) i;
        if (sections[index].locked.load())
        {
            // Locked since the change was recorded: the host's value goes back.
            lockedRevertMask.fetch_or (bitOf (i));
            continue;
        }

        const float current = getSectionOffsetDb (i);
        const float cached = offsetCache[index].load();
        if (! differs (current, cached))
            continue;

        pushUndoStepBeforeOffsetChange();
        linkOffsetChange (i, current, current - cached);
        offsetCache[index].store (current);
    }
}

// The cache holds every section's offset from before the pending changes (a locked
// section's held value included), which is what undoing the change must bring back.
void KestruneProcessor::pushUndoStepBeforeOffsetChange()
{
    if (! pushOffsetUndoThrottled())
        return;

    auto& offsets = undoStack.back().state.offsets;
    for (int i = 0; i < numSectionSlots; ++i)
        offsets[(size_t) i] = offsetCache[(size_t) i].load();
}

// Link All and a right-button drag move every other section by the same delta; otherwise
// the section's link group follows its value. Locked sections never move.
void KestruneProcessor::linkOffsetChange (int section, float value, float diff)
{
    const bool moveAll = linkOffsets.load() || offsetRightDragActive.load();
    const int group = linkGroupOf (sections[(size_t) section]);
    if ((! moveAll && group == 0) || ! std::isfinite (diff))
        return;

    const OwnParameterWrite own (*this);
    for (int j = 0; j < numSectionSlots; ++j)
    {
        if (j == section)
            continue;
        if (moveAll)
            setSectionOffsetDb (j, getSectionOffsetDb (j) + diff);
        else if (linkGroupOf (sections[(size_t) j]) == group)
            setSectionOffsetDb (j, value);
    }
}

// A locked section's host value goes back to the held one, never while the host plays
// and at most every 250 ms per section. A write-back that has to wait stays pending; the
// poll retries it once the host is stopped and the interval has passed.
void KestruneProcessor::writeBackLockedOffsets()
{
    const uint32_t revert = lockedRevertMask.exchange (0);
    if (revert == 0)
        return;

    const bool wasPlaying = playing.load();
    const auto now = millisecondClock();
    uint32_t waiting = 0;

    for (int i = 0; i < numSectionSlots; ++i)
    {
        const auto index = (size_t) i;
        if ((revert & bitOf (i)) == 0 || ! sections[index].locked.load())
            continue;

        auto* parameter = parameters.getParameter (makeOffsetParameterId (i));
        if (parameter == nullptr)
            continue;

        const float held = offsetCache[index].load();
        if (! differs (hostOffsetDb (*parameter), held))
            continue;

        if (wasPlaying || (uint32_t) (now - lockedRevertTimes[index]) < lockedWriteBackIntervalMs)
        {
            waiting |= bitOf (i);
            continue;
        }

        lockedRevertTimes[index] = now;
        const OwnParameterWrite own (*this);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->getNormalisableRange().snapToLegalValue (held)));
    }

    if (waiting != 0)
        lockedRevertMask.fetch_or (waiting);
}

//==============================================================================
// The processor's own write of an offset: clamped to the range, snapped to the 0.1 dB
// grid in the parameter, unsnapped in the cache. Locked sections are left alone.
void KestruneProcessor::setSectionOffsetDb (int section, float dB)
{
    if (! juce::isPositiveAndBelow (section, numSectionSlots) || sections[(size_t) section].locked.load()
        || ! std::isfinite (dB))
        return;

    auto* parameter = parameters.getParameter (makeOffsetParameterId (section));
    if (parameter == nullptr)
        return;

    const float clamped = juce::jlimit (-12.0f, 12.0f, dB);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (parameter->getNormalisableRange().snapToLegalValue (clamped)));
    offsetCache[(size_t) section].store (clamped);
}
