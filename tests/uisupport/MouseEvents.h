#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hand-built mouse events delivered to the real widget's own handlers (no display needed).
// Positions are in the component's local coordinates. A juce::Button reacts only while visible
// (setVisible (true)); the real pointer is never over it, so a release counts as "over" only
// through the state its press left.
namespace uitest
{
    enum class Button { left, right };

    struct Press
    {
        Button button = Button::left;
        bool shift = false;
        int clicks = 1;   // 2 for the second press of a double-click
    };

    void enter (juce::Component&, juce::Point<float> position);
    void exit (juce::Component&, juce::Point<float> position);
    void move (juce::Component&, juce::Point<float> position);

    void mouseDown (juce::Component&, juce::Point<float> position, Press press = {});
    void mouseUp (juce::Component&, juce::Point<float> position, Press press = {});

    // Enter, down and up at one position.
    void click (juce::Component&, juce::Point<float> position, Press press = {});
    void rightClick (juce::Component&, juce::Point<float> position);
    void shiftClick (juce::Component&, juce::Point<float> position);

    // Two clicks, the second with a click count of 2, then mouseDoubleClick.
    void doubleClick (juce::Component&, juce::Point<float> position);

    // Down at `from`, `steps` drag events on the straight line to `to`, up at `to`.
    void drag (juce::Component&, juce::Point<float> from, juce::Point<float> to, Press press = {}, int steps = 4);
}
