#pragma once

#include <juce_core/juce_core.h>

// Starts a program so that it never becomes a finished child of this process. The
// framework's ChildProcess never waits for its child, so every page opened that way
// stayed in the host as a defunct process until the host quit.
//
// Here a short-lived middle process starts the program and ends at once; it is waited
// for here (it only forks, so the wait is brief), and the program, now nobody's child
// in this process, is adopted and reaped by the system. No shell is involved: the
// arguments reach the program exactly as given, the first naming it (looked up on
// PATH). Its standard input and output are /dev/null.
//
// True when the program was found and executed. Linux and BSD only (false elsewhere).
bool launchDetached (const juce::StringArray& arguments);
