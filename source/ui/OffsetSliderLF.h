#pragma once

#include "ui/FlatLookAndFeel.h"

// The offset sliders: a thin grey track, teal fill from the value 0 to the thumb, and a round
// thumb that stays 7 px inside the track's ends.
class OffsetSliderLF : public FlatLookAndFeel
{
public:
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
};
