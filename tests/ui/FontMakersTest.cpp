/*
 * Tests the font makers and text helpers. Each maker must return its embedded face at the
 * requested height. Style flags map onto the faces that exist: bold picks the bold face, underline
 * is kept, and italic is dropped. makeFontForText switches to the Japanese face for text that
 * containsJapaneseText detects. formatShortNumber drops the decimal near whole numbers and shows a
 * dash for non-finite values. The last test checks that the UI's fixed texts have glyphs in the
 * faces that draw them, after first proving the glyph check detects known gaps. Faces are compared
 * by pointer, since each getter hands out one shared face.
 */
#include "ui/Fonts.h"
#include "ui/NumberText.h"
#include "ui/Typefaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Each case holds a font that is already made, next to the face, height and underline flag it
    // must have.
    struct MakerCase
    {
        const char* what;
        juce::Font font;
        juce::Typeface::Ptr face;
        float height;
        bool underlined;
    };

    TEST (FontMakers, EachMakerSetsItsFaceAndHeight)
    {
        // Style 5 is bold (1) plus underlined (4) in juce::Font's flags. Italic alone yields the
        // upright regular face. For the text case marked as kanji mixed with Latin, the font
        // switches to the Japanese face and its height changes from the 12 requested to 14.
        const MakerCase cases[] {
            { "sans plain", makeSansFont (13.0f), getSansTypeface(), 13.0f, false },
            { "sans bold", makeSansFont (13.0f, juce::Font::bold), getSansBoldTypeface(), 13.0f, false },
            { "sans italic only: upright regular", makeSansFont (13.0f, juce::Font::italic), getSansTypeface(), 13.0f, false },
            { "sans bold + underline (5)", makeSansFont (13.0f, 5), getSansBoldTypeface(), 13.0f, true },
            { "mono plain", makeMonoFont (15.0f), getMonoTypeface(), 15.0f, false },
            { "mono bold + underline", makeMonoFont (15.0f, 5), getMonoBoldTypeface(), 15.0f, true },
            { "wide sans", makeWideSansFont (12.0f), getWideSansTypeface(), 12.0f, false },
            { "Japanese", makeJapaneseFont (14.0f), getJapaneseTypeface(), 14.0f, false },
            { "Japanese bold", makeJapaneseBoldFont (15.0f), getJapaneseBoldTypeface(), 15.0f, false },
            { "text: empty", makeFontForText ({}, 12.0f), getSansTypeface(), 12.0f, false },
            { "text: LUFS", makeFontForText ("LUFS", 12.0f), getSansTypeface(), 12.0f, false },
            { "text: kanji mixed with Latin", makeFontForText (utf8 ("INST \xe5\xad\xa6\xe7\xbf\x92"), 12.0f), getJapaneseTypeface(), 14.0f, false },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // Stops the case if a face failed to load, so the identity check cannot pass by
            // comparing null with null.
            ASSERT_NE (c.face, nullptr);
            EXPECT_EQ (c.font.getTypefacePtr().get(), c.face.get());
            EXPECT_FLOAT_EQ (c.font.getHeight(), c.height);
            EXPECT_EQ (c.font.isUnderlined(), c.underlined);
            // No maker returns an italic font, whatever style was asked for.
            EXPECT_FALSE (c.font.isItalic());
        }
    }

    TEST (FontMakers, FacesAreTheEmbeddedOnesAndSharedAcrossCalls)
    {
        // The wide sans face only has to share the "DINish" name prefix.
        EXPECT_EQ (getSansTypeface()->getName(), "DINish");
        EXPECT_EQ (getSansBoldTypeface()->getStyle(), "Bold");
        EXPECT_TRUE (getWideSansTypeface()->getName().startsWith ("DINish"));
        EXPECT_EQ (getMonoTypeface()->getName(), "JetBrains Mono");
        EXPECT_EQ (getMonoBoldTypeface()->getStyle(), "Bold");
        EXPECT_EQ (getJapaneseTypeface()->getName(), "IBM Plex Sans JP");
        EXPECT_EQ (getJapaneseBoldTypeface()->getStyle(), "Bold");

        // Two editors asking get the one parsed face.
        EXPECT_EQ (getJapaneseTypeface().get(), getJapaneseTypeface().get());
        // Only the bold bit selects a different face. Italic and underlined together still give
        // the regular mono face.
        EXPECT_EQ (getMonoTypefaceForStyle (juce::Font::bold).get(), getMonoBoldTypeface().get());
        EXPECT_EQ (getMonoTypefaceForStyle (juce::Font::italic | juce::Font::underlined).get(), getMonoTypeface().get());
    }

    TEST (FontMakers, JapaneseTextStartsAtTheIdeographicSpace)
    {
        // The cases put the threshold at U+3000: U+2FFF is not Japanese, U+3000 is, and a
        // character beyond the BMP also counts. Punctuation and accented Latin below the threshold
        // do not count.
        const struct { const char* text; bool japanese; } cases[] {
            { "", false },
            { "LUFS", false },
            { "\xe2\x80\x94", false },                  // em dash U+2014
            { "\xc2\xb7 caf\xc3\xa9", false },          // middle dot, accented Latin
            { "\xe2\xbf\xbf", false },                  // U+2FFF, just below
            { "A\xe3\x80\x80", true },                  // only the ideographic space U+3000
            { "Vocal \xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab", true },
            { "\xef\xbc\x88", true },                   // full-width parenthesis
            { "\xf0\x9f\x8e\xb5", true },                // above the BMP
        };

        for (const auto& c : cases)
            EXPECT_EQ (containsJapaneseText (utf8 (c.text)), c.japanese) << c.text;
    }

    TEST (FormatShortNumber, IntegerWithinAHalfTenthElseOneDecimal)
    {
        // A value within 0.05 of a whole number prints as that integer, and anything else gets one
        // decimal. So 0.96 gives "1", 0.94 gives "0.9", -18.06 gives "-18.1", and -0.02 gives "0"
        // with no minus sign.
        const struct { float value; const char* text; } cases[] {
            { 0.0f, "0" },
            { -30.02f, "-30" },
            { -12.5f, "-12.5" },
            { -0.02f, "0" },
            { 0.96f, "1" },
            { 0.94f, "0.9" },
            { -18.06f, "-18.1" },
            { 6.0f, "6" },
            { -120.0f, "-120" },
            { 1234.44f, "1234.4" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (formatShortNumber (c.value), c.text) << c.value;
    }

    TEST (FormatShortNumber, NonFiniteReadsAsNoValue)
    {
        // The same em dash the UI uses for "no value".
        const auto dash = utf8 ("\xe2\x80\x94");
        EXPECT_EQ (formatShortNumber (std::numeric_limits<float>::quiet_NaN()), dash);
        EXPECT_EQ (formatShortNumber (std::numeric_limits<float>::infinity()), dash);
        EXPECT_EQ (formatShortNumber (-std::numeric_limits<float>::infinity()), dash);
    }
}

#include "ui/MeterPainters.h"
#include "uisupport/GlyphCheck.h"

namespace
{
    // missingGlyphs returns the characters of the text the font cannot draw, so an empty result
    // means full coverage. The empty results further down only mean something because the known
    // gaps are reported first.
    TEST (FontMakers, KnownGapsAreFoundAndTheKitsTextsHaveTheirGlyphs)
    {
        const auto dot = utf8 ("\xe2\x97\x8f");                          // "●"
        const auto parentheses = utf8 ("\xef\xbc\x88\xef\xbc\x89");     // "（）"

        // The gaps of the supplied faces: the check must see them.
        EXPECT_EQ (uitest::missingGlyphs (makeSansFont (12.0f), dot), dot);
        EXPECT_EQ (uitest::missingGlyphs (makeWideSansFont (12.0f), dot), dot);
        EXPECT_EQ (uitest::missingGlyphs (makeMonoFont (12.0f), parentheses), parentheses);

        // The string includes the "●" and the full-width parentheses missing from the Latin faces.
        // This checks that makeFontForText chooses a face that has them.
        const auto japanese = utf8 ("\xe3\x83\x9e\xe3\x83\x8b\xe3\x83\xa5\xe3\x82\xa2\xe3\x83\xab\xef\xbc\x88\xe6\xba\x96\xe5\x82\x99\xe4\xb8\xad\xef\xbc\x89 \xe2\x97\x8f \xe2\x80\xa6");
        const struct { const char* what; juce::Font font; juce::String text; } cases[] {
            { "Japanese text through makeFontForText", makeFontForText (japanese, 12.0f), japanese },
            { "Japanese bold", makeJapaneseBoldFont (15.0f), japanese },
            { "sans punctuation", makeSansFont (12.0f), utf8 ("\xe2\x80\x94 \xc2\xb7 \xe2\x80\xa6 \xe2\x80\xb9 \xe2\x80\xba RANGE -36..0") },
            { "wide sans", makeWideSansFont (12.0f), utf8 ("Language \xe2\x80\x94 Show tooltips (not available)") },
            { "meter texts", makeMonoFont (11.5f), " LUFS Skip I -16.0 " + meterValueText (-120.0f) + meterValueText (-23.4f) },
            { "mono bold", makeMonoFont (15.0f, juce::Font::bold), utf8 ("A / B COPY MATCH TO INST \xe2\x80\x94 \xc2\xb7 \xe2\x80\xa6") },
        };

        // Every case must report no missing characters.
        for (const auto& c : cases)
            EXPECT_EQ (uitest::missingGlyphs (c.font, c.text), juce::String()) << c.what;
    }
}
