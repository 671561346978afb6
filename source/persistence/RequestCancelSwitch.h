#pragma once

#include <juce_core/juce_core.h>

// The hand-over between the update thread, which runs one web request, and the
// thread that destroys the checker and must end that request at once. Both the
// request being published and the cancel request happen under one lock, so a
// request is either cancelled or never started.
class RequestCancelSwitch
{
public:
    // Update thread: makes the stream cancellable; false (and nothing published)
    // when cancel() came first.
    bool publish (juce::WebInputStream& stream);

    // Update thread: the stream is about to go away.
    void retract();

    // Any thread.
    bool isCancelled() const;

    // Any thread: marks the switch and cancels the published stream, if any.
    void cancel();

private:
    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;
    bool cancelled = false;
};
