#pragma once

#include "host/HostObject.h"
#include "host/HostRunLoop.h"

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <functional>
#include <thread>

namespace vst3host
{

// The frame a Linux host gives a plug-in view: it answers the view's resize requests and
// offers the host's run loop (`Steinberg::Linux::IRunLoop`) on the same object. The host owns
// it and keeps it until the view is released; the plug-in's references never free it.
// The thread that makes the frame is the host's UI thread: a resize request from any other
// thread is counted and refused, without touching the host's window (Xlib is not thread-safe).
class PlugFrame : public LentObject<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop>
{
public:
    // Resizes the host window to `newSize` and calls the view's onSize, in the same call.
    using ResizeHandler = std::function<Steinberg::tresult (Steinberg::IPlugView*, Steinberg::ViewRect&)>;

    PlugFrame (HostRunLoop& loop, ResizeHandler onResizeRequest);
    ~PlugFrame();
    PlugFrame (const PlugFrame&) = delete;
    PlugFrame& operator= (const PlugFrame&) = delete;

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    int resizeRequestCount() const { return resizeRequests.load(); }
    int resizeRequestsFromOtherThreads() const { return foreignResizeRequests.load(); }

private:
    HostRunLoop& loop;
    ResizeHandler resizeHandler;
    const std::thread::id hostThread = std::this_thread::get_id();
    std::atomic<int> resizeRequests { 0 }, foreignResizeRequests { 0 };
};

} // namespace vst3host
