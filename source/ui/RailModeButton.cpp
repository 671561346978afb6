/*
 * Paints the mode label in a bold mono font, with a small down chevron in a right-hand column up
 * to 12 px wide.
 */
#include "ui/RailModeButton.h"

#include "ui/Fonts.h"

void RailModeButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const int w = getWidth(), h = getHeight();
    const int m = juce::jmin (w, 12);
    const auto colour = juce::Colour ((isOver || isDown) ? 0xffeef2ed : 0xffeaefe9);

    g.setColour (colour);
    g.setFont (makeMonoFont (18.0f, juce::Font::bold));
    g.drawFittedText (getButtonText(), 0, 0, w - m, h, juce::Justification::centred, 1, 0.9f);

    // The chevron sits in the reserved column, one pixel left of and below its centre; for w = 80
    // and h = 24 it sits at (73, 13).
    const float cx = (float) ((w - m) + m / 2 - 1), cy = (float) (h / 2 + 1);
    juce::Path chevron;
    chevron.startNewSubPath (cx - 3.5f, cy - 2.0f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 3.5f, cy - 2.0f);
    g.strokePath (chevron, juce::PathStrokeType (1.6f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
