#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures of components without a display, saved as test artefacts, and pixel probes at
// positions the test computes from the layout (text pixels are never compared byte for byte).
namespace uitest
{
    // The component painted into an image at the given scale (its children included).
    juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

    // Writes the image as <artefact folder>/<name>.png and returns the file. The folder is
    // test-artefacts/ under the build directory.
    juce::File saveArtefact (const juce::Image& image, const juce::String& name);
    juce::File artefactFolder();

    // Pixel at (x, y) in component units of an image rendered at `scale`.
    juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale = 1.0f);

    // Every channel within `tolerance` (anti-aliasing and alpha rounding).
    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance = 3);

    // The colour `over` composited on the opaque `under`, as a paint would leave it.
    juce::Colour blended (juce::Colour under, juce::Colour over);

    // Number of pixels in the area (component units) whose colour is close to `colour`.
    int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                     int tolerance = 3, float scale = 1.0f);
}
