#pragma once

#include "uisupport/MouseEvents.h"

// Mouse events through a desktop window's peer, as the windowing system delivers them: real
// hit-testing, enter and exit, drag thresholds and double-click timing. Needs an X display
// (xvfb-run, with prepareDesktopDisplay()) and a component on the desktop or inside one.
namespace uitest
{
    class PeerMouse
    {
    public:
        // Positions below are in `target`'s local coordinates.
        explicit PeerMouse (juce::Component& target);

        void moveTo (juce::Point<float> position);
        void press (Press press = {});
        void release();

        void click (juce::Point<float> position, Press press = {});
        // Two clicks 50 ms apart on the event clock.
        void doubleClick (juce::Point<float> position);
        // From the current position, pressed, in `steps` moves to `position`, released there.
        void dragTo (juce::Point<float> position, int steps = 4);

        // Moves the event clock on (double-click windows, hover delays).
        void wait (int milliseconds) { time += milliseconds; }

    private:
        void send (juce::ModifierKeys mods);

        juce::Component& target;
        juce::Point<float> position;
        juce::ModifierKeys held;
        juce::int64 time;
    };
}
