#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Strict reading of values kept as text in files the user may have edited:
// anything that is not a plain finite decimal number counts as missing, so the
// caller's default applies instead of whatever a lenient parse would make of it.

// A finite decimal number ("-12", "0.5", "1e3"); nothing for "nan", "inf", "", "abc", "1.5x".
std::optional<double> parseStoredNumber (const juce::String& text);

double readStoredNumber (const juce::String& text, double fallback);

// "1"/"0" (any finite number: non-zero is true) or "true"/"false" in any letter case.
bool readStoredBool (const juce::String& text, bool fallback);
