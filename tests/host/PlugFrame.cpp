/*
 * Forwards each IRunLoop call to the shared HostRunLoop with this frame as owner, and passes
 * resize requests to the host's handler only when they come on the thread that built the frame.
 */
#include "host/PlugFrame.h"

#include <utility>

namespace vst3host
{

using namespace Steinberg;

PlugFrame::PlugFrame (HostRunLoop& runLoop, ResizeHandler onResizeRequest)
    : loop (runLoop), resizeHandler (std::move (onResizeRequest))
{
}

PlugFrame::~PlugFrame()
{
    // Drops whatever the view left registered under this frame, so the loop no longer calls
    // handlers through it.
    loop.unregisterAll (this);
}

tresult PLUGIN_API PlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    // Counted before the thread check, so the total includes refused requests.
    ++resizeRequests;

    if (std::this_thread::get_id() != hostThread)
    {
        ++foreignResizeRequests;
        return kResultFalse;
    }

    return resizeHandler (view, *newSize);
}

tresult PLUGIN_API PlugFrame::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    return loop.registerEventHandler (this, handler, fd);
}

tresult PLUGIN_API PlugFrame::unregisterEventHandler (Linux::IEventHandler* handler)
{
    return loop.unregisterEventHandler (this, handler);
}

tresult PLUGIN_API PlugFrame::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    return loop.registerTimer (this, handler, milliseconds);
}

tresult PLUGIN_API PlugFrame::unregisterTimer (Linux::ITimerHandler* handler)
{
    return loop.unregisterTimer (this, handler);
}

} // namespace vst3host
