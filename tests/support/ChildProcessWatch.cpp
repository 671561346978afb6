#include "ChildProcessWatch.h"

#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace childprocesses
{
    namespace
    {
        struct ProcessStat
        {
            juce::String name, state;
            int parent = 0;
        };

        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        ProcessStat readStat (const juce::File& processFolder)
        {
            const auto stat = processFolder.getChildFile ("stat").loadFileAsString();
            // Fields are taken after the last ')'. For "12 (a (b)) Z 7 ...", fields[0] is "Z",
            // fields[1] is "7" and the name is "a (b)".
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", {});
            return { stat.fromFirstOccurrenceOf ("(", false, false).upToLastOccurrenceOf (")", false, false),
                     fields[0], fields[1].getIntValue() };
        }
    }

    juce::StringArray zombieChildren()
    {
        juce::StringArray names;
        const auto self = (int) ::getpid();

        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            // Only folders with all-digit names are processes.
            if (! entry.getFileName().containsOnly ("0123456789"))
                continue;

            const auto stat = readStat (entry);
            if (stat.state == "Z" && stat.parent == self)
                names.add (stat.name);
        }

        return names;
    }

    juce::StringArray zombiesLeftByLaunching (const juce::String& programName)
    {
        // A forked copy that never ran the program still carries this process's own name.
        const auto ownName = readStat (juce::File ("/proc/self")).name;
        juce::StringArray left;

        for (const auto& name : zombieChildren())
            if (name == programName || name == ownName)
                left.add (name);

        return left;
    }

    StandInProgram::StandInProgram (const juce::String& programName)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("kestrune-stand-in-" + juce::Uuid().toString())),
          previousPath (juce::SystemStats::getEnvironmentVariable ("PATH", {}))
    {
        folder.getChildFile ("runs").createDirectory();

        // Every argument on a line of its own, in a file of its own per run (runs may overlap);
        // the file gets its final name only when complete.
        const auto runs = folder.getChildFile ("runs").getFullPathName();
        const auto script = folder.getChildFile (programName);
        // mktemp creates a hidden ".run.XXXXXX" that the "run*" pattern cannot match. ${f##*.run}
        // leaves ".XXXXXX", so mv renames ".run.ab12CD" to "run.ab12CD" within the same folder,
        // and the record appears complete in one step.
        script.replaceWithText ("#!/bin/sh\n"
                                "f=$(mktemp '" + runs + "/.run.XXXXXX')\n"
                                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$f\"\n"
                                "mv \"$f\" \"$(dirname \"$f\")/run${f##*.run}\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);

        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    StandInProgram::~StandInProgram()
    {
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        // PATH is restored first, so nothing is launched from the folder while it is being
        // removed.
        folder.deleteRecursively();
    }

    juce::StringArray StandInProgram::runs() const
    {
        juce::StringArray result;

        for (const auto& run : folder.getChildFile ("runs").findChildFiles (juce::File::findFiles, false, "run*"))
        {
            juce::StringArray arguments;
            arguments.addLines (run.loadFileAsString());
            // Drops the empty last line, and any empty argument as well.
            arguments.removeEmptyStrings (false);
            result.add (arguments.joinIntoString ("|"));
        }

        // Sorted case-sensitively, so the result does not depend on directory order or on which
        // run finished first.
        result.sort (false);
        return result;
    }

    bool StandInProgram::waitForRuns (int count, std::chrono::milliseconds limit) const
    {
        const auto end = std::chrono::steady_clock::now() + limit;

        // Polls every 10 ms by reading the folder again; reaching more runs than `count` also
        // succeeds.
        while (runs().size() < count)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;

            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }

        return true;
    }
}
