#include "customweighting/PanelShadow.h"

PanelShadow::PanelShadow (juce::DropShadow shadowLook, float cornerSize)
    : look (shadowLook), corner (cornerSize)
{
}

void PanelShadow::render (juce::Rectangle<int> panel)
{
    renderedPanel = panel;
    const auto area = (panel + look.offset).expanded (look.radius + 1);
    mask = {};
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::Path shape;
    shape.addRoundedRectangle (panel.toFloat(), corner);

    // The same blur the framework draws, rendered as an opaque mask so that drawing it in the
    // shadow's colour gives the very pixels of a direct draw.
    mask = juce::Image (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (mask);
    g.setOrigin (-area.getPosition());
    juce::DropShadow (juce::Colours::white, look.radius, look.offset).drawForPath (g, shape);
    maskOrigin = area.getPosition();
    ++blurs;
}

void PanelShadow::draw (juce::Graphics& g, juce::Rectangle<int> panel)
{
    if (blurs == 0 || panel != renderedPanel)
        render (panel);
    if (mask.isNull())
        return;

    g.setColour (look.colour);
    g.drawImageAt (mask, maskOrigin.x, maskOrigin.y, true);
}
