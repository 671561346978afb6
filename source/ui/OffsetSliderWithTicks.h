#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// An offset slider that reports its gestures, lets a right drag move it like a
// left drag (reported through onRightDrag), and drags finely while Shift is held.
class OffsetSliderWithTicks : public juce::Slider
{
public:
    OffsetSliderWithTicks() = default;

    std::function<void (bool)> onRightDrag;
    std::function<void()> onGestureStart;
    std::function<void()> onGestureEnd;
    bool rightDragActive = false;

    // Fine mode: velocity-based dragging with a low sensitivity.
    static constexpr double fineSensitivity = 0.18;
    void setFineMode (bool on);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void endGesture();

    // A gesture this slider opened; it is closed at the release even when the
    // slider was disabled in between, so the host never sees a gesture left open.
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OffsetSliderWithTicks)
};
