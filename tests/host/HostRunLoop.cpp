/*
 * Runs the file-descriptor handlers and timers a plug-in registers for an owner. Each runOnce
 * shortens its wait to the nearest timer deadline, polls the registered descriptors, calls
 * handlers whose descriptors are ready, then fires due timers; runFor repeats passes of at most 10
 * ms. Callbacks may change the registrations mid-pass, so each call first checks that its entry is
 * still registered. Nothing is locked, so registration and passes belong on one thread.
 */
#include "host/HostRunLoop.h"

#include <poll.h>

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

// A plug-in registers each handler once per descriptor and holds its own references; the loop
// keeps plain pointers, as hosts do, and drops them when the plug-in unregisters.
tresult HostRunLoop::registerEventHandler (Owner owner, Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    if (handler == nullptr || fd < 0)
        return kInvalidArgument;

    // Duplicates are not checked: the same handler and descriptor registered twice are polled and
    // called twice.
    fdHandlers.push_back ({ owner, handler, fd });
    return kResultOk;
}

tresult HostRunLoop::unregisterEventHandler (Owner owner, Linux::IEventHandler* handler)
{
    const auto before = fdHandlers.size();
    fdHandlers.erase (std::remove_if (fdHandlers.begin(), fdHandlers.end(),
                                      [owner, handler] (const FdHandler& e) { return e.owner == owner && e.handler == handler; }),
                      fdHandlers.end());
    // Removes every entry for this owner and handler whatever its descriptor; kInvalidArgument
    // when none matched.
    return fdHandlers.size() != before ? kResultOk : kInvalidArgument;
}

tresult HostRunLoop::registerTimer (Owner owner, Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    // A zero interval is rejected; such a timer would be due on every pass.
    if (handler == nullptr || milliseconds == 0)
        return kInvalidArgument;

    const auto interval = std::chrono::milliseconds (milliseconds);
    // First due one interval from now, not at once.
    timers.push_back ({ owner, handler, interval, Clock::now() + interval });
    return kResultOk;
}

tresult HostRunLoop::unregisterTimer (Owner owner, Linux::ITimerHandler* handler)
{
    const auto before = timers.size();
    timers.erase (std::remove_if (timers.begin(), timers.end(),
                                  [owner, handler] (const TimerEntry& e) { return e.owner == owner && e.handler == handler; }),
                  timers.end());
    return timers.size() != before ? kResultOk : kInvalidArgument;
}

void HostRunLoop::unregisterAll (Owner owner)
{
    fdHandlers.erase (std::remove_if (fdHandlers.begin(), fdHandlers.end(), [owner] (const FdHandler& e) { return e.owner == owner; }),
                      fdHandlers.end());
    timers.erase (std::remove_if (timers.begin(), timers.end(), [owner] (const TimerEntry& e) { return e.owner == owner; }),
                  timers.end());
}

void HostRunLoop::runOnce (std::chrono::milliseconds timeout)
{
    // Example: a 100 ms timeout with a timer due in 30 ms waits only 30 ms; an overdue timer
    // clamps to 0, so poll returns at once.
    for (const auto& timer : timers)
        timeout = std::min (timeout, std::chrono::duration_cast<std::chrono::milliseconds> (
                                         std::max (Clock::duration::zero(), timer.due - Clock::now())));

    callReadyDescriptors (timeout);
    callDueTimers();
}

void HostRunLoop::runFor (std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;

    for (auto now = Clock::now(); now < end; now = Clock::now())
        runOnce (std::min (std::chrono::milliseconds (10),
                           std::chrono::duration_cast<std::chrono::milliseconds> (end - now)));
}

void HostRunLoop::callReadyDescriptors (std::chrono::milliseconds timeout)
{
    if (fdHandlers.empty())
    {
        ::poll (nullptr, 0, static_cast<int> (timeout.count()));
        return;
    }

    std::vector<pollfd> polled;
    for (const auto& entry : fdHandlers)
        polled.push_back ({ entry.fd, POLLIN, 0 });

    // When nothing is ready or poll fails, no handler runs, but due timers still fire afterwards.
    if (::poll (polled.data(), polled.size(), static_cast<int> (timeout.count())) <= 0)
        return;

    // Handlers may register or unregister while they run: work on a copy and skip the gone.
    const auto snapshot = fdHandlers;

    // polled and snapshot share indices, since both come from fdHandlers before any handler ran.
    for (std::size_t i = 0; i < snapshot.size(); ++i)
    {
        if ((polled[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0 || ! stillRegistered (snapshot[i]))
            continue;

        ++fdCallbacks;
        snapshot[i].handler->onFDIsSet (snapshot[i].fd);
    }
}

void HostRunLoop::callDueTimers()
{
    const auto now = Clock::now();
    std::vector<Linux::ITimerHandler*> due;

    for (auto& timer : timers)
        if (timer.due <= now)
        {
            due.push_back (timer.handler);
            // Reschedules from now rather than from the old deadline, so a late pass fires each
            // timer once instead of catching up.
            timer.due = now + timer.interval;
        }

    for (auto* handler : due)
        if (std::any_of (timers.begin(), timers.end(), [handler] (const TimerEntry& e) { return e.handler == handler; }))
            handler->onTimer();
}

bool HostRunLoop::stillRegistered (const FdHandler& entry) const
{
    // Owner, handler and descriptor must all match, so the same handler on another descriptor does
    // not count.
    return std::any_of (fdHandlers.begin(), fdHandlers.end(), [&entry] (const FdHandler& e)
                        { return e.owner == entry.owner && e.handler == entry.handler && e.fd == entry.fd; });
}

} // namespace vst3host
