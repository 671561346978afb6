/*
 * Builds every font from a typeface pointer so no style is synthesised, maps the bold and
 * underline flags onto the choice of face and the underline attribute, and detects Japanese text
 * by code point.
 */
#include "ui/Fonts.h"

#include "ui/Typefaces.h"

namespace
{
    // Font (typeface) keeps the face; setBold/withStyle would drop it, so only underline is set.
    juce::Font fontOn (const juce::Typeface::Ptr& face, float height, bool underlined = false)
    {
        auto font = juce::Font (face).withHeight (height);
        font.setUnderline (underlined);
        return font;
    }

    bool isBold (int styleFlags)       { return (styleFlags & juce::Font::bold) != 0; }
    bool isUnderlined (int styleFlags) { return (styleFlags & juce::Font::underlined) != 0; }
}

juce::Font makeSansFont (float height, int styleFlags)
{
    // Bold selects the separate bold face; the italic flag is ignored.
    return fontOn (isBold (styleFlags) ? getSansBoldTypeface() : getSansTypeface(), height, isUnderlined (styleFlags));
}

juce::Font makeMonoFont (float height, int styleFlags)
{
    return fontOn (getMonoTypefaceForStyle (styleFlags), height, isUnderlined (styleFlags));
}

juce::Font makeWideSansFont (float height)     { return fontOn (getWideSansTypeface(), height); }
juce::Font makeJapaneseFont (float height)     { return fontOn (getJapaneseTypeface(), height); }
juce::Font makeJapaneseBoldFont (float height) { return fontOn (getJapaneseBoldTypeface(), height); }

bool containsJapaneseText (const juce::String& text)
{
    // Stops at the first character at or above 0x3000; an empty string gives false.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p >= 0x3000)
            return true;

    return false;
}

juce::Font makeFontForText (const juce::String& text, float height)
{
    // A height of 13 gives a 15-unit Japanese face for Japanese text, or a 13-unit sans face
    // otherwise.
    return containsJapaneseText (text) ? makeJapaneseFont (height + 2.0f) : makeSansFont (height);
}
