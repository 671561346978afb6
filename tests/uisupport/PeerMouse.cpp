/*
 * Sends mouse events to a component through its desktop peer's handleMouseEvent, the route real
 * window events take, so hit-testing, enter and exit and click counting run as in use. The object
 * keeps a position in the target's coordinates, the held buttons and shift, and its own event
 * clock. moveTo, press and release each change one of these and then call send. dragTo starts from
 * wherever the last moveTo left the position.
 */
#include "uisupport/PeerMouse.h"

#include "uisupport/MessagePump.h"

namespace uitest
{
    PeerMouse::PeerMouse (juce::Component& c)
        : target (c), time (juce::Time::currentTimeMillis())
    {
    }

    void PeerMouse::send (juce::ModifierKeys mods)
    {
        auto* peer = target.getPeer();
        jassert (peer != nullptr);   // the target must be on the desktop

        if (peer == nullptr)
            return;

        // The peer takes points relative to its top-level component, so a target nested inside the
        // window is offset here.
        const auto inPeer = peer->getComponent().getLocalPoint (&target, position);
        // Every event comes 10 ms after the one before it. In doubleClick the second press lands
        // 80 ms after the first: release +10, wait +50, move +10, press +10.
        time += 10;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        pumpMessages();
    }

    void PeerMouse::moveTo (juce::Point<float> p)
    {
        position = p;
        send (held);
    }

    void PeerMouse::press (Press p)
    {
        int flags = p.button == Button::right ? juce::ModifierKeys::rightButtonModifier
                                               : juce::ModifierKeys::leftButtonModifier;
        if (p.shift)
            flags |= juce::ModifierKeys::shiftModifier;

        held = juce::ModifierKeys (flags);
        // Code that reads the global modifier state, rather than the event's, sees the same
        // buttons.
        juce::ModifierKeys::currentModifiers = held;
        send (held);
    }

    void PeerMouse::release()
    {
        // Shift stays held after the buttons go up.
        held = held.withoutMouseButtons();
        juce::ModifierKeys::currentModifiers = held;
        send (held);
    }

    void PeerMouse::click (juce::Point<float> p, Press pressed)
    {
        moveTo (p);
        press (pressed);
        release();
    }

    void PeerMouse::doubleClick (juce::Point<float> p)
    {
        click (p);
        wait (50);
        click (p);
    }

    void PeerMouse::dragTo (juce::Point<float> p, int steps)
    {
        const auto from = position;
        press();

        // A step count below 1 is treated as 1. With 4 steps from (0,0) to (8,4), the moves go to
        // (2,1), (4,2), (6,3) and (8,4).
        for (int i = 1; i <= juce::jmax (steps, 1); ++i)
            moveTo (from + (p - from) * ((float) i / (float) juce::jmax (steps, 1)));

        release();
    }
}
