/*
 * Gives tests a top-level X11 window, each with its own display connection, for embedding a
 * plug-in view, plus a process-wide record of X errors. prepareXlib installs recordError once,
 * before any connection is opened. Each window adds its connection to hostConnections when it is
 * built and removes it before closing it, so the handler keeps only errors raised on host
 * connections. takeErrors hands those errors out and empties the list. Creating, resizing and
 * destroying the window, and capturing from it, call XSync, so errors and window state are current
 * when these calls return.
 */
#include "host/X11HostWindow.h"

#include "host/Vst3Error.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <mutex>
#include <set>

namespace vst3host
{

namespace
{
// The error handler runs on whichever thread's Xlib call failed, so both containers below are
// shared across threads and only touched under this lock.
std::mutex errorLock;
std::vector<std::string> errors;
std::set<::Display*> hostConnections;

// Only errors on the host's own connections count: the plug-in's toolkit keeps a connection of
// its own and asks for properties that a display without a window manager lacks.
int recordError (::Display* display, XErrorEvent* event)
{
    {
        const std::lock_guard<std::mutex> guard (errorLock);
        // Returning 0 without recording ignores errors on the plug-in's own connections instead of
        // ending the process.
        if (hostConnections.count (display) == 0)
            return 0;
    }

    // The lock is not held while XGetErrorText talks to Xlib; it is taken again only to append.
    char text[256] = {};
    XGetErrorText (display, event->error_code, text, sizeof (text));
    const std::lock_guard<std::mutex> guard (errorLock);
    errors.push_back (std::string (text) + " (request " + std::to_string (event->request_code) + ")");
    return 0;
}

// Once per process, before any connection: threads on, and X errors recorded instead of
// ending the process.
void prepareXlib()
{
    static std::once_flag once;
    std::call_once (once, []
    {
        // XInitThreads only takes effect before every other Xlib call, which is why it runs ahead
        // of the first XOpenDisplay.
        XInitThreads();
        XSetErrorHandler (recordError);
    });
}
} // namespace

struct X11HostWindow::Display
{
    ::Display* connection = nullptr;
};

bool X11HostWindow::displayAvailable()
{
    const char* name = std::getenv ("DISPLAY");

    // An unset or empty DISPLAY counts as unavailable without trying to connect.
    if (name == nullptr || *name == 0)
        return false;

    prepareXlib();

    // The connection is closed at once; only whether the display can be reached is tested.
    if (auto* connection = XOpenDisplay (nullptr))
    {
        XCloseDisplay (connection);
        return true;
    }

    return false;
}

X11HostWindow::X11HostWindow (int width, int height)
{
    prepareXlib();
    auto* connection = XOpenDisplay (nullptr);

    if (connection == nullptr)
        throw Vst3Error ("no X display");

    {
        const std::lock_guard<std::mutex> guard (errorLock);
        hostConnections.insert (connection);
    }

    display = new Display { connection };
    const int screen = DefaultScreen (connection);
    window = XCreateSimpleWindow (connection, RootWindow (connection, screen), 0, 0,
                                  static_cast<unsigned> (width), static_cast<unsigned> (height), 0,
                                  BlackPixel (connection, screen), BlackPixel (connection, screen));
    // StructureNotify and Expose events are selected; drainEvents reads and discards them.
    XSelectInput (connection, window, StructureNotifyMask | ExposureMask);
    XStoreName (connection, window, "Kestrune Test Host");
    XMapWindow (connection, window);
    // Waits until the server has created and mapped the window, so errors from these requests are
    // recorded before the constructor returns.
    XSync (connection, False);
}

X11HostWindow::~X11HostWindow()
{
    XDestroyWindow (display->connection, window);
    // The destroy is synced while the connection is still registered, so any error it causes is
    // still recorded as a host error.
    XSync (display->connection, False);
    {
        const std::lock_guard<std::mutex> guard (errorLock);
        hostConnections.erase (display->connection);
    }
    XCloseDisplay (display->connection);
    delete display;
}

void X11HostWindow::resize (int width, int height)
{
    XResizeWindow (display->connection, window, static_cast<unsigned> (width), static_cast<unsigned> (height));
    XSync (display->connection, False);
}

X11HostWindow::Size X11HostWindow::size() const
{
    XWindowAttributes attributes {};
    // If the call fails, the zero-initialised attributes make the result {0, 0}.
    XGetWindowAttributes (display->connection, window, &attributes);
    return { attributes.width, attributes.height };
}

std::vector<std::uint32_t> X11HostWindow::capture (int x, int y, int width, int height) const
{
    // Only what is visible can be read back: on top of any other window first.
    XRaiseWindow (display->connection, window);
    XSync (display->connection, False);
    auto* image = XGetImage (display->connection, window, x, y, static_cast<unsigned> (width),
                             static_cast<unsigned> (height), AllPlanes, ZPixmap);

    // XGetImage gives null when the area cannot be read, for example when it is off the screen.
    if (image == nullptr)
        return {};

    std::vector<std::uint32_t> pixels;
    pixels.reserve (static_cast<std::size_t> (width * height));

    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.push_back (static_cast<std::uint32_t> (XGetPixel (image, column, row) & 0xffffff));

    XDestroyImage (image);
    return pixels;
}

void X11HostWindow::drainEvents()
{
    // XPending flushes the output and reports queued events, so the loop empties the queue without
    // ever blocking in XNextEvent.
    while (XPending (display->connection) > 0)
    {
        XEvent event;
        XNextEvent (display->connection, &event);
    }
}

std::vector<std::string> X11HostWindow::takeErrors()
{
    const std::lock_guard<std::mutex> guard (errorLock);
    auto taken = std::move (errors);
    // A moved-from vector is valid but unspecified, so clear() guarantees the next call starts
    // from an empty list.
    errors.clear();
    return taken;
}

} // namespace vst3host
