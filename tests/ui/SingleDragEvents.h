/*
 * Builds single drag events by hand, for tests that must change the modifier keys or the window's
 * transform between two drag steps. dragEvent makes one event, leftButton and rightButton give the
 * modifier sets, and dragStep hands the event straight to the component's mouseDrag. Nothing
 * passes through a window peer, so each position arrives exactly as the test computed it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Single hand-built drag events, for tests that change something between two drag
// steps (modifiers, the window's scale).
namespace uitest
{
    inline juce::MouseEvent dragEvent (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition,
                                       juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        // The component is both the event and the originating component, so position and
        // downPosition are in its local coordinates. Event time and press time are the same
        // instant, with one click and the dragged flag set.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, downPosition, now, 1, true);
    }

    inline juce::ModifierKeys leftButton (bool shift = false)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | (shift ? juce::ModifierKeys::shiftModifier : 0));
    }

    inline juce::ModifierKeys rightButton()
    {
        return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    }

    inline void dragStep (juce::Component& c, juce::Point<float> position, juce::Point<float> downPosition, juce::ModifierKeys mods)
    {
        c.mouseDrag (dragEvent (c, position, downPosition, mods));
    }
}
