/*
 * Splits text into units that must not be broken inside, then fills lines greedily, measuring each
 * candidate line in the given font and starting a new line when the next unit would pass the
 * limit.
 */
#include "ui/JapaneseLineBreaks.h"

#include <vector>

namespace
{
bool isJapanese (juce::juce_wchar c) { return c >= 0x3000; }
// The ideographic space counts as a space, so lines may break at it.
bool isSpace (juce::juce_wchar c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool isLineEnd (juce::juce_wchar c) { return c == '\n' || c == '\r'; }

const juce::String& noLineStart()
{
    static const juce::String chars (juce::CharPointer_UTF8 (
        "、。，．・：；？！）」』】〉》〕］｝ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々,.:;?!)]}"));
    return chars;
}

const juce::String& noLineEnd()
{
    static const juce::String chars (juce::CharPointer_UTF8 ("（「『【〈《〔［｛([{"));
    return chars;
}

// Latin words stay whole; closing punctuation and small kana stay with what precedes them,
// opening brackets with what follows.
bool mayBreakBetween (juce::juce_wchar previous, juce::juce_wchar next)
{
    if (isSpace (previous) || isSpace (next) || isLineEnd (previous) || isLineEnd (next))
        return true;

    if (noLineStart().containsChar (next) || noLineEnd().containsChar (previous))
        return false;

    return isJapanese (previous) || isJapanese (next);
}

// The pieces a line may break between.
std::vector<juce::String> breakUnits (const juce::String& text)
{
    // Each character either starts a new unit, when a break is allowed before it, or joins the
    // last one: "AB" stays one unit, two Japanese characters make two.
    std::vector<juce::String> units;
    juce::juce_wchar previous = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (units.empty() || mayBreakBetween (previous, c))
            units.push_back (juce::String::charToString (c));
        else
            units.back() += juce::String::charToString (c);

        previous = c;
    }

    return units;
}
} // namespace

juce::String insertJapaneseLineBreaks (const juce::String& text, const juce::Font& font, float maxWidth)
{
    // A little room, so the layout's own per-word measuring never breaks a line again.
    const auto limit = maxWidth - 1.0f;
    juce::String result, line;

    for (const auto& unit : breakUnits (text))
    {
        // A line end flushes the current line as it is, trailing spaces included.
        if (isLineEnd (unit[0]))
        {
            result += line + unit;
            line.clear();
            continue;
        }

        const auto candidate = line + unit;

        // A line holding only spaces is never broken, so one unit wider than the limit is placed
        // whole instead of leaving an empty line.
        if (line.trim().isNotEmpty() && font.getStringWidthFloat (candidate.trimEnd()) > limit)
        {
            result += line.trimEnd() + "\n";
            // A space that would begin the new line is dropped.
            line = isSpace (unit[0]) ? juce::String() : unit;
        }
        else
        {
            line = candidate;
        }
    }

    return result + line;
}
