#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's text layout wraps only at spaces, so Japanese text (which has none) runs off
// its line. This puts line breaks into such text where it must wrap at `maxWidth` in `font`:
// between any two Japanese characters and at spaces, never before closing punctuation or small
// kana and never after an opening bracket; Latin words stay whole. A space where a line breaks
// is dropped; existing line breaks are kept.
juce::String insertJapaneseLineBreaks (const juce::String& text, const juce::Font& font, float maxWidth);
