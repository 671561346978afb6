#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

// What a test needs to see real child processes: the children this process has left
// unreaped, and a harmless stand-in for a desktop program that records how it was run.
namespace childprocesses
{
    // Names of this process's children in state Z (ended, never waited for), read from /proc.
    juce::StringArray zombieChildren();

    // Those a launch of `programName` left: the program itself, or a forked copy of this
    // process that never became it. Other children (the framework's own display probes run
    // gsettings when a display is reachable) are not counted.
    juce::StringArray zombiesLeftByLaunching (const juce::String& programName);

    // An executable script named `programName` in a temporary folder that is put first on
    // PATH while this object lives. Each run records its arguments and ends at once.
    class StandInProgram
    {
    public:
        explicit StandInProgram (const juce::String& programName);
        ~StandInProgram();

        // One entry per finished run: its arguments joined with "|", sorted.
        juce::StringArray runs() const;

        // Waits until `count` runs are recorded; false when the time ran out first.
        bool waitForRuns (int count, std::chrono::milliseconds limit = std::chrono::seconds (10)) const;

    private:
        juce::File folder;
        juce::String previousPath;
    };
}
