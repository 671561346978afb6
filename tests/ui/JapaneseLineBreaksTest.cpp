// Where Japanese text gets its line breaks: between characters, at spaces, never before closing
// punctuation or small kana, never after an opening bracket, Latin words whole.

#include "ui/Fonts.h"
#include "ui/JapaneseLineBreaks.h"

#include <gtest/gtest.h>

namespace
{
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

TEST (JapaneseLineBreaks, BreakWhereTheLineIsFullAndNeverAtForbiddenPlaces)
{
    const auto font = makeJapaneseFont (14.0f);
    const auto em = font.getStringWidthFloat (utf8 ("あ")); // Japanese characters are all this wide
    ASSERT_GT (em, 0.0f);

    struct Case { const char* text; float width; const char* expected; };
    const Case cases[] {
        { "あいう。えお", 3.5f * em, "あい\nう。え\nお" },             // "。" does not start a line
        { "あい（うえ）お", 3.5f * em, "あい\n（う\nえ）お" },         // "（" does not end one, "）" does not start one
        { "ちょっと", 1.5f * em, "ちょっ\nと" },                       // small kana stay with their syllable
        { "あい\nうえ", 20.0f * em, "あい\nうえ" },                   // a break in the text stays, nothing added
        { "あいうえお", 20.0f * em, "あいうえお" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (insertJapaneseLineBreaks (utf8 (c.text), font, c.width), utf8 (c.expected)) << c.text;
}

TEST (JapaneseLineBreaks, LatinWordsStayWholeAndABreakingSpaceIsDropped)
{
    const auto font = makeJapaneseFont (14.0f);

    struct Case { const char* text; const char* fitting; const char* expected; };
    const Case cases[] {
        { "ab Gainです", "ab Gain", "ab Gain\nです" },
        { "あいう Gain", "あいう", "あいう\nGain" },
        { "値(400)", "値(4", "値\n(400)" },                          // "(" goes with the word after it
    };

    for (const auto& c : cases)
    {
        const auto width = font.getStringWidthFloat (utf8 (c.fitting)) + 2.0f;
        EXPECT_EQ (insertJapaneseLineBreaks (utf8 (c.text), font, width), utf8 (c.expected)) << c.text;
    }
}
} // namespace
