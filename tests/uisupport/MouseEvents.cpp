/*
 * Synthesises mouse events and delivers them by calling a component's mouse callbacks directly,
 * with no peer or message loop in between. makeEvent builds each event from the main mouse source
 * with default pressure and tilt, the component as both event and origin component, and the
 * current time as both event and press time; modifiersFor turns a Press into shift and button
 * flags. The click, double-click and drag helpers combine these into the sequences a real pointer
 * would produce.
 */
#include "uisupport/MouseEvents.h"

namespace uitest
{
    namespace
    {
        juce::ModifierKeys modifiersFor (const Press& press, bool buttonHeld)
        {
            // Shift is set whenever the press asks for it, whether or not a button is held.
            int flags = press.shift ? juce::ModifierKeys::shiftModifier : 0;

            if (buttonHeld)
                flags |= press.button == Button::right ? juce::ModifierKeys::rightButtonModifier
                                                       : juce::ModifierKeys::leftButtonModifier;
            return juce::ModifierKeys (flags);
        }

        juce::MouseEvent makeEvent (juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                                    juce::Point<float> downPosition, int clicks, bool dragged)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation,
                                     juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY,
                                     &component, &component, now, downPosition, now, clicks, dragged);
        }
    }

    // Enter, exit and move carry no modifiers, zero clicks and the point itself as the press
    // position.
    void enter (juce::Component& c, juce::Point<float> p) { c.mouseEnter (makeEvent (c, p, {}, p, 0, false)); }
    void exit (juce::Component& c, juce::Point<float> p)  { c.mouseExit (makeEvent (c, p, {}, p, 0, false)); }
    void move (juce::Component& c, juce::Point<float> p)  { c.mouseMove (makeEvent (c, p, {}, p, 0, false)); }

    void mouseDown (juce::Component& c, juce::Point<float> p, Press press)
    {
        c.mouseDown (makeEvent (c, p, modifiersFor (press, true), p, press.clicks, false));
    }

    void mouseUp (juce::Component& c, juce::Point<float> p, Press press)
    {
        // The modifiers of a release still name the button that was released.
        c.mouseUp (makeEvent (c, p, modifiersFor (press, true), p, press.clicks, false));
    }

    void click (juce::Component& c, juce::Point<float> p, Press press)
    {
        enter (c, p);
        mouseDown (c, p, press);
        mouseUp (c, p, press);
    }

    void rightClick (juce::Component& c, juce::Point<float> p) { click (c, p, { Button::right, false, 1 }); }
    void shiftClick (juce::Component& c, juce::Point<float> p) { click (c, p, { Button::left, true, 1 }); }

    void doubleClick (juce::Component& c, juce::Point<float> p)
    {
        // The first click counts one and the second two; the double-click callback then carries
        // the left button and two clicks, giving seven calls in all.
        click (c, p);
        click (c, p, { Button::left, false, 2 });
        c.mouseDoubleClick (makeEvent (c, p, modifiersFor ({}, true), p, 2, false));
    }

    void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, Press press, int steps)
    {
        const auto mods = modifiersFor (press, true);
        enter (c, from);
        c.mouseDown (makeEvent (c, from, mods, from, 1, false));

        // A step count below one is treated as one, so a drag always has at least one drag event,
        // which lands straight on `to`.
        for (int i = 1; i <= juce::jmax (steps, 1); ++i)
        {
            // t runs from 1/steps up to 1; with 4 steps from 0,0 to 40,0 the drags land at 10, 20,
            // 30 and 40.
            const auto t = (float) i / (float) juce::jmax (steps, 1);
            c.mouseDrag (makeEvent (c, from + (to - from) * t, mods, from, 1, true));
        }

        // The release keeps `from` as its press position and is marked as dragged.
        c.mouseUp (makeEvent (c, to, mods, from, 1, true));
    }
}
