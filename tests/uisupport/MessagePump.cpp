#include "uisupport/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // Declared inside the framework's Linux messaging code; public linkage.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace uitest
{
    int pumpMessages (int maxRounds)
    {
        int rounds = 0;

        while (rounds < maxRounds && juce::dispatchNextMessageOnSystemQueue (true))
            ++rounds;

        return rounds;
    }
}
