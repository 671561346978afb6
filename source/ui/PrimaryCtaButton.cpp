/*
 * Paints a green rounded plate inset by one pixel, with a drop-shadow glow, a vertical gradient, a
 * top highlight line, a dark inner outline and centred white text, then lets paintArrow add an
 * optional side arrow on top.
 */
#include "ui/PrimaryCtaButton.h"

#include "ui/Palette.h"
#include "ui/Fonts.h"

void PrimaryCtaButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto plate = juce::Rectangle<float> (1.0f, 1.0f, juce::jmax (w - 2.0f, 0.0f), juce::jmax (h - 2.0f, 0.0f));

    juce::Path platePath;
    platePath.addRoundedRectangle (plate, 9.0f);
    // Hovering raises the glow alpha from 0.38 to 0.55 and its radius from 16 to 24.
    const auto glow = juce::Colour (0xff39c98a).withAlpha ((juce::uint8) juce::roundToInt (255.0f * (isOver ? 0.55f : 0.38f)));
    juce::DropShadow (glow, isOver ? 24 : 16, {}).drawForPath (g, platePath);

    auto top = juce::Colour (isOver ? 0xff91f0c7 : 0xff8bf0c4);
    auto bottom = juce::Colour (isOver ? 0xff44cc90 : 0xff39c98a);
    // Pressing darkens both gradient stops by dividing each channel by 1.1.
    if (isDown)
    {
        top = palette::darker (top, 0.1f);
        bottom = palette::darker (bottom, 0.1f);
    }
    g.setGradientFill (juce::ColourGradient (top, plate.getWidth() / 2.0f + 1.0f, 1.0f,
                                             bottom, plate.getWidth() / 2.0f + 1.0f, plate.getHeight() + 1.0f, false));
    g.fillPath (platePath);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x47));
    g.drawLine (10.0f, 2.0f, w - 10.0f, 2.0f, 1.0f);

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x29));
    g.drawRoundedRectangle ({ 1.5f, 1.5f, juce::jmax (plate.getWidth() - 1.0f, 0.0f), juce::jmax (plate.getHeight() - 1.0f, 0.0f) }, 9.0f, 1.0f);

    g.setColour (juce::Colours::white);
    // Japanese labels get the Japanese bold face at size 17; all others get the bold sans at 15
    // with extra kerning.
    g.setFont (containsJapaneseText (getButtonText()) ? makeJapaneseBoldFont (17.0f)
                                                      : makeSansFont (15.0f, juce::Font::bold).withExtraKerningFactor (0.1f));
    g.drawText (getButtonText(), plate, juce::Justification::centred, false);

    paintArrow (g, plate.getHeight());
}

void PrimaryCtaButton::paintArrow (juce::Graphics& g, float plateHeight) const
{
    // Because arrow is an int, any value other than forward or back, including none, draws
    // nothing.
    if (arrow != forward && arrow != back)
        return;

    // The arrow box is up to 24 px wide and sits 15 px in from the chosen side; for a 30 px wide
    // button it shrinks to 14 px.
    const float boxWidth = juce::jmin (juce::jmax ((float) getWidth() - 16.0f, 0.0f), 24.0f);
    const auto box = arrow == back ? juce::Rectangle<float> (15.0f, 1.0f, boxWidth, plateHeight)
                                   : juce::Rectangle<float> ((float) getWidth() - 15.0f - boxWidth, 1.0f, boxWidth, plateHeight);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x8c));
    g.setFont (makeMonoFont (20.0f, juce::Font::bold));
    g.drawText (arrow == back ? juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xb9")) : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xba")),
                box, juce::Justification::centred, false);
}
