/*
 * Builds the display strings the editor needs, plus one text measure for the layout. It covers
 * measurement mode names, notices in English or Japanese chosen by a language code, signed
 * one-decimal numbers with or without a dB unit, shortened names and the placeholder for a missing
 * value. The helpers share no state; the only stored value is the cached placeholder string.
 */
#include "editor/EditorTexts.h"

#include "ui/Fonts.h"

namespace
{
// Source text is UTF-8.
juce::String utf8Text (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); }
} // namespace

juce::String measurementModeName (int mode)
{
    switch (mode)
    {
        // Modes map as 0 LUFS, 1 K-RMS and 2 Custom RMS, the same numbering the meters use when
        // they pick RMS fields.
        case 2:  return "Custom RMS";
        case 1:  return "K-RMS";
        default: return "LUFS";
    }
}

juce::String lockedWhileMeasuringText (int language)
{
    // Only language 1 selects the Japanese text; every other value, including out-of-range ones,
    // gives English.
    return language == 1 ? utf8Text ("測定中は測定モードとRMS時間を変更できません")
                         : juce::String ("The measurement mode and RMS Time cannot be changed while measuring");
}

juce::String displayRangeTooltip (int language)
{
    return language == 1 ? utf8Text ("表示するLUFS範囲を変更")
                         : juce::String ("Change the displayed LUFS range");
}

juce::String remeasureText (int language, int mode)
{
    if (language == 1)
        return measurementModeName (mode)
               + utf8Text (" での再測定が必要です");

    return "Re-measure for " + measurementModeName (mode);
}

juce::String elideName (const juce::String& name)
{
    // juce::String counts code points.
    return name.length() > 6 ? name.substring (0, 5) + "..." : name;
}

juce::String formatSignedNumber (float value)
{
    // The sign test runs on the unrounded value, so 0.0 reads "+0.0" and 1.53 reads "+1.5".
    return (value >= 0.0f ? "+" : "") + juce::String (value, 1);
}

juce::String formatGainDb (float gainDb)
{
    return formatSignedNumber (gainDb) + " dB";
}

int textBaselineOffset (float big, float small)
{
    const auto descent = [] (float height)
    {
        const auto font = makeMonoFont (height, juce::Font::bold);
        return font.getHeight() - font.getAscent();
    };

    return juce::roundToInt (descent (big) - descent (small));
}

const juce::String& noValueText()
{
    // The function-local static is built on the first call, and every later call returns that same
    // object.
    static const juce::String text = utf8Text ("—");
    return text;
}
