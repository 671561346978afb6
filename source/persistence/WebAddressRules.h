#pragma once

#include <juce_core/juce_core.h>

// What addresses from outside must look like before this system uses them.
namespace webaddress
{
    inline constexpr int maxLength = 2048;

    // An https address of a safe form: scheme "https://", a host of letters,
    // digits, "." and "-" (with an optional ":port"), and only the characters
    // A-Z a-z 0-9 - . _ ~ : / ? # @ & = + % , in the rest; at most maxLength long.
    // Nothing in it can be read as a command-line option or shell syntax.
    bool isSafeHttpsAddress (const juce::String& address);

    // A plain http address whose host is the loopback interface (127.0.0.1 or
    // localhost), with the same character rules.
    bool isLoopbackHttpAddress (const juce::String& address);
}
