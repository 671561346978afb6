#include "uisupport/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
    // Declared inside the framework's Linux messaging code; public linkage.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace uitest
{
    int pumpMessages (int maxMessages)
    {
        int dispatched = 0;

        while (dispatched < maxMessages && juce::dispatchNextMessageOnSystemQueue (true))
            ++dispatched;

        return dispatched;
    }
}
