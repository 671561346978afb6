/*
 * Turns a float into short display text, dropping the decimal near whole numbers.
 */
#include "ui/NumberText.h"

#include <cmath>

juce::String formatShortNumber (float value)
{
    if (! std::isfinite (value))
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")); // no such value: "—"

    const auto nearest = std::round (value);

    // For example, 2.96 gives 3 and 2.93 gives 2.9.
    if (std::abs (value - nearest) < 0.05f)
        return juce::String (static_cast<long long> (nearest));

    return juce::String (value, 1);
}
