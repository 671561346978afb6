/*
 * Custom look-and-feel drawing for four button styles. Title and A/B toggle buttons share an
 * outline-only background and a bold monospace font sized from the button height. The bell style
 * draws no background and right-aligned sans text with an optional leading dot. LinkAllLF only
 * hands text drawing to FlatLookAndFeel's drawButtonText.
 */
#include "ui/ButtonLooks.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
    void drawOutlineOnly (juce::Graphics& g, const juce::Button& button, bool isMouseOver, bool isButtonDown)
    {
        // Pressed takes priority over hover, and hover over the resting colour.
        const auto colour = isButtonDown ? palette::pressedOutline
                          : isMouseOver  ? palette::buttonHover
                                         : palette::buttonOutline;
        g.setColour (juce::Colour (colour));
        // Inset by half a pixel and shrunk by one so the stroke stays inside the bounds. jmax
        // keeps a tiny button from giving a negative size.
        g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (button.getWidth() - 1.0f, 0.0f),
                                juce::jmax (button.getHeight() - 1.0f, 0.0f), palette::cornerRadius, 1.2f);
    }

    juce::Font titleButtonFont (const juce::Button& button)
    {
        // 60% of the button height, capped at 18: a 24-pixel button gets 14.4, a 40-pixel one gets
        // 18.
        return makeMonoFont (juce::jmin (0.6f * (float) button.getHeight(), 18.0f), juce::Font::bold);
    }
}

// Draws nothing, so only the text shows.
void BellLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void BellLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool)
{
    const auto colour = button.findColour (juce::TextButton::textColourOffId);
    const auto font = makeSansFont (11.5f).withExtraKerningFactor (0.03f);
    g.setFont (font);
    g.setColour (isMouseOver ? palette::brighter (colour, 0.2f) : colour);

    // The sans face has no "●": a leading one is drawn as a dot before the rest of the text.
    auto text = button.getButtonText();
    auto area = button.getLocalBounds().toFloat();

    if (text.startsWithChar (0x25cf))
    {
        text = text.substring (1).trimStart();
        const auto diameter = font.getHeight() * 0.5f;
        // The text is right-justified, so it starts one text width left of the right edge, and the
        // dot ends 0.4 font heights before that. For a font height of 12, the dot is 6 wide with a
        // 4.8 gap.
        const auto dotRight = area.getRight() - font.getStringWidthFloat (text) - font.getHeight() * 0.4f;
        g.fillEllipse (dotRight - diameter, area.getCentreY() - diameter * 0.5f, diameter, diameter);
    }

    g.drawFittedText (text, area.toNearestInt(), juce::Justification::centredRight, 1);
}

void LinkAllLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isButtonDown)
{
    FlatLookAndFeel::drawButtonText (g, button, isMouseOver, isButtonDown);
}

void TitleBtnLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool isMouseOver, bool isButtonDown)
{
    drawOutlineOnly (g, button, isMouseOver, isButtonDown);
}

void TitleBtnLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (titleButtonFont (button));
    g.setColour (juce::Colour (palette::text));
    // The text is inset 2 pixels on each side and kept to one line.
    g.drawFittedText (button.getButtonText(), 2, 0, juce::jmax (button.getWidth() - 4, 0), button.getHeight(),
                      juce::Justification::centred, 1);
}

void ABToggleLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                       bool isMouseOver, bool isButtonDown)
{
    drawOutlineOnly (g, button, isMouseOver, isButtonDown);
}

void ABToggleLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto bright = juce::Colour (palette::text), grey = juce::Colour (palette::secondary);
    // Toggle off means slot A, drawn bright with B grey; toggle on swaps the two.
    const bool slotB = button.getToggleState();
    const auto third = (float) button.getWidth() / 3.0f;
    const auto h = (float) button.getHeight();

    g.setFont (titleButtonFont (button));
    g.setColour (slotB ? grey : bright);
    // "A" hugs the right of the left third and "B" the left of the right third, so both sit next
    // to the slash in the middle.
    g.drawText ("A", juce::Rectangle<float> (0.0f, 0.0f, third, h), juce::Justification::centredRight, false);
    g.setColour (grey);
    g.drawText ("/", juce::Rectangle<float> (third, 0.0f, third, h), juce::Justification::centred, false);
    g.setColour (slotB ? bright : grey);
    g.drawText ("B", juce::Rectangle<float> (2.0f * third, 0.0f, third, h), juce::Justification::centredLeft, false);
}
