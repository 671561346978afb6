#pragma once

#include <juce_core/juce_core.h>

// Whether opening an editor should start a request, only announce an update
// that is already known, or do nothing.
enum class UpdateCheckAction
{
    nothing,
    startRequest,
    announceKnownUpdate
};

struct UpdateCheckFacts
{
    bool checksEnabled = true;
    juce::int64 nowUnix = 0;       // whole seconds since 1970
    double lastSuccessUnix = 0.0;  // as stored; absent is 0
    bool requestRunning = false;
    bool updateKnown = false;      // a stored version newer than this build
};

// A success more than 86399 s ago (or never) makes a request due; a stored time
// in the future, or one that is not a number, counts as never, so a clock set
// back cannot stop checks for good. Only successes are stored, so after a
// failure every call is due again.
UpdateCheckAction decideUpdateCheck (const UpdateCheckFacts& facts);
