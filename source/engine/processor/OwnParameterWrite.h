#pragma once

#include "engine/processor/KestruneProcessor.h"

// Marks the processor's own offset and "instOffset" writes on the calling thread, so the
// parameter listener ignores them while host automation arriving on other threads at the
// same time still counts.
class OwnParameterWrite
{
public:
    explicit OwnParameterWrite (KestruneProcessor& p) : processor (p)
    {
        // Writer first, flag second: a listener that sees the flag also sees who writes.
        processor.ownParameterWriter.store (juce::Thread::getCurrentThreadId());
        processor.restoringParameters.store (true);
    }

    ~OwnParameterWrite()
    {
        processor.restoringParameters.store (false);
        processor.ownParameterWriter.store (nullptr);
    }

private:
    KestruneProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (OwnParameterWrite)
};
