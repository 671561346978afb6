#pragma once

#include "host/HostRunLoop.h"
#include "host/PlugFrame.h"
#include "host/X11HostWindow.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <functional>
#include <memory>

namespace vst3host
{

// A plug-in's editor opened the way a Linux host opens it: createView ("editor"), the platform
// type "X11EmbedWindowID", a host X11 window as the parent, a frame with the host's run loop,
// attached; closed with removed and release, then the window goes.
// Every call comes from the thread that runs `loop`, the host's UI thread.
class EditorWindow
{
public:
    // What a host does between handing the view its frame and attaching it (building its
    // window, asking the view's size); called on the host's UI thread.
    using BeforeAttach = std::function<void (Steinberg::IPlugView&)>;

    // Throws Vst3Error when the controller has no editor or the view refuses the window.
    EditorWindow (Steinberg::Vst::IEditController& controller, HostRunLoop& loop, const BeforeAttach& beforeAttach = {});
    ~EditorWindow();
    EditorWindow (const EditorWindow&) = delete;
    EditorWindow& operator= (const EditorWindow&) = delete;

    // The size the view asks for, in pixels.
    Steinberg::ViewRect viewSize() const;
    X11HostWindow& window() { return *hostWindow; }
    Steinberg::IPlugView& view() { return *plugView; }
    int resizeRequestCount() const { return frame->resizeRequestCount(); }
    int resizeRequestsFromOtherThreads() const { return frame->resizeRequestsFromOtherThreads(); }

    // The host's display scale, as a host sends it after attaching and when it changes.
    Steinberg::tresult setContentScale (float scale);

    // A resize the user makes on the host's window: the host asks the view which size it
    // accepts, resizes its window to that and tells the view. Returns the size applied.
    Steinberg::ViewRect resizeFromHost (int width, int height);

private:
    Steinberg::tresult resizeRequestedByView (Steinberg::IPlugView* view, Steinberg::ViewRect& newSize);
    void close();

    Steinberg::IPtr<Steinberg::IPlugView> plugView;
    std::unique_ptr<X11HostWindow> hostWindow;
    std::unique_ptr<PlugFrame> frame;
    bool attached = false;
};

} // namespace vst3host
