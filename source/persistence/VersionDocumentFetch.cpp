#include "VersionDocumentFetch.h"

namespace
{
    constexpr const char* requestHeaders = "User-Agent: Kestrune/1.0.0\r\nAccept: application/json";

    // Small reads return soon even from a slow server, so the deadline and the
    // cancel switch are looked at often.
    constexpr int readChunkBytes = 256;

    using Kind = VersionFetchResult::Kind;

    VersionFetchResult finished (Kind kind, int status = 0, juce::MemoryBlock body = {})
    {
        return { kind, status, std::move (body) };
    }

    // Reads until the body ends (received) or says why it was abandoned.
    Kind readBody (juce::WebInputStream& stream, const VersionFetchSettings& settings,
                   RequestCancelSwitch& cancelSwitch, juce::MemoryBlock& body)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + settings.overallDeadlineMs;
        char chunk[readChunkBytes];

        for (;;)
        {
            if (cancelSwitch.isCancelled())
                return Kind::cancelled;

            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return Kind::connectFailed;

            const auto got = stream.read (chunk, (int) sizeof (chunk));

            if (got <= 0)
                return stream.isError() ? Kind::connectFailed : Kind::received;

            if (body.getSize() + (size_t) got > settings.maxBodyBytes)
                return Kind::tooLarge;

            body.append (chunk, (size_t) got);
        }
    }
}

VersionFetchResult fetchVersionDocument (const VersionFetchSettings& settings, RequestCancelSwitch& cancelSwitch)
{
    juce::WebInputStream stream (juce::URL (settings.address), false);
    stream.withExtraHeaders (requestHeaders)
          .withConnectionTimeout (settings.connectTimeoutMs)
          .withNumRedirectsToFollow (0); // an https answer may never send us to plain http

    if (! cancelSwitch.publish (stream))
        return finished (Kind::cancelled);

    const auto result = [&]
    {
        const bool connected = stream.connect (nullptr);

        if (cancelSwitch.isCancelled())
            return finished (Kind::cancelled);

        // A refused or timed-out connection still "connects", with status 0.
        const auto status = connected ? stream.getStatusCode() : 0;

        if (status <= 0 || stream.isError())
            return finished (Kind::connectFailed);

        // A declared length over the cap is refused before any of the body is read.
        if (stream.getTotalLength() > (juce::int64) settings.maxBodyBytes)
            return finished (Kind::tooLarge, status);

        juce::MemoryBlock body;
        const auto kind = readBody (stream, settings, cancelSwitch, body);
        return finished (kind, status, std::move (body));
    }();

    cancelSwitch.retract();
    return result;
}
