#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Checks on text that arrives from outside (a web server's response body) before
// it is parsed, stored or shown.
namespace untrustedtext
{
    // The bytes as text when they are well-formed UTF-8 without NUL characters
    // (overlong forms, surrogates and code points above U+10FFFF are refused).
    std::optional<juce::String> decodeStrictUtf8 (const void* data, size_t numBytes);

    // Always valid text: ill-formed sequences become U+FFFD, control characters
    // (C0, DEL, C1) become spaces; at most maxCharacters code points are kept.
    juce::String cleanForDisplay (const void* data, size_t numBytes, int maxCharacters);

    // True when no object or array in this JSON text opens deeper than maxDepth
    // levels (brackets inside strings do not count). Lets a deep document be
    // refused before a recursive parser sees it.
    bool jsonNestingWithin (const juce::String& json, int maxDepth);

    // The text with "%", "<", ">" and "&" written as %25, %3C, %3E and %26: no XML
    // parser can take it for markup, the rest stays readable, and it can be undone.
    juce::String escapeMarkup (const juce::String& text);
}
