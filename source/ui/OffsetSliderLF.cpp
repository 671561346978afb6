/*
 * Draws the offset slider as a grey rounded track, an accent fill between the track position of
 * value 0 and the thumb, and a round accent thumb with a dark outline kept inside the track.
 */
#include "ui/OffsetSliderLF.h"

#include "ui/Palette.h"

namespace
{
    constexpr float trackHeight = 3.0f;
    constexpr float thumbDiameter = 14.0f;
}

void OffsetSliderLF::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPos, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto left = (float) x, w = (float) width;
    const auto cy = (float) y + (float) height / 2.0f;
    const auto trackTop = cy - trackHeight / 2.0f;

    g.setColour (juce::Colour (palette::secondary));
    g.fillRoundedRectangle (left, trackTop, w, trackHeight, trackHeight / 2.0f);

    const auto minimum = slider.getMinimum(), maximum = slider.getMaximum();

    if (maximum > minimum)
    {
        // Maps value 0 linearly onto the track; with a range of -12..12 and a width of 240, zeroX
        // is left + 120.
        const auto zeroX = left + (float) ((0.0 - minimum) * (double) w / (maximum - minimum));
        const auto lo = juce::jmin (sliderPos, zeroX), hi = juce::jmax (sliderPos, zeroX);

        // Skips the fill when the thumb sits within half a pixel of zero, so no tiny stub is
        // drawn.
        if (hi > lo + 0.5f)
        {
            g.setColour (juce::Colour (palette::accent));
            g.fillRoundedRectangle (lo, trackTop, hi - lo, trackHeight, trackHeight / 2.0f);
        }
    }

    const auto radius = thumbDiameter / 2.0f;
    // Clamps the thumb centre to one radius from each end; the jmax keeps the upper limit from
    // falling below the lower one when the track is narrower than the thumb.
    const auto thumbX = juce::jlimit (left + radius, juce::jmax (left + radius, left + w - radius), sliderPos);
    const auto thumb = juce::Rectangle<float> (thumbDiameter, thumbDiameter).withCentre ({ thumbX, cy });
    g.setColour (juce::Colour (palette::accent));
    g.fillEllipse (thumb);
    g.setColour (juce::Colour (palette::surfaceDeepest));
    g.drawEllipse (thumb, 1.0f);
}
