/*
 * Paints the learn button in one of two looks chosen by running: an idle golden gradient plate, or
 * a running orange plate with a pulsing dot before the label. Both looks draw a light progress bar
 * from the left edge. setPulse drives the dot animation and repaints only while running, and
 * dotDiameter and dotAlpha map the pulse to the dot's size and opacity.
 */
#include "ui/ProgressButton.h"

#include "ui/Palette.h"
#include "ui/Fonts.h"

namespace
{
    juce::Colour idleBase (bool isOver, bool isDown)
    {
        if (isDown)
            return juce::Colour::fromRGB (110, 89, 38);
        if (isOver)
            return juce::Colour::fromRGB (137, 115, 60);
        return juce::Colour::fromRGB (128, 104, 45);
    }
}

void ProgressButton::setPulse (float value)
{
    // A pulse that is not finite counts as 0 before clamping.
    const float clamped = juce::jlimit (0.0f, 1.0f, std::isfinite (value) ? value : 0.0f);
    // Changes of 0.001 or less are dropped, so a steady pulse source causes no repaint.
    if (! running || std::abs (clamped - pulse) <= 0.001f)
        return;

    pulse = clamped;
    repaint();
}

float ProgressButton::dotDiameter (float p, float h)
{
    // The diameter grows from 60% to 100% of a base of 22% of the height, capped at 9 px; for h =
    // 30 the base is 6.6, giving 3.96 at pulse 0 and 6.6 at pulse 1.
    return (0.4f * p + 0.6f) * juce::jmin (0.22f * h, 9.0f);
}

juce::uint8 ProgressButton::dotAlpha (float p)
{
    // Alpha runs from 0.2 at pulse 0 to 1.0 at pulse 1; for pulse 0.5 it is 0.6, which gives 153.
    const float alpha = 0.8f * p + 0.2f;
    if (alpha <= 0.0f)
        return 0;
    if (alpha >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (255.0f * alpha);
}

juce::Font ProgressButton::labelFont() const
{
    // The sans face has no Japanese glyphs; a Japanese label takes the Japanese bold face.
    const float size = juce::jmin ((float) getHeight() / 2.0f, 15.0f);
    if (containsJapaneseText (getButtonText()))
        return makeJapaneseBoldFont (size + 2.0f);
    return makeSansFont (size, juce::Font::bold).withExtraKerningFactor (0.12f);
}

void ProgressButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    if (running)
        paintRunning (g);
    else
        paintIdle (g, isOver, isDown);
}

void ProgressButton::paintRunning (juce::Graphics& g)
{
    const float d = juce::jmax ((float) getWidth() - 1.0f, 0.0f), f = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const auto box = juce::Rectangle<float> (0.5f, 0.5f, d, f);
    // progress is clamped here rather than when stored, so any value set directly still draws a
    // bar within the box.
    const float p = juce::jlimit (0.0f, 1.0f, progress);

    g.setColour (juce::Colour (0xffe0922f));
    g.fillRoundedRectangle (box, 5.0f);
    if (p > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x26));
        g.fillRoundedRectangle (box.withWidth (p * d), 5.0f);
    }
    g.setColour (juce::Colour (0xffb37425));
    g.drawRoundedRectangle (box, 5.0f, 1.2f);

    const auto font = labelFont();
    const float textWidth = font.getStringWidthFloat (getButtonText());
    const float e = juce::jmin (0.22f * (float) getHeight(), 9.0f);
    // Centres the group made of the dot slot e, a 7 px gap and the text width; the dot is centred
    // in slot e, and the text starts after the gap.
    const float left = d / 2.0f + 0.5f - (e + 7.0f + textWidth) / 2.0f;
    const float dot = dotDiameter (pulse, (float) getHeight());

    g.setColour (juce::Colours::black.withAlpha (dotAlpha (pulse)));
    g.fillEllipse (juce::Rectangle<float> (dot, dot).withCentre ({ left + e / 2.0f, f / 2.0f + 0.5f }));

    g.setColour (juce::Colours::black);
    g.setFont (font);
    g.drawText (getButtonText(), juce::Rectangle<float> (left + e + 7.0f, 0.5f, textWidth + 4.0f, f),
                juce::Justification::centredLeft, false);
}

void ProgressButton::paintIdle (juce::Graphics& g, bool isOver, bool isDown)
{
    const float d = juce::jmax ((float) getWidth() - 1.0f, 0.0f), f = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const auto box = juce::Rectangle<float> (0.5f, 0.5f, d, f);
    const float p = juce::jlimit (0.0f, 1.0f, progress);
    const auto base = idleBase (isOver, isDown);

    g.setGradientFill (juce::ColourGradient (palette::brighter (base, 0.12f), d / 2.0f + 0.5f, 0.5f,
                                             palette::darker (base, 0.2f), d / 2.0f + 0.5f, f + 0.5f, false));
    g.fillRoundedRectangle (box, 5.0f);
    if (p > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x1a));
        g.fillRoundedRectangle (box.withWidth (p * d), 5.0f);
    }
    g.setColour (juce::Colour (0x38d1ad51));
    g.drawRoundedRectangle ({ 1.5f, 1.5f, juce::jmax (d - 2.0f, 0.0f), juce::jmax (f - 2.0f, 0.0f) }, 4.0f, 1.0f);
    g.setColour (juce::Colour (0xffb9973f));
    g.drawRoundedRectangle (box, 5.0f, 1.0f);

    g.setColour (juce::Colour (0xfffbf0cf));
    g.setFont (labelFont());
    g.drawText (getButtonText(), box, juce::Justification::centred, false);
}
