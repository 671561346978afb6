#include "uisupport/MessagePump.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
    // Declared inside the framework's Linux messaging code; public linkage.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace uitest
{
    namespace
    {
        int dispatchWhilePending (int maxRounds)
        {
            int rounds = 0;

            while (rounds < maxRounds && juce::dispatchNextMessageOnSystemQueue (true))
                ++rounds;

            return rounds;
        }
    }

    int pumpMessages (int maxRounds)
    {
        auto rounds = dispatchWhilePending (maxRounds);

        // Events that an Xlib call has already read from the X connection wait in Xlib's own
        // queue and leave the socket empty, so no round above sees them: call every registered
        // callback once, as the loop does when a descriptor wakes it, then deliver what followed.
        for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);

        return rounds + dispatchWhilePending (maxRounds - rounds);
    }

    bool pumpUntil (const std::function<bool()>& done, int limitMs)
    {
        const auto start = juce::Time::getMillisecondCounter();

        for (;;)
        {
            pumpMessages();

            if (done())
                return true;

            if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) limitMs)
                return false;

            juce::Thread::sleep (2);
        }
    }
}
