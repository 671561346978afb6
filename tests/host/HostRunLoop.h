#pragma once

#include <pluginterfaces/gui/iplugview.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace vst3host
{

// The host UI thread's event loop, one per host process. Plug-in views reach it through the
// `Steinberg::Linux::IRunLoop` of their frame (each registration is kept under the frame that
// made it); the host calls the handlers back from its own loop. Everything runs on the thread
// that calls `runFor` / `runOnce`.
class HostRunLoop
{
public:
    using Owner = const void*;

    Steinberg::tresult registerEventHandler (Owner owner, Steinberg::Linux::IEventHandler* handler,
                                             Steinberg::Linux::FileDescriptor fd);
    Steinberg::tresult unregisterEventHandler (Owner owner, Steinberg::Linux::IEventHandler* handler);
    Steinberg::tresult registerTimer (Owner owner, Steinberg::Linux::ITimerHandler* handler,
                                      Steinberg::Linux::TimerInterval milliseconds);
    Steinberg::tresult unregisterTimer (Owner owner, Steinberg::Linux::ITimerHandler* handler);
    // What a frame still holds when it goes away.
    void unregisterAll (Owner owner);

    // Waits at most `timeout` for a ready descriptor or a due timer and calls their handlers.
    void runOnce (std::chrono::milliseconds timeout);
    // Keeps the loop going for `duration`.
    void runFor (std::chrono::milliseconds duration);

    std::size_t eventHandlerCount() const { return fdHandlers.size(); }
    std::size_t timerCount() const { return timers.size(); }
    std::uint64_t fdCallbackCount() const { return fdCallbacks; }

private:
    using Clock = std::chrono::steady_clock;

    struct FdHandler
    {
        Owner owner;
        Steinberg::Linux::IEventHandler* handler;
        int fd;
    };

    struct TimerEntry
    {
        Owner owner;
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };

    void callReadyDescriptors (std::chrono::milliseconds timeout);
    void callDueTimers();
    bool stillRegistered (const FdHandler& entry) const;

    std::vector<FdHandler> fdHandlers;
    std::vector<TimerEntry> timers;
    std::uint64_t fdCallbacks = 0;
};

} // namespace vst3host
