/*
 * Checks the editor's display texts and number formats against exact strings, and the pixel offset
 * that puts a small mono label on the baseline of a bigger one. The first test is a table: each
 * case pairs a label and a lambda that makes the text with the text it must equal, and one loop
 * compares them, printing the label on failure. The baseline test does not use fixed pixel
 * numbers. It derives the expected offset from the metrics of the loaded bold mono face.
 */
#include "editor/EditorTexts.h"
#include "ui/Fonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Reads the literal's bytes as UTF-8 so the non-ASCII expected texts compare code point for code
// point.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

struct TextCase
{
    const char* what;
    // The text is made inside the loop rather than when the table is built, so each call is judged
    // under its own label.
    std::function<juce::String()> make;
    juce::String expected;
};

TEST (EditorTexts, DisplayTextsPerStateAndLanguage)
{
    // Out-of-range mode indices (-1, 5) fall back to the name of mode 0, and an unknown language
    // (7) falls back to English. elideName counts code points: 7 are cut to 5 plus "...", while 6
    // are kept. The two small-gain expectations are built with the same one-decimal juce::String
    // conversion, so they hold however JUCE rounds those values. A positive value gains a "+".
    const TextCase cases[] {
        { "mode 0", [] { return measurementModeName (0); }, "LUFS" },
        { "mode 1", [] { return measurementModeName (1); }, "K-RMS" },
        { "mode 2", [] { return measurementModeName (2); }, "Custom RMS" },
        { "mode -1", [] { return measurementModeName (-1); }, "LUFS" },
        { "mode 5", [] { return measurementModeName (5); }, "LUFS" },
        { "locked, English", [] { return lockedWhileMeasuringText (0); }, "The measurement mode and RMS Time cannot be changed while measuring" },
        { "locked, Japanese", [] { return lockedWhileMeasuringText (1); }, utf8 ("測定中は測定モードとRMS時間を変更できません") },
        { "locked, unknown language", [] { return lockedWhileMeasuringText (7); }, "The measurement mode and RMS Time cannot be changed while measuring" },
        { "range tooltip, English", [] { return displayRangeTooltip (0); }, "Change the displayed LUFS range" },
        { "range tooltip, Japanese", [] { return displayRangeTooltip (1); }, utf8 ("表示するLUFS範囲を変更") },
        { "re-measure, English", [] { return remeasureText (0, 1); }, "Re-measure for K-RMS" },
        { "re-measure, Japanese, custom", [] { return remeasureText (1, 2); }, utf8 ("Custom RMS での再測定が必要です") },
        { "name of 7: elided", [] { return elideName ("Backing"); }, "Backi..." },
        { "name of 6: kept", [] { return elideName ("Lead 1"); }, "Lead 1" },
        { "empty name", [] { return elideName ({}); }, "" },
        { "Japanese name of 7 code points", [] { return elideName (utf8 ("リードボーカル")); }, utf8 ("リードボー...") },
        { "gain 0", [] { return formatGainDb (0.0f); }, "+0.0 dB" },
        { "gain -0.04", [] { return formatGainDb (-0.04f); }, juce::String (-0.04f, 1) + " dB" },
        { "gain 3.25", [] { return formatGainDb (3.25f); }, "+" + juce::String (3.25f, 1) + " dB" },
        { "gain -7.5", [] { return formatGainDb (-7.5f); }, "-7.5 dB" },
        { "signed number", [] { return formatSignedNumber (1.5f); }, "+1.5" },
        { "signed negative number", [] { return formatSignedNumber (-12.0f); }, "-12.0" },
        { "no value", [] { return noValueText(); }, utf8 ("—") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.make(), c.expected) << c.what;
}

// Rounding -0.04 to one decimal lands next to zero. The sign must still come only from the number,
// with no "+" put in front of it.
TEST (EditorTexts, NegativeGainCarriesOnlyItsOwnMinus)
{
    EXPECT_FALSE (formatGainDb (-0.04f).startsWith ("+"));
    EXPECT_FALSE (formatGainDb (-0.04f).startsWith ("+-"));
}

// The offset is the difference of the loaded face's descents, so unit labels sit on the
// baseline of the big values whatever the face's metrics.
TEST (EditorTexts, BaselineOffsetFollowsTheLoadedMonospacedFace)
{
    // The descent is the height below the baseline: for example, a face of height 39 with ascent
    // 31 has descent 8.
    const auto descent = [] (float height)
    {
        const auto font = makeMonoFont (height, juce::Font::bold);
        return font.getHeight() - font.getAscent();
    };

    // The offset must equal the rounded difference of the two descents for each pair of sizes,
    // including the close pair 16/14.
    for (auto [big, small] : { std::pair { 39.0f, 16.0f }, std::pair { 36.0f, 17.0f }, std::pair { 16.0f, 14.0f } })
        EXPECT_EQ (textBaselineOffset (big, small), juce::roundToInt (descent (big) - descent (small))) << big << "/" << small;

    EXPECT_GT (textBaselineOffset (39.0f, 16.0f), 0) << "the bigger face descends further";
    // Equal sizes have equal descents, so the offset is zero.
    EXPECT_EQ (textBaselineOffset (20.0f, 20.0f), 0);
}
} // namespace
