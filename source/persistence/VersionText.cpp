/*
 * Validates version texts and compares them by splitting them at dots and reading each part as a
 * saturating integer.
 */
#include "VersionText.h"

#include <algorithm>
#include <limits>

namespace versiontext
{
    bool isVersionText (const juce::String& text)
    {
        return text.isNotEmpty() && text.length() <= maxLength
            && text.containsOnly ("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz.+-");
    }

    int readPartNumber (const juce::String& part)
    {
        auto p = part.getCharPointer();

        while (p.isWhitespace())
            ++p;

        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
        juce::int64 value = 0;

        // value never exceeds INT_MAX + 1, so "99999999999" stops at that limit. A positive result
        // is then clamped to INT_MAX, and a negative one becomes exactly INT_MIN.
        for (; p.isDigit(); ++p)
            value = std::min (limit, value * 10 + (*p - '0'));

        if (negative)
            return (int) -value;

        return (int) std::min (value, (juce::int64) std::numeric_limits<int>::max());
    }

    bool isNewerVersion (const juce::String& candidate, const juce::String& current)
    {
        const auto a = juce::StringArray::fromTokens (candidate.substring (0, maxLength), ".", {});
        const auto b = juce::StringArray::fromTokens (current.substring (0, maxLength), ".", {});

        if (candidate.isEmpty())
            return false;

        if (current.isEmpty())
            return true;

        // Example: "1.10" against "1.9" compares 1 with 1, then 10 with 9, so it is newer. "1.0"
        // against "1.0.0" pads the missing part with 0 and is not newer. A part such as "0-beta"
        // reads as 0.
        for (int i = 0; i < std::max (a.size(), b.size()); ++i)
        {
            const auto x = i < a.size() ? readPartNumber (a[i]) : 0;
            const auto y = i < b.size() ? readPartNumber (b[i]) : 0;

            if (x != y)
                return x > y;
        }

        return false;
    }
}
