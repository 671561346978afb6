/*
 * Checks three rules from tables of cases. The first decides whether an update check starts a
 * request, announces an update that is already known, or does nothing. The second decides whether
 * one version text is newer than another when compared part by part, and the third decides which
 * release addresses reach the launcher callback. No thread or network is involved; each row is one
 * input with its single expected answer.
 */
#include "persistence/ReleasePageOpener.h"
#include "persistence/UpdateCheckDecision.h"
#include "persistence/VersionText.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    // Fixed current Unix time in seconds, so every stored time in the decision table is measured
    // from one value.
    constexpr juce::int64 now = 1'800'000'000;
}

TEST (UpdateCheckDecision, DueEnabledRunningAndKnownUpdate)
{
    using A = UpdateCheckAction;
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* what;
        UpdateCheckFacts facts;
        UpdateCheckAction expected;
    };

    // Fields in order: checks enabled, now, last successful check, request running, update known.
    // A check is due from 86400 s on: 86399 s ago does nothing, while 86399.5 s ago rounds down to
    // a stored time 86400 s back and starts a request. Stored times in the future, huge stored
    // times and NaN start a request rather than put it off. A running request or disabled checks
    // give nothing, even with an update known.
    const Case cases[] = {
        { "never checked",                       { true, now, 0.0, false, false },              A::startRequest },
        { "last success 86400 s ago",            { true, now, now - 86400.0, false, false },    A::startRequest },
        { "last success 86399 s ago",            { true, now, now - 86399.0, false, false },    A::nothing },
        { "fractional stored time rounds down",  { true, now, now - 86399.5, false, false },    A::startRequest },
        { "recent, update known",                { true, now, now - 10.0, false, true },        A::announceKnownUpdate },
        { "due and a request already running",   { true, now, 0.0, true, true },                A::nothing },
        { "checks off, due",                     { false, now, 0.0, false, false },             A::nothing },
        { "checks off, update known",            { false, now, now - 10.0, false, true },       A::nothing },
        { "stored time in the future",           { true, now, now + 3600.0, false, false },     A::startRequest },
        { "stored time far in the future",       { true, now, 1e300, false, true },             A::startRequest },
        { "stored time not a number",            { true, now, nan, false, false },              A::startRequest },
    };

    for (const auto& c : cases)
        EXPECT_EQ (decideUpdateCheck (c.facts), c.expected) << c.what;
}

TEST (VersionText, ComparedPartByPartAsSaturatedNumbers)
{
    struct Case
    {
        juce::String candidate, current;
        bool newer;
    };

    // Forty-four parts in all, the last of them 1.
    const auto longTail = "1.0.0." + juce::String::repeatedString ("0.", 40) + "1"; // the 1 lies past the cap

    // Missing parts count as zero, so 1.0 equals 1.0.0. Each part is read like atoi, so -beta
    // reads as 0, blanks and a plus sign are skipped, and 1.-1 is below 1.0. Twenty nines saturate
    // to 2147483647 and so equal it, and a negative overflow saturates to -2147483648. Parts
    // compare as numbers, so 10 is above 9.
    const Case cases[] = {
        { "1.0.1", "1.0.0", true },
        { "1.0", "1.0.0", false },
        { "1.0.0.1", "1.0.0", true },
        { "2", "1.0.0", true },
        { "1.0.0-beta", "1.0.0", false },
        { "", "1.0.0", false },
        { "", "", false },
        { "0.1", "", true },
        { " 1. +1", "1.0.0", true },            // atoi: blanks and a sign
        { "1.-1", "1.0.0", false },
        { "99999999999999999999", "2147483647", false }, // saturates instead of overflowing
        { "99999999999999999999", "2147483646", true },
        { "1.0.-99999999999999999999", "1.0.-2147483648", false },
        { longTail, "1.0.0", false },
        { "1.10", "1.9", true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (versiontext::isNewerVersion (c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST (ReleasePage, OnlySafeHttpsAddressesReachTheOpenerAsOneArgument)
{
    struct Case
    {
        juce::String address;
        bool opened;
    };

    // Builds an address of exactly totalLength characters by padding the path with 'a', to probe
    // the 2048-character limit from both sides.
    const auto longPath = [] (int totalLength)
    {
        const juce::String start ("https://example.com/");
        return start + juce::String::repeatedString ("a", totalLength - start.length());
    };

    // Only lowercase https with a host is accepted. A host starting with a dash, credentials
    // before the host and a non-ASCII host are refused, as are addresses containing spaces, line
    // breaks, quotes, dollar signs or backticks. Percent escapes, a port, and characters such as @
    // , + ~ in the path pass.
    const Case cases[] = {
        { "https://example.com/releases/1.2.0?from=app&v=1#notes", true },
        { "https://example.com:8443/r%20x/a-b_c~d,e+f@g", true },
        { longPath (2048), true },
        { longPath (2049), false },
        { "http://example.com/releases", false },
        { "HTTPS://example.com/", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "https:///path", false },
        { "https://-oProxyCommand=x/", false },
        { "https://example.com/\"; rm -rf ~; \"", false },
        { "https://example.com/$(touch /tmp/x)", false },
        { "https://example.com/a b", false },
        { "https://example.com/a\nb", false },
        { "https://example.com/`id`", false },
        { "https://user@evil.example/", false },
        { juce::String::fromUTF8 ("https://例え.jp/"), false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        juce::StringArray launched;
        // The launcher records the arguments it was given and reports success, so each case checks
        // both the result and exactly what would have been started.
        const auto result = openReleasePage (c.address, [&] (const juce::StringArray& args) { launched = args; return true; });

        EXPECT_EQ (result, c.opened) << c.address;
        // An accepted address goes to xdg-open as one separate argument; a refused one never
        // reaches the launcher, so the recorded list stays empty.
        const auto expected = c.opened ? juce::StringArray ("xdg-open", c.address) : juce::StringArray();
        EXPECT_EQ (launched, expected) << c.address;
    }

    EXPECT_FALSE (openReleasePage ("https://example.com/", [] (const juce::StringArray&) { return false; }))
        << "an opener that did not start is reported";
}
