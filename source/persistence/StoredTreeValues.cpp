/*
 * Reads numbers from value-tree properties without letting non-finite or wrapped values through.
 * Doubles fall back when they are non-finite, floats and ints are clamped in a wider type before
 * narrowing, and 64-bit integers are parsed from text with saturation. readTreeFloat builds on
 * readTreeDouble, while readTreeInt and readTreeFlag build on readTreeInt64. exactDoubleText is
 * the writing side and produces text that reads back exactly.
 */
#include "StoredTreeValues.h"

#include <charconv>
#include <cmath>

namespace
{
    constexpr auto int64Max = std::numeric_limits<int64_t>::max();
    constexpr auto int64Min = std::numeric_limits<int64_t>::min();

    // The framework's integer reading of text (leading blanks, optional '-', digits,
    // anything else ends it), but saturating where the framework would wrap.
    int64_t parseLeadingInteger (const juce::String& text)
    {
        auto p = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *p == '-';

        if (negative)
            ++p;

        uint64_t magnitude = 0;
        const uint64_t limit = negative ? (uint64_t) int64Max + 1u : (uint64_t) int64Max;

        for (; *p >= '0' && *p <= '9'; ++p)
        {
            const auto digit = (uint64_t) (*p - '0');

            // Checks magnitude * 10 + digit <= limit without overflowing: with the positive limit
            // 9223372036854775807 and magnitude 922337203685477580, digit 7 still fits and digit 8
            // saturates.
            if (magnitude > (limit - digit) / 10u)
                return negative ? int64Min : int64Max;

            magnitude = magnitude * 10u + digit;
        }

        if (! negative)
            return (int64_t) magnitude;

        // The negative limit is one larger, so "-9223372036854775808" returns int64Min directly;
        // negating that magnitude as an int64 would overflow.
        return magnitude == (uint64_t) int64Max + 1u ? int64Min : -(int64_t) magnitude;
    }

    int64_t doubleToInt64 (double value, int64_t fallback)
    {
        if (! std::isfinite (value))
            return fallback;
        // 2^63 is the first double beyond int64's range, so values at or past it saturate before
        // the cast.
        if (value >= 9.2233720368547758e18)
            return int64Max;
        if (value <= -9.2233720368547758e18)
            return int64Min;
        return (int64_t) value;
    }

    int64_t varToInt64 (const juce::var& value, int64_t fallback)
    {
        if (value.isString())
            return parseLeadingInteger (value.toString());
        if (value.isDouble())
            return doubleToInt64 ((double) value, fallback);
        return (juce::int64) value;
    }
}

double readTreeDouble (const juce::ValueTree& tree, const juce::Identifier& key, double fallback)
{
    const auto* value = tree.getPropertyPointer (key);

    if (value == nullptr)
        return fallback;

    const auto number = (double) *value;
    return std::isfinite (number) ? number : fallback;
}

float readTreeFloat (const juce::ValueTree& tree, const juce::Identifier& key, float fallback,
                     float minValue, float maxValue)
{
    const auto number = readTreeDouble (tree, key, (double) fallback);
    // Clamped as a double before narrowing, so a stored 1e300 with the default limits becomes the
    // largest float instead of infinity.
    return (float) juce::jlimit ((double) minValue, (double) maxValue, number);
}

int64_t readTreeInt64 (const juce::ValueTree& tree, const juce::Identifier& key, int64_t fallback)
{
    const auto* value = tree.getPropertyPointer (key);
    return value != nullptr ? varToInt64 (*value, fallback) : fallback;
}

int readTreeInt (const juce::ValueTree& tree, const juce::Identifier& key, int fallback,
                 int minValue, int maxValue)
{
    const auto number = readTreeInt64 (tree, key, (int64_t) fallback);
    // In the same way, 5000000000 clamps to INT_MAX instead of wrapping when it is narrowed to
    // int.
    return (int) juce::jlimit ((int64_t) minValue, (int64_t) maxValue, number);
}

bool readTreeFlag (const juce::ValueTree& tree, const juce::Identifier& key, bool fallback)
{
    return readTreeInt64 (tree, key, fallback ? 1 : 0) != 0;
}

juce::String exactDoubleText (double value)
{
    char text[32];
    const auto result = std::to_chars (std::begin (text), std::end (text), value);
    return juce::String (text, (size_t) (result.ptr - text));
}
