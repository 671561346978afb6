/*
 * Both address checks share one routine, hostAfterScheme. It cuts off the scheme, isolates the
 * host, and applies a stricter character set to the host than to the rest.
 */
#include "WebAddressRules.h"

namespace webaddress
{
    namespace
    {
        bool isAsciiAlphanumeric (juce::juce_wchar c)
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        }

        bool isHostCharacter (juce::juce_wchar c)
        {
            return isAsciiAlphanumeric (c) || c == '.' || c == '-' || c == ':';
        }

        bool isRestCharacter (juce::juce_wchar c)
        {
            return isAsciiAlphanumeric (c) || juce::String ("-._~:/?#@&=+%,").containsChar (c);
        }

        // The host (with port) after the scheme, when the whole address is made of
        // allowed characters; empty otherwise.
        juce::String hostAfterScheme (const juce::String& address, const juce::String& scheme)
        {
            if (address.length() > maxLength || ! address.startsWith (scheme))
                return {};

            const auto rest = address.substring (scheme.length());
            const auto hostEnd = rest.indexOfAnyOf ("/?#");
            const auto host = hostEnd < 0 ? rest : rest.substring (0, hostEnd);

            for (auto c : host)
                if (! isHostCharacter (c))
                    return {};

            for (auto c : rest)
                if (! isRestCharacter (c))
                    return {};

            // An empty host, one that is only a port, or one starting with "-" gives empty text,
            // which callers treat as refusal.
            return host.startsWithChar (':') || host.startsWithChar ('-') ? juce::String() : host;
        }
    }

    bool isSafeHttpsAddress (const juce::String& address)
    {
        return hostAfterScheme (address, "https://").isNotEmpty();
    }

    bool isLoopbackHttpAddress (const juce::String& address)
    {
        const auto host = hostAfterScheme (address, "http://").upToFirstOccurrenceOf (":", false, false);
        return host == "127.0.0.1" || host == "localhost";
    }
}
