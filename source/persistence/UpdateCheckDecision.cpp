/*
 * Turns a snapshot of settings and thread state into one action. The order of the tests means
 * disabled checks override everything, and a running request overrides announcing a known update.
 */
#include "UpdateCheckDecision.h"

#include <cmath>

namespace
{
    constexpr juce::int64 dueAfterSeconds = 86399;

    juce::int64 lastSuccessSeconds (double stored, juce::int64 now)
    {
        if (! std::isfinite (stored) || stored > (double) now || stored < 0.0)
            return 0;

        return (juce::int64) std::floor (stored);
    }
}

UpdateCheckAction decideUpdateCheck (const UpdateCheckFacts& facts)
{
    if (! facts.checksEnabled)
        return UpdateCheckAction::nothing;

    if (facts.nowUnix - lastSuccessSeconds (facts.lastSuccessUnix, facts.nowUnix) > dueAfterSeconds)
        return facts.requestRunning ? UpdateCheckAction::nothing : UpdateCheckAction::startRequest;

    return facts.updateKnown ? UpdateCheckAction::announceKnownUpdate : UpdateCheckAction::nothing;
}
