/*
 * Tests for the look-and-feel classes. Each one paints straight into an offscreen image and checks
 * pixel colours at computed positions instead of comparing whole snapshots. Every test builds a
 * look-and-feel and a JUCE component in a chosen state, calls the drawing method directly, and
 * inspects rows or single pixels against palette colours. Fonts are checked by typeface pointer
 * identity against the shared typeface getters, so a test fails if a look-and-feel builds its own
 * face.
 */
#include "ui/ButtonLooks.h"
#include "ui/Fonts.h"
#include "ui/OffsetSliderLF.h"
#include "ui/Palette.h"
#include "ui/SettingsMenuLF.h"
#include "ui/SquareCallOutBoxLF.h"
#include "ui/TabLooks.h"
#include "ui/Typefaces.h"

#include "uisupport/MessagePump.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

namespace
{
    // Reads the bytes as UTF-8, so escaped multi-byte literals become the intended characters in
    // the juce::String.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The accent colour that every teal check compares against.
    const juce::Colour teal (palette::accent);

    // A cleared ARGB image filled with a known backdrop, the window background by default, so any
    // drawn pixel can be told apart from the untouched ones.
    juce::Image blankImage (int w, int h, juce::Colour background = juce::Colour (palette::windowBg))
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics (image).fillAll (background);
        return image;
    }

    // The underline's drawn width along one row: the teal coverage summed over the row
    // (anti-aliased ends count by their share).
    float tealRun (const juce::Image& image, int y)
    {
        // Only the green channel is compared, so this works while teal's green differs from the
        // background's; a pixel whose green lies halfway between the two adds 0.5 to the run.
        const auto background = (float) juce::Colour (palette::windowBg).getGreen();
        float covered = 0.0f;

        for (int x = 0; x < image.getWidth(); ++x)
            covered += juce::jlimit (0.0f, 1.0f, ((float) image.getPixelAt (x, y).getGreen() - background)
                                                     / ((float) teal.getGreen() - background));
        return covered;
    }

    TEST (RoleTabLF, TabFontAndUnderlineFollowTheText)
    {
        RoleTabLF lf;
        // A 34-px tab gives Latin text the bold sans face at 15 px with 0.07 extra kerning.
        const auto latin = RoleTabLF::tabFont ("VOCAL", 34.0f);
        EXPECT_EQ (latin.getTypefacePtr().get(), getSansBoldTypeface().get());
        EXPECT_FLOAT_EQ (latin.getHeight(), 15.0f);
        EXPECT_FLOAT_EQ (latin.getExtraKerningFactor(), 0.07f);

        const auto name = utf8 ("\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\x89");
        const auto japanese = RoleTabLF::tabFont (name, 20.0f);
        EXPECT_EQ (japanese.getTypefacePtr().get(), getJapaneseBoldTypeface().get());
        EXPECT_FLOAT_EQ (japanese.getHeight(), 13.0f);   // min (20 / 2, 15) + 3

        // Each case pairs a label with a tab width. Four copies of the name are wider than a 60-px
        // tab, so the expected underline clamps to 60 - 4 = 56 px.
        const struct { juce::String text; int width; } cases[] {
            { "INST", 120 },
            { name, 120 },
            { name + name + name + name, 60 },   // wider than the tab: w - 4
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            juce::TextButton tab (c.text);
            tab.setSize (c.width, 34);
            // Only a toggled-on tab gets the underline; the same tab is redrawn switched off
            // below.
            tab.setToggleState (true, juce::dontSendNotification);
            auto image = blankImage (c.width, 34);
            juce::Graphics g (image);
            lf.drawButtonBackground (g, tab, {}, false, false);

            // The expected underline is the text width plus 2, capped at the tab width minus 4.
            // The text is measured with the font chosen for the tab's own 34-px height, so it
            // matches what was drawn.
            const auto textWidth = RoleTabLF::tabFont (c.text, 34.0f).getStringWidthFloat (c.text);
            const auto expected = juce::jmin ((float) c.width - 4.0f, textWidth + 2.0f);
            // Row 28 (6 px above the bottom) must carry the underline to within 1 px of
            // anti-aliasing, and row 25 must be clear, which pins the line thin and near the
            // bottom edge.
            EXPECT_NEAR (tealRun (image, 34 - 6), expected, 1.0f);
            EXPECT_FLOAT_EQ (tealRun (image, 34 - 9), 0.0f);

            tab.setToggleState (false, juce::dontSendNotification);
            auto offImage = blankImage (c.width, 34);
            juce::Graphics offG (offImage);
            // The off state is drawn with mouse-over true, so hovering alone must not bring the
            // underline back.
            lf.drawButtonBackground (offG, tab, {}, true, false);
            EXPECT_FLOAT_EQ (tealRun (offImage, 34 - 6), 0.0f);
        }
    }

    TEST (SettingsMenuLF, ItemSizesFollowTheMenuFont)
    {
        SettingsMenuLF lf;
        EXPECT_EQ (lf.getPopupMenuBorderSize(), 6);
        EXPECT_EQ (lf.getPopupMenuFont().getTypefacePtr().get(), getWideSansTypeface().get());

        const juce::String text ("Show tooltips");
        const auto font12 = makeWideSansFont (12.0f);
        // Each case is the standard height, the separator flag and the expected size. Item width
        // is ceil(text width) + 2 x effective standard height + 28, and height is never under 28.
        // A separator is a fixed 50 x 9.
        const struct { int standardHeight; bool separator; int width, height; } cases[] {
            { 0, true, 50, 9 },
            // Framework standard 0: round (1.3 x 12) = 16 high, but never under 28 ideally.
            { 0, false, (int) std::ceil (font12.getStringWidthFloat (text)) + 2 * 16 + 28, 28 },
            { 40, false, (int) std::ceil (font12.getStringWidthFloat (text)) + 2 * 40 + 28, 40 },
            // A standard height of 13 shrinks the font to 13 / 1.3 = 10.
            { 13, false, (int) std::ceil (font12.withHeight (10.0f).getStringWidthFloat (text)) + 2 * 13 + 28, 28 },
        };

        for (const auto& c : cases)
        {
            int w = 0, h = 0;
            // A standard height of 0 leaves the framework default of 16 in effect.
            lf.getIdealPopupMenuItemSize (text, c.separator, c.standardHeight, w, h);
            EXPECT_EQ (w, c.width) << c.standardHeight;
            EXPECT_EQ (h, c.height) << c.standardHeight;
        }

        // A Japanese item is measured in the Japanese face it is drawn in, at the same height rule.
        const auto japanese = utf8 ("\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab\xe3\x83\x81\xe3\x83\x83\xe3\x83\x97\xe3\x82\x92\xe8\xa1\xa8\xe7\xa4\xba");
        int w = 0, h = 0;
        lf.getIdealPopupMenuItemSize (japanese, false, 0, w, h);
        // The expected width measures the UTF-8 item with the Japanese font at 14 px, with the
        // same 2 x 16 + 28 padding.
        EXPECT_EQ (w, (int) std::ceil (makeJapaneseFont (14.0f).getStringWidthFloat (japanese)) + 2 * 16 + 28);
        EXPECT_EQ (h, 28);
    }

    TEST (SettingsMenuLF, HighlightOnlyOnActiveItemsWithADarkTick)
    {
        SettingsMenuLF lf;
        const juce::Rectangle<int> area (0, 0, 220, 28);
        // The highlight box is inset 3 px left and right and 1 px top and bottom within the 220 x
        // 28 item. The tick column is 12 px wide, starting 10 px into the box.
        const auto box = juce::Rectangle<int> (3, 1, 214, 26);
        const auto tickColumn = juce::Rectangle<int> (box.getX() + 10, box.getY(), 12, box.getHeight());

        // A highlighted active item gets a teal box with a window-background tick. A disabled item
        // under the mouse gets no box. A ticked item that is not highlighted shows a teal tick on
        // the raised background.
        const struct { const char* what; bool active, highlighted, ticked; bool tealBox; juce::Colour tickColour; } cases[] {
            { "highlighted active", true, true, true, true, juce::Colour (palette::windowBg) },
            { "disabled under the mouse", false, true, false, false, {} },
            { "ticked, not highlighted", true, false, true, false, teal },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            auto image = blankImage (220, 28, juce::Colour (palette::raised));
            juce::Graphics g (image);
            lf.drawPopupMenuItem (g, area, false, c.active, c.highlighted, c.ticked, false, "Zoom", {}, nullptr, nullptr);

            // The box's right padding holds no text.
            EXPECT_EQ (uitest::coloursClose (uitest::pixelAt (image, (float) box.getRight() - 4.0f, 14.0f), teal, 2), c.tealBox);

            if (c.ticked)
            {
                // More than 3 pixels in the tick column must match the expected tick colour within
                // a tolerance of 3.
                EXPECT_GT (uitest::countPixels (image, tickColumn, c.tickColour, 3), 3);
            }
        }
    }

    TEST (SquareCallOutBoxLF, IsASquarePanelWithoutBorder)
    {
        SquareCallOutBoxLF lf;
        juce::Component parent, content;
        parent.setSize (300, 200);
        content.setSize (100, 60);

        {
            // The box attaches itself to the parent around a 20 x 20 target area, sized from the
            // 100 x 60 content.
            juce::CallOutBox box (content, { 100, 10, 20, 20 }, &parent);
            box.setLookAndFeel (&lf);
            EXPECT_EQ (lf.getCallOutBoxBorderSize (box), 0);

            auto image = blankImage (box.getWidth(), box.getHeight());
            juce::Graphics g (image);
            lf.drawCallOutBoxBackground (box, g, {}, image);
            // The corner pixel is the line colour, not left transparent, so the panel is
            // square-cornered; 3 px down at the middle is the raised fill.
            EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (palette::line));
            EXPECT_EQ (image.getPixelAt (box.getWidth() / 2, 3), juce::Colour (palette::raised));
            // The look-and-feel is detached before lf goes out of scope at the end of the test.
            box.setLookAndFeel (nullptr);
            box.dismiss();
        }

        // Dismissal completes on the message loop, so messages are pumped before checking that the
        // parent has no children left.
        uitest::pumpMessages();
        EXPECT_EQ (parent.getNumChildComponents(), 0);
    }

    TEST (SquareCallOutBoxLF, FieldOutlineOnlyWhileEnabled)
    {
        SquareCallOutBoxLF lf;
        juce::Component parent;
        juce::TextEditor field;
        parent.addAndMakeVisible (field);
        // Two distinct outline colours show which one is drawn. Red is expected because the field
        // is enabled but not focused.
        field.setColour (juce::TextEditor::outlineColourId, juce::Colours::red);
        field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::blue);

        // Draws the outline into a transparent 60 x 20 image and returns the corner pixel;
        // transparent black there means no outline was drawn.
        auto outlineAt00 = [&]
        {
            juce::Image image (juce::Image::ARGB, 60, 20, true);
            juce::Graphics g (image);
            lf.drawTextEditorOutline (g, 60, 20, field);
            return image.getPixelAt (0, 0);
        };

        EXPECT_EQ (outlineAt00(), juce::Colours::red);   // enabled, not focused
        parent.setEnabled (false);                       // a disabled parent disables the field
        EXPECT_EQ (outlineAt00(), juce::Colours::transparentBlack);
    }

    TEST (ABToggleLF, TheActiveSlotIsBright)
    {
        ABToggleLF lf;
        juce::TextButton button ("anything");
        button.setSize (90, 30);

        for (bool slotB : { false, true })
        {
            SCOPED_TRACE (slotB ? "on: B" : "off: A");
            button.setToggleState (slotB, juce::dontSendNotification);
            auto image = blankImage (90, 30);
            juce::Graphics g (image);
            lf.drawButtonText (g, button, false, false);

            // The left 30 px hold the A label and the right 30 px the B label; the middle third is
            // not checked. A tolerance of 40 lets anti-aliased text pixels count as bright.
            const auto brightInA = uitest::countPixels (image, { 0, 0, 30, 30 }, juce::Colour (palette::text), 40);
            const auto brightInB = uitest::countPixels (image, { 60, 0, 30, 30 }, juce::Colour (palette::text), 40);
            EXPECT_EQ (brightInA > 0, ! slotB);
            EXPECT_EQ (brightInB > 0, slotB);
        }
    }

    // The slider drawn straight through the look-and-feel on a 240 x 24 track at x = 20.
    juce::Image paintOffsetSlider (double value)
    {
        OffsetSliderLF lf;
        juce::Slider slider;
        slider.setRange (-12.0, 12.0, 0.1);
        slider.setValue (value, juce::dontSendNotification);
        // Maps the value linearly onto the track: -12 gives x = 20, 0 gives 140, and +12 gives
        // 260.
        const auto position = 20.0f + 240.0f * (float) ((value + 12.0) / 24.0);
        auto image = blankImage (280, 24);
        juce::Graphics g (image);
        lf.drawLinearSlider (g, 20, 0, 240, 24, position, 0.0f, 0.0f, juce::Slider::LinearHorizontal, slider);
        return image;
    }

    TEST (OffsetSliderLF, FillRunsFromZeroToTheThumbAndTheThumbStaysOnTheTrack)
    {
        const int cy = 12;

        // Value 0: no teal on the track outside the thumb.
        const auto atZero = paintOffsetSlider (0.0);
        // At value 0 the track row from x = 20 to 109 holds no teal, while the thumb itself is
        // teal at x = 140.
        EXPECT_EQ (uitest::countPixels (atZero, { 20, cy, 110 - 20, 1 }, teal, 2), 0);
        EXPECT_TRUE (uitest::coloursClose (atZero.getPixelAt (140, cy), teal, 2));   // the thumb at 140

        // The minimum: teal from the thumb to the centre, grey beyond it; thumb centre 7 px in.
        const auto atMinimum = paintOffsetSlider (-12.0);
        EXPECT_TRUE (uitest::coloursClose (atMinimum.getPixelAt (80, cy), teal, 2));
        EXPECT_TRUE (uitest::coloursClose (atMinimum.getPixelAt (200, cy), juce::Colour (palette::secondary), 2));
        // At the minimum the thumb centre is 7 px in, at x = 27, and x = 18 left of the track must
        // not even come near teal.
        EXPECT_TRUE (uitest::coloursClose (atMinimum.getPixelAt (27, cy), teal, 2));
        EXPECT_FALSE (uitest::coloursClose (atMinimum.getPixelAt (18, cy), teal, 40));   // never left of the track

        const auto atMaximum = paintOffsetSlider (12.0);
        // At the maximum the thumb centre sits 7 px inside the end, at 260 - 7 = 253, and x = 261
        // past the track end stays free of teal.
        EXPECT_TRUE (uitest::coloursClose (atMaximum.getPixelAt (253, cy), teal, 2));
        EXPECT_FALSE (uitest::coloursClose (atMaximum.getPixelAt (261, cy), teal, 40));
    }
}
