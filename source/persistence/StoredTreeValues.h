#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <limits>

// Numbers in stored trees.
//
// Reading: Properties that came through XML are
// text; a present value whose text is not a number reads as 0 (then clamps),
// a missing one takes the fallback. Text such as "nan" or "inf" never yields a
// non-finite value: it takes the fallback too, and integers saturate instead of
// wrapping, so damaged text cannot smuggle an unusable value past the clamps.

double readTreeDouble (const juce::ValueTree& tree, const juce::Identifier& key, double fallback);

float readTreeFloat (const juce::ValueTree& tree, const juce::Identifier& key, float fallback,
                     float minValue = std::numeric_limits<float>::lowest(),
                     float maxValue = std::numeric_limits<float>::max());

int64_t readTreeInt64 (const juce::ValueTree& tree, const juce::Identifier& key, int64_t fallback);

int readTreeInt (const juce::ValueTree& tree, const juce::Identifier& key, int fallback,
                 int minValue = std::numeric_limits<int>::min(),
                 int maxValue = std::numeric_limits<int>::max());

// Only numbers count: non-zero is true; the text "true" reads as false.
bool readTreeFlag (const juce::ValueTree& tree, const juce::Identifier& key, bool fallback);

// Writing: the shortest decimal text that reads back as exactly the same double.
// The framework's own text for a double var keeps about 16 digits, which can move
// a value by one step; settings compared exactly must survive a save and reload.
juce::String exactDoubleText (double value);
