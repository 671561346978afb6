/*
 * Accepts a stored value only when its trimmed text has a plain decimal shape and parses to a
 * finite double. readStoredNumber and readStoredBool both place their fallbacks over that single
 * check.
 */
#include "StoredValueParsing.h"

#include <cmath>

namespace
{
    bool isDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    // Consumes a run of digits; returns how many there were.
    int skipDigits (juce::String::CharPointerType& p)
    {
        int count = 0;
        while (isDigit (*p)) { ++p; ++count; }
        return count;
    }

    bool isPlainDecimal (const juce::String& text)
    {
        auto p = text.getCharPointer();

        if (*p == '+' || *p == '-')
            ++p;

        auto digits = skipDigits (p);

        if (*p == '.')
        {
            ++p;
            digits += skipDigits (p);
        }

        // At least one digit is needed on either side of the point: ".5" and "5." pass, while a
        // lone "." or "-" fails.
        if (digits == 0)
            return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '+' || *p == '-')
                ++p;
            if (skipDigits (p) == 0)
                return false;
        }

        // An exponent needs its own digits ("1e" fails, "1e+3" passes), and any trailing character
        // rejects the whole text.
        return p.isEmpty();
    }
}

std::optional<double> parseStoredNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (! isPlainDecimal (trimmed))
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();

    // The shape check does not limit the exponent's size, so text that parses to a non-finite
    // double still counts as missing here.
    if (! std::isfinite (value))
        return std::nullopt;

    return value;
}

double readStoredNumber (const juce::String& text, double fallback)
{
    return parseStoredNumber (text).value_or (fallback);
}

bool readStoredBool (const juce::String& text, bool fallback)
{
    if (auto number = parseStoredNumber (text))
        return *number != 0.0;

    const auto trimmed = text.trim();

    if (trimmed.equalsIgnoreCase ("true"))  return true;
    if (trimmed.equalsIgnoreCase ("false")) return false;

    return fallback;
}
