#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Thins a polyline whose points run left to right so that each column half a unit wide
// (one pixel at the largest zoom) keeps at most its first, lowest, highest and last point,
// in their original order. The stroked line looks the same; a three-hour learn then
// paints about as fast as a short one.
std::vector<juce::Point<float>> decimatePerPixelColumn (const std::vector<juce::Point<float>>& points);
