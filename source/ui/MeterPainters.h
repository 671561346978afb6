#pragma once

#include <juce_graphics/juce_graphics.h>

// The loudness bar painters. Levels are dB; -120 is no value, and anything that is not a
// finite number is drawn as no value.

// The meter's background: 0xff121519 at the top edge to 0xff090c10 at the bottom edge.
void fillMeterBackground (juce::Graphics& g, juce::Rectangle<float> rect);

// A tall bar over rangeMin..rangeMax with the value text above it, optional scale column,
// ghost band (the level before gain), marker and target lines and the two peak columns
// (fixed -48..0 dB). Null colours take their defaults. The caption is not drawn here.
void paintVerticalMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption,
                         float value, float fillAlpha, int learnState, float ghostLevel,
                         float markerLevel, float targetLevel, float referenceLevel,
                         bool tagAtTarget, bool showScale, const juce::String& markerTag,
                         const juce::Colour* fillColour, const juce::Colour* boostColour,
                         const juce::Colour* targetColour, const juce::Colour* markerColour,
                         bool scaleOnRight, float peakLeft, float peakRight,
                         float barWidth, float rangeMin, float rangeMax);

// A compact one-line bar over a fixed -36..0 dB with caption column, ticks, reference,
// target and marker lines and the value in LUFS inside the bar.
void paintHorizontalMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption,
                           float value, float fillAlpha, int learnState, float ghostLevel,
                           float markerLevel, float targetLevel, float referenceLevel, bool tagTarget);

// The value text of both painters: one decimal, "-inf" below -100 dB.
juce::String meterValueText (float value);
