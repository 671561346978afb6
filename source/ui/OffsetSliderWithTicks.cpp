/*
 * Opens a gesture on press, reports right-button drags through onRightDrag, turns velocity-based
 * fine dragging on while Shift is held, and closes all of it at release through endGesture.
 */
#include "ui/OffsetSliderWithTicks.h"

void OffsetSliderWithTicks::setFineMode (bool on)
{
    if (on)
    {
        // Ctrl+Alt, with swapping refused: the user's modifier never flips fine mode off.
        const auto swapKeys = (juce::ModifierKeys::Flags) (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);
        setVelocityModeParameters (fineSensitivity, 1, 0.0, false, swapKeys);
    }
    setVelocityBasedMode (on);
}

void OffsetSliderWithTicks::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    gestureOpen = true;
    if (onGestureStart)
        onGestureStart();

    if (e.mods.isRightButtonDown())
    {
        rightDragActive = true;
        if (onRightDrag)
            onRightDrag (true);
    }

    // Fine mode is set again on every press and drag, so pressing or releasing Shift in the middle
    // of a drag takes effect at once.
    setFineMode (e.mods.isShiftDown());
    juce::Slider::mouseDown (e);
}

void OffsetSliderWithTicks::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    setFineMode (e.mods.isShiftDown());
    juce::Slider::mouseDrag (e);
}

void OffsetSliderWithTicks::mouseUp (const juce::MouseEvent& e)
{
    // A disabled slider still closes a gesture it opened and skips only the base release handling;
    // with no gesture open it returns without doing anything.
    if (isEnabled())
        juce::Slider::mouseUp (e);
    else if (! gestureOpen)
        return;

    setFineMode (false);
    endGesture();
}

void OffsetSliderWithTicks::endGesture()
{
    gestureOpen = false;

    if (rightDragActive)
    {
        rightDragActive = false;
        if (onRightDrag)
            onRightDrag (false);
    }

    if (onGestureEnd)
        onGestureEnd();
}
