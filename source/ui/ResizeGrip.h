#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The zoom grip in the window's bottom-right corner. Drags are reported as
// screen-pixel offsets from the press, so rescaling the window mid-drag does not
// feed back into the offsets.
class ResizeGrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<void()> onDragStart;
    std::function<void (int dx, int dy)> onDrag;
    std::function<void()> onDragEnd;
    bool hovered = false;
    bool dragging = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    // Where the press was on the screen, taken at the press: the window's
    // scale may change during the drag.
    juce::Point<float> pressOnScreen;
};
