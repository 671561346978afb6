#pragma once

#include <juce_graphics/juce_graphics.h>

// A rounded panel's drop shadow, blurred once per panel rectangle and afterwards only drawn:
// blurring is by far the dearest step of a paint, and the panel moves only when laid out again.
class PanelShadow
{
public:
    PanelShadow (juce::DropShadow look, float cornerSize);

    void draw (juce::Graphics&, juce::Rectangle<int> panel);
    int blurCount() const noexcept { return blurs; }

private:
    void render (juce::Rectangle<int> panel);

    const juce::DropShadow look;
    const float corner;
    juce::Rectangle<int> renderedPanel;
    juce::Image mask;            // the blurred panel shape, one channel
    juce::Point<int> maskOrigin;
    int blurs = 0;
};
