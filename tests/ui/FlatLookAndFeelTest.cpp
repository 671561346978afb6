/*
 * Checks a flat look-and-feel in four areas: its palette as colours on JUCE's own colour ids, its
 * mono font substitution for fonts that name no face, how it paints buttons in each state, and how
 * it sizes, places, sets the font of and draws tooltips. Painting tests draw into transparent ARGB
 * images and sample pixels. Geometry tests call getTooltipBounds and layoutTooltipText directly
 * with explicit pointer positions and parent rectangles. The japaneseTooltips flag starts true.
 * The layout tests turn it off so Latin text is measured in the Latin face.
 */
#include "ui/FlatLookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/Typefaces.h"

#include "uisupport/ScopedDefaultLookAndFeel.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    // UTF-8 literal to juce::String, as in the other UI tests.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    TEST (FlatLookAndFeel, SetsThePaletteOnTheFrameworkColourIds)
    {
        FlatLookAndFeel lf;
        // The slider track is the thumb's colour at alpha 0x66. Tooltips are black text on white
        // with the line colour as outline.
        const struct { int id; juce::uint32 argb; } cases[] {
            { juce::TextButton::buttonColourId, 0xff2a322c },
            { juce::TextButton::buttonOnColourId, 0xff7cf2c8 },
            { juce::TextButton::textColourOffId, 0xffeaefe9 },
            { juce::TextButton::textColourOnId, 0xffeaefe9 },
            { juce::Slider::thumbColourId, 0xff7cf2c8 },
            { juce::Slider::trackColourId, 0x667cf2c8 },
            { juce::Slider::backgroundColourId, 0xff090c10 },
            { juce::Slider::textBoxBackgroundColourId, 0xff171c22 },
            { juce::Slider::textBoxTextColourId, 0xffeaefe9 },
            { juce::Slider::textBoxOutlineColourId, 0xff242b26 },
            { juce::Label::textColourId, 0xffeaefe9 },
            { juce::TooltipWindow::backgroundColourId, 0xffffffff },
            { juce::TooltipWindow::textColourId, 0xff000000 },
            { juce::TooltipWindow::outlineColourId, 0xff242b26 },
        };

        // The id is printed in hex on failure, since JUCE colour ids are written as hex constants.
        for (const auto& c : cases)
            EXPECT_EQ (lf.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;

        // The look-and-feel starts with Japanese tooltip text enabled.
        EXPECT_TRUE (lf.japaneseTooltips);
    }

    TEST (FlatLookAndFeel, FontsWithoutATypefaceRenderInJetBrainsMono)
    {
        FlatLookAndFeel lf;
        // Installed as the default look-and-feel, so plain juce::Font objects resolve their
        // typeface through it.
        uitest::ScopedDefaultLookAndFeel installed (lf);

        // A framework default font, as a text box or alert window would make it.
        EXPECT_EQ (juce::Font (13.0f).getTypefacePtr()->getName(), "JetBrains Mono");
        // A bold request maps to the mono bold face.
        EXPECT_EQ (juce::Font (13.0f, juce::Font::bold).getTypefacePtr().get(), getMonoBoldTypeface().get());
        // An italic request falls back to the regular mono face.
        EXPECT_EQ (lf.getTypefaceForFont (juce::Font (13.0f, juce::Font::italic)).get(), getMonoTypeface().get());
    }

    // One button painted through the look-and-feel in a given state; the fill sampled away
    // from the text and the outline.
    juce::Colour buttonFill (FlatLookAndFeel& lf, juce::TextButton& button, bool over, bool down)
    {
        // The image starts transparent, so only what the look-and-feel paints has colour.
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        // Red is passed as the background argument, but no expected fill is red. The fill comes
        // from the palette or from the button's own buttonColourId, not from this argument.
        lf.drawButtonBackground (g, button, juce::Colours::red, over, down);
        return image.getPixelAt (4, button.getHeight() / 2);
    }

    TEST (FlatLookAndFeel, ButtonBackgroundFollowsThePaletteOrTheButtonsOwnColour)
    {
        const juce::Colour own (0xff3a6ea5);
        // With the palette, hover and press give lighter and darker fills. A toggled button takes
        // the "on" colour even when pressed. With its own colour, a toggled button keeps that
        // colour whatever the mouse does.
        const struct { const char* what; bool ownColour, toggled, over, down; juce::Colour expected; } cases[] {
            { "palette at rest", false, false, false, false, juce::Colour (0xff2a322c) },
            { "palette hovered", false, false, true, false, juce::Colour (0xff343d36) },
            { "palette pressed", false, false, true, true, juce::Colour (0xff1c211d) },
            { "palette toggled", false, true, false, false, juce::Colour (0xff7cf2c8) },
            { "palette toggled, pressed", false, true, true, true, juce::Colour (0xff7cf2c8) },
            { "own colour at rest", true, false, false, false, own },
            { "own colour hovered: brighter 0.15", true, false, true, false, palette::brighter (own, 0.15f) },
            { "own colour pressed: darker 0.15", true, false, true, true, palette::darker (own, 0.15f) },
            { "own colour toggled keeps it", true, true, true, true, own },
        };

        FlatLookAndFeel lf;

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            juce::TextButton button ("X");
            button.setSize (60, 24);
            button.setLookAndFeel (&lf);
            // Setting buttonColourId on the button is what counts as "own colour"; without it the
            // palette applies.
            if (c.ownColour)
                button.setColour (juce::TextButton::buttonColourId, own);
            button.setToggleState (c.toggled, juce::dontSendNotification);

            EXPECT_TRUE (uitest::coloursClose (buttonFill (lf, button, c.over, c.down), c.expected, 1))
                << buttonFill (lf, button, c.over, c.down).toDisplayString (true).toStdString();
            button.setLookAndFeel (nullptr);
        }

        // brighter/darker as the palette defines them: 255 - (255 - c) / 1.15 and c / 1.15.
        EXPECT_EQ (palette::brighter (own, 0.15f), juce::Colour (0xff5481b1));
        // For the red channel 0x3a = 58: darker gives 58 / 1.15 = 50.4, so 50 = 0x32. Brighter
        // gives 255 - 197 / 1.15 = 83.7, so 84 = 0x54.
        EXPECT_EQ (palette::darker (own, 0.15f), juce::Colour (0xff32608f));
    }

    TEST (FlatLookAndFeel, ButtonTextIsMonoUpTo15AndKeepsItsColourWhenDisabled)
    {
        FlatLookAndFeel lf;
        juce::TextButton button ("OK");
        button.setLookAndFeel (&lf);

        // The font height is 0.6 of the button height, capped at 15: 10 gives 6, 20 gives 12, 25
        // gives 15 and 60 stays at 15.
        const struct { int height; float fontHeight; } heights[] { { 10, 6.0f }, { 20, 12.0f }, { 25, 15.0f }, { 60, 15.0f } };
        for (const auto& h : heights)
        {
            const auto font = lf.getTextButtonFont (button, h.height);
            EXPECT_FLOAT_EQ (font.getHeight(), h.fontHeight) << h.height;
            EXPECT_EQ (font.getTypefacePtr().get(), getMonoBoldTypeface().get());
        }

        // A disabled button's text is still the primary text colour: on a transparent image
        // the most covered glyph pixel carries that colour, not a greyed one.
        button.setButtonText ("MMMM");
        button.setSize (80, 30);
        button.setEnabled (false);
        juce::Image image (juce::Image::ARGB, 80, 30, true);
        juce::Graphics g (image);
        lf.drawButtonText (g, button, false, false);

        // Finds the most opaque pixel. Above alpha 200 it lies inside a glyph, so its colour is
        // the text colour, not an anti-aliased edge blended with nothing.
        juce::Colour strongest;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        EXPECT_GT (strongest.getAlpha(), 200);
        // Made opaque before comparing. A tolerance of 4 absorbs small channel differences left by
        // blending.
        EXPECT_TRUE (uitest::coloursClose (strongest.withAlpha ((juce::uint8) 255), juce::Colour (palette::text), 4))
            << strongest.toDisplayString (true);
        button.setLookAndFeel (nullptr);
    }

    TEST (FlatLookAndFeel, TooltipWidthFollowsTheParentAndHeightTheLaidOutText)
    {
        FlatLookAndFeel lf;
        lf.japaneseTooltips = false;
        const juce::String tip ("Learns this section against the INST.");

        // The width is the smaller of a 392 maximum and the parent width less 12 (6 px each side).
        // A 200 parent gives 188, and a 30 parent gives min(25, 18) = 18.
        const struct { int parentWidth; int width; } cases[] { { 200, 188 }, { 1000, 392 }, { 30, 25 } };
        for (const auto& c : cases)
        {
            const auto bounds = lf.getTooltipBounds (tip, { 5, 10 }, { 0, 0, c.parentWidth, 2000 });
            EXPECT_EQ (bounds.getWidth(), juce::jmin (c.width, c.parentWidth - 12)) << c.parentWidth;

            // Text is laid out 24 px narrower than the box, and the box is the rounded-up text
            // height plus 20. Only the two wider parents are checked for height.
            const auto layout = lf.layoutTooltipText (tip, (float) (c.width - 24));
            if (c.parentWidth >= 200)
            {
                EXPECT_EQ (bounds.getHeight(), (int) std::ceil (layout.getHeight()) + 20);
            }
        }
    }

    TEST (FlatLookAndFeel, TooltipSitsBelowOrAboveThePointerAndInsideTheMargin)
    {
        FlatLookAndFeel lf;
        lf.japaneseTooltips = false;
        const juce::String tip ("Offset of this section relative to the INST.");
        const juce::Rectangle<int> parent (0, 0, 1000, 600);
        // The height is taken once so the expected y above the pointer can be computed.
        const auto height = lf.getTooltipBounds (tip, { 100, 100 }, parent).getHeight();

        // Left half: to the right of the pointer; right half: to its left.
        EXPECT_EQ (lf.getTooltipBounds (tip, { 100, 100 }, parent).getX(), 124);
        // In the right half the box's right edge sits 12 px left of the pointer. In the left half
        // its left edge sits 24 px right of it, at 124.
        EXPECT_EQ (lf.getTooltipBounds (tip, { 800, 100 }, parent).getX(), 800 - 392 - 12);

        // Near the top: below the pointer; in the lower part: above it.
        EXPECT_EQ (lf.getTooltipBounds (tip, { 100, 100 }, parent).getY(), 106);
        // Below the pointer the top edge is 6 px under it, at 106. Near the bottom the box's
        // bottom edge is 6 px above the pointer.
        EXPECT_EQ (lf.getTooltipBounds (tip, { 100, 580 }, parent).getY(), 580 - height - 6);

        // Fits neither way: below, pushed inside the parent's 6 px margin.
        const juce::Rectangle<int> shortParent (0, 0, 300, 50);
        // Three copies of the tip in a 300 x 50 parent are too tall for either side. The box is
        // clamped inside the 6 px margin, starting at y 6.
        const auto squeezed = lf.getTooltipBounds (tip + " " + tip + " " + tip, { 20, 25 }, shortParent);
        EXPECT_TRUE (shortParent.reduced (6).contains (squeezed)) << squeezed.toString();
        EXPECT_EQ (squeezed.getY(), 6);
    }

    TEST (FlatLookAndFeel, TooltipFontFollowsTheJapaneseFlagAtTheNextTooltip)
    {
        FlatLookAndFeel lf;
        const auto tip = utf8 ("\xe3\x82\xbb\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3 A");

        // Lays the tip out again on each call, so a change to japaneseTooltips shows at the next
        // layout with no other step.
        auto firstRunFont = [&lf, &tip]
        {
            const auto layout = lf.layoutTooltipText (tip, 300.0f);
            return layout.getLine (0).runs.getFirst()->font;
        };

        // Japanese tooltips use the Japanese face at height 14.
        EXPECT_EQ (firstRunFont().getTypefacePtr().get(), getJapaneseTypeface().get());
        EXPECT_FLOAT_EQ (firstRunFont().getHeight(), 14.0f);

        lf.japaneseTooltips = false;
        // Once the flag is off, the same text uses the wide sans face at height 12.
        EXPECT_EQ (firstRunFont().getTypefacePtr().get(), getWideSansTypeface().get());
        EXPECT_FLOAT_EQ (firstRunFont().getHeight(), 12.0f);
    }

    TEST (FlatLookAndFeel, TooltipIsAWhiteBoxWithALineOutline)
    {
        FlatLookAndFeel lf;
        juce::Image image (juce::Image::ARGB, 200, 40, true);
        juce::Graphics g (image);
        // The corners are the 1 px outline. The point (150, 20) lies in the fill, away from the
        // short text, and must be pure white.
        lf.drawTooltip (g, "Tip", 200, 40);

        EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (palette::line));
        EXPECT_EQ (image.getPixelAt (199, 39), juce::Colour (palette::line));
        EXPECT_EQ (image.getPixelAt (150, 20), juce::Colours::white);
        // Saves the rendered tooltip as a test artefact.
        uitest::saveArtefact (image, "FlatLookAndFeel-tooltip");
    }
}
