/*
 * Forwards double clicks to onDoubleClick when set. While a renamable tab is hovered, it lays a
 * faint white rounded wash over the normal button look.
 */
#include "ui/RoleTabButton.h"

void RoleTabButton::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick();
}

void RoleTabButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    juce::TextButton::paintButton (g, isOver, isDown);

    if (renamable && isOver)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
}
