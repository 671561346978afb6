// Undo and redo, the A/B slots and the slider gestures that fold a drag into one step.
// Message thread only; the stacks and gesture fields have no lock, the A/B slots change
// through storeAbSlot and begin/endAbSlotChange (AbSlotSharing.cpp).
#include "engine/processor/KestruneProcessor.h"

namespace
{
    constexpr size_t maxUndoSteps = 50;
    constexpr uint32_t undoThrottleMs = 500;

    // Unsigned differences survive the counter's wrap.
    bool throttleElapsed (uint32_t now, uint32_t since) noexcept
    {
        return (uint32_t) (now - since) > undoThrottleMs;
    }
}

void KestruneProcessor::pushUndoSnapshot()
{
    undoStack.push_back ({ captureSnapshot(), currentAB, std::nullopt });

    if (undoStack.size() > maxUndoSteps)
        undoStack.erase (undoStack.begin());

    redoStack.clear();
}

// Moves the live set-up onto `to` and makes the newest entry of `from` live. An entry
// made while the other A/B slot was current switches back to that slot first, keeping
// the set-up that was live in its own slot, so undoing a switch loses neither set-up.
// The entry left on `to` holds the stored slot as well: a switch back, a copy or a load
// may replace that slot's set-up, and stepping back over the entry must restore it.
static bool stepHistory (KestruneProcessor& processor,
                         std::vector<KestruneProcessor::UndoStep>& from,
                         std::vector<KestruneProcessor::UndoStep>& to)
{
    if (from.empty())
        return false;

    const int32_t liveSlot = processor.currentAB;
    to.push_back ({ processor.captureSnapshot(), liveSlot, processor.abSlots[(size_t) (1 - liveSlot)] });

    auto step = std::move (from.back());
    from.pop_back();

    const int32_t slot = juce::jlimit (0, 1, (int) step.abSlot);

    if (slot != liveSlot)
        processor.storeAbSlot (liveSlot, to.back().state);

    if (step.otherSlot)
        processor.storeAbSlot (1 - slot, std::move (*step.otherSlot));

    if (slot == liveSlot)
    {
        processor.applySnapshot (step.state);
        return true;
    }

    processor.storeAbSlot (slot, step.state);
    processor.beginAbSlotChange (slot);
    processor.applySnapshot (step.state);
    processor.endAbSlotChange();
    return true;
}

void KestruneProcessor::undo()
{
    if (stepHistory (*this, undoStack, redoStack))
        endOffsetGesture();
}

void KestruneProcessor::redo()
{
    if (stepHistory (*this, redoStack, undoStack))
        endOffsetGesture();
}

//==============================================================================
void KestruneProcessor::switchAbSlot (int slot)
{
    if ((slot != 0 && slot != 1) || slot == currentAB)
        return;

    pushUndoSnapshot();
    storeAbSlot (currentAB, captureSnapshot());
    beginAbSlotChange (slot);
    applySnapshot (abSlots[(size_t) slot]);
    endAbSlotChange();
}

void KestruneProcessor::copyToOtherAbSlot()
{
    pushUndoSnapshot();
    storeAbSlot (1 - currentAB, captureSnapshot());
}

//==============================================================================
void KestruneProcessor::beginOffsetGesture()
{
    const auto now = millisecondClock();

    if (offsetGestureActive)
        return;

    offsetGestureActive = true;
    offsetGestureTime = now;
    pushUndoSnapshot();
}

void KestruneProcessor::endOffsetGesture()
{
    offsetGestureTime = millisecondClock();
    offsetGestureActive = false;
}

void KestruneProcessor::beginInstOffsetGesture()
{
    const auto now = millisecondClock();

    if (instOffsetGestureActive)
        return;

    instOffsetGestureActive = true;
    instOffsetGestureTime = now;
    pushUndoSnapshot();
}

void KestruneProcessor::endInstOffsetGesture()
{
    instOffsetGestureTime = millisecondClock();
    instOffsetGestureActive = false;
}

void KestruneProcessor::beginRmsTimeGesture()
{
    rmsTimeGestureActive.store (true);
    rmsTimeGestureUndoPending.store (true);
}

// A drag pushed its own step when it began; host automation gets one step per 500 ms.
bool KestruneProcessor::pushOffsetUndoThrottled()
{
    const auto now = millisecondClock();

    if (offsetGestureActive || ! throttleElapsed (now, offsetGestureTime))
        return false;

    offsetGestureTime = now;
    pushUndoSnapshot();
    return true;
}

bool KestruneProcessor::pushInstOffsetUndoThrottled()
{
    const auto now = millisecondClock();

    if (instOffsetGestureActive || ! throttleElapsed (now, instOffsetGestureTime))
        return false;

    instOffsetGestureTime = now;
    pushUndoSnapshot();
    return true;
}
