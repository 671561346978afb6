#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework has no font fallback: a character a face lacks is drawn as the face's
// missing-glyph box. This finds such characters before a user sees them.
namespace uitest
{
    // The characters of `text` (spaces and controls aside) that the font's typeface would
    // draw as its missing-glyph shape; empty when every character has a glyph.
    juce::String missingGlyphs (const juce::Font& font, const juce::String& text);
}
