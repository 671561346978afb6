#pragma once

#include "RequestCancelSwitch.h"

#include <juce_core/juce_core.h>

// How one GET of the version document goes out and what comes back.
struct VersionFetchSettings
{
    juce::String address;
    int connectTimeoutMs = 5000;
    int overallDeadlineMs = 15000; // a trickling server cannot hold the thread longer
    size_t maxBodyBytes = 64 * 1024;
};

struct VersionFetchResult
{
    enum class Kind
    {
        connectFailed, // refused, timed out, broken off or past the deadline
        cancelled,
        tooLarge,
        received
    };

    Kind kind = Kind::connectFailed;
    int status = 0;
    juce::MemoryBlock body;
};

// Runs the request on the calling thread: no redirects, the body read in small
// chunks up to maxBodyBytes, the cancel switch checked before connecting, after
// connecting and between reads.
VersionFetchResult fetchVersionDocument (const VersionFetchSettings& settings, RequestCancelSwitch& cancelSwitch);
