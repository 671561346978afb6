/*
 * Makes a bare X server usable for test windows. One display connection is opened once and kept
 * for the whole process; prepareDesktopDisplay interns the window-manager atoms on it, then
 * installs an error handler that prints X errors instead of exiting. showFocusedOnDesktop puts a
 * component on the desktop and pumps messages until the server reports it focused and the process
 * counts as foreground. The display must be prepared before the first window is created.
 */
#include "uisupport/DesktopDisplay.h"

#include "uisupport/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>

#include <cstdio>

namespace uitest
{
    namespace
    {
        int reportXError (Display* display, XErrorEvent* event)
        {
            char text[256] = {};
            XGetErrorText (display, event->error_code, text, sizeof (text));
            // Returning zero lets Xlib carry on once the error's text and request code are
            // printed.
            std::fprintf (stderr, "X error (reported, not fatal): %s, request %d\n", text, (int) event->request_code);
            return 0;
        }

        Display* openKeptDisplay()
        {
            // Kept open for the whole process: the server resets (and forgets interned atoms)
            // when its last client disconnects.
            static Display* display = XOpenDisplay (nullptr);
            return display;
        }
    }

    bool prepareDesktopDisplay()
    {
        auto* display = openKeptDisplay();

        if (display == nullptr)
            return false;

        const char* windowManagerAtoms[] {
            "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
            "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
            "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE",
            "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_CLOSE", "_MOTIF_WM_HINTS",
        };

        for (const auto* name : windowManagerAtoms)
            XInternAtom (display, name, False);

        // Waits until the server has handled every intern request, so the atoms exist before any
        // window is created.
        XSync (display, False);
        XSetErrorHandler (reportXError);
        return true;
    }

    bool showFocusedOnDesktop (juce::Component& window, int limitMs)
    {
        if (! window.isOnDesktop())
            window.addToDesktop (0);

        window.setVisible (true);

        return pumpUntil ([&window]
        {
            auto* peer = window.getPeer();

            if (peer == nullptr)
                return false;

            // Asked again until the window is mapped: the server refuses focus before.
            if (! peer->isFocused())
                peer->grabFocus();

            // Focus alone is not enough: the framework must also see the process as the foreground
            // one.
            return peer->isFocused() && juce::Process::isForegroundProcess();
        }, limitMs);
    }
}
