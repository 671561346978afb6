#pragma once

// For tests that put windows on a virtual X display (xvfb-run): makes the bare server look
// like a desktop session before the first window is created. A window manager interns the
// WM_* and _NET_WM_* atoms the framework only looks up; without them creating a window fails
// with BadAtom, and a plug-in build of the framework installs no X error handler, so the
// process would exit. Like a host, this also installs an error handler that reports and goes on.
namespace juce { class Component; }

namespace uitest
{
    // Safe to call more than once; false when no display could be opened.
    bool prepareDesktopDisplay();

    // Puts `window` on the desktop, shown, and gives it the X input focus, as a window manager
    // does for the window the user works in; then waits, at most `limitMs`, until the server
    // reports it focused. Without a focused window of the process, an open popup menu closes
    // itself at its next timer tick. False when the window never got the focus.
    bool showFocusedOnDesktop (juce::Component& window, int limitMs = 5000);
}
