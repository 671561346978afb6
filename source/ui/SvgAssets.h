#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The embedded single-colour pictures, drawn black and recoloured at draw time.
// resourceName is the embedded name, e.g. "icon_lock_svg"; null for an unknown name.
std::unique_ptr<juce::Drawable> loadSvgResource (const char* resourceName);

// The picture with its black replaced by `colour`.
std::unique_ptr<juce::Drawable> loadSvgResource (const char* resourceName, juce::Colour colour);
