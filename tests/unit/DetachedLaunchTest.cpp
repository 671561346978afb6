// Web pages are opened by a real program started from the host process. These tests start
// real processes: a harmless stand-in "xdg-open", first on PATH, records its arguments.

#include "persistence/DetachedLaunch.h"
#include "persistence/ReleasePageOpener.h"
#include "support/ChildProcessWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using childprocesses::StandInProgram;

namespace
{
    // Long enough for an unreaped child to have ended and shown up as one.
    void letChildrenEnd() { std::this_thread::sleep_for (std::chrono::milliseconds (300)); }
}

TEST (DetachedLaunch, TheProgramGetsItsArgumentsAsGivenAndLeavesNoFinishedChild)
{
    const StandInProgram standIn ("xdg-open");

    struct Row
    {
        const char* what;
        juce::StringArray arguments;
        bool started;
        const char* recorded; // the arguments as the program saw them, joined with "|"; nullptr: no run
    };

    const Row rows[] = {
        { "an address", { "xdg-open", "https://example.com/r/1.2.0?from=1.0.0&x=%20#notes" }, true,
          "https://example.com/r/1.2.0?from=1.0.0&x=%20#notes" },
        { "shell syntax stays text", { "xdg-open", "a b; touch /nonexistent/x $(id) `id` \"q\" 'q' > y &" }, true,
          "a b; touch /nonexistent/x $(id) `id` \"q\" 'q' > y &" },
        { "an option-like argument stays one argument", { "xdg-open", "--help me" }, true, "--help me" },
        { "a program that does not exist", { "kestrune-no-such-program", "https://example.com/" }, false, nullptr },
        { "no program", {}, false, nullptr },
    };

    juce::StringArray expectedRuns;

    for (const auto& row : rows)
    {
        EXPECT_EQ (launchDetached (row.arguments), row.started) << row.what;
        if (row.recorded != nullptr)
            expectedRuns.add (row.recorded);
    }

    ASSERT_TRUE (standIn.waitForRuns (expectedRuns.size()));
    letChildrenEnd();

    expectedRuns.sort (false);
    EXPECT_EQ (standIn.runs().joinIntoString ("\n"), expectedRuns.joinIntoString ("\n"));
    EXPECT_EQ (childprocesses::zombiesLeftByLaunching ("xdg-open").joinIntoString (","), juce::String());
}

// The opener the editor uses unless a test puts its own in.
TEST (DetachedLaunch, ReleasePagesOpenedWithTheDesktopOpenerLeaveNoFinishedChild)
{
    const StandInProgram standIn ("xdg-open");
    const juce::String address = "https://example.com/releases/1.2.0";

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (openReleasePage (address));

    ASSERT_TRUE (standIn.waitForRuns (3));
    letChildrenEnd();

    EXPECT_EQ (standIn.runs().joinIntoString ("\n"), juce::StringArray (address, address, address).joinIntoString ("\n"));
    EXPECT_EQ (childprocesses::zombiesLeftByLaunching ("xdg-open").joinIntoString (","), juce::String());
}
