#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vst3host
{

// The host's own top-level X11 window that a plug-in view is embedded into. Each window keeps
// its own connection to the display named by $DISPLAY.
class X11HostWindow
{
public:
    struct Size
    {
        int width = 0, height = 0;
    };

    // Throws Vst3Error when no display can be opened.
    X11HostWindow (int width, int height);
    ~X11HostWindow();
    X11HostWindow (const X11HostWindow&) = delete;
    X11HostWindow& operator= (const X11HostWindow&) = delete;

    // True when $DISPLAY names a display this process can open.
    static bool displayAvailable();

    // The id handed to the view as its parent (platform type "X11EmbedWindowID").
    unsigned long id() const { return window; }
    void resize (int width, int height);
    Size size() const;

    // What the screen shows inside the window (children included), 0xRRGGBB per pixel, row by
    // row; the area must lie on the screen. Empty when it cannot be read.
    std::vector<std::uint32_t> capture (int x, int y, int width, int height) const;

    // Reads the events the server sent this window, as a host's loop does.
    void drainEvents();

    // X errors on the host's own connections since the last call (a host installs its own
    // error handler; the plug-in's connection is not the host's concern).
    static std::vector<std::string> takeErrors();

private:
    struct Display;
    Display* display = nullptr;
    unsigned long window = 0;
};

} // namespace vst3host
