#pragma once

#include <juce_core/juce_core.h>

// A number as an integer when it lies within 0.05 of one, else with one decimal
// (display ranges and meter texts).
juce::String formatShortNumber (float value);
