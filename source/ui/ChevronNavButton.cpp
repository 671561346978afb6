/*
 * Paints the button as one stroked chevron with no background, coloured by the enabled state and
 * by hover or press.
 */
#include "ui/ChevronNavButton.h"

void ChevronNavButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const float cx = (float) getWidth() / 2.0f, cy = (float) getHeight() / 2.0f;
    // side mirrors every x offset, so a false pointsRight flips the same three points into a
    // left-pointing chevron.
    const float side = pointsRight ? 1.0f : -1.0f;

    juce::Path chevron;
    chevron.startNewSubPath (cx - side * 2.04f, cy - 6.2f);
    chevron.lineTo (cx + side * 3.06f, cy);
    chevron.lineTo (cx - side * 2.04f, cy + 6.2f);

    if (! isEnabled())
        g.setColour (juce::Colour (0x4c7e7f83));
    else
        g.setColour (juce::Colour ((isOver || isDown) ? 0xff7cf2c8 : 0xffeaefe9));

    g.strokePath (chevron, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
