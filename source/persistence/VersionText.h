#pragma once

#include <juce_core/juce_core.h>

// Version texts such as "1.2.0" come from a server and from the settings file, so
// both are read defensively: a capped length and numbers that cannot overflow.
namespace versiontext
{
    // The version of this build.
    inline constexpr const char* currentVersion = "1.0.0";

    // Longest version text that is compared or stored.
    inline constexpr int maxLength = 64;

    // 1 to maxLength characters, each a letter, a digit, ".", "+" or "-": all a version
    // needs, and nothing that could be read as markup.
    bool isVersionText (const juce::String& text);

    // A part's number as C's atoi reads it (leading blanks, optional sign, digits;
    // no digits gives 0), but saturating at the int range instead of overflowing.
    int readPartNumber (const juce::String& part);

    // True when candidate names a later version than current: parts split at "."
    // compared as numbers, missing parts counting 0. An empty candidate is never
    // newer; any candidate is newer than an empty current. Only the first
    // maxLength characters of each text take part.
    bool isNewerVersion (const juce::String& candidate, const juce::String& current);
}
