/*
 * Every member takes the same lock. So cancel() either finds the published stream and cancels it,
 * or sets the flag that makes a later publish() refuse.
 */
#include "RequestCancelSwitch.h"

bool RequestCancelSwitch::publish (juce::WebInputStream& stream)
{
    const juce::ScopedLock sl (streamLock);

    if (cancelled)
        return false;

    activeStream = &stream;
    return true;
}

void RequestCancelSwitch::retract()
{
    const juce::ScopedLock sl (streamLock);
    activeStream = nullptr;
}

bool RequestCancelSwitch::isCancelled() const
{
    const juce::ScopedLock sl (streamLock);
    return cancelled;
}

void RequestCancelSwitch::cancel()
{
    const juce::ScopedLock sl (streamLock);
    cancelled = true;

    if (activeStream != nullptr)
        activeStream->cancel();
}
