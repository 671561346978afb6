#pragma once

#include <juce_graphics/juce_graphics.h>

// The only way widgets obtain fonts. Style flags as juce::Font's: bold 1, italic 2 (ignored:
// there is no slanted face), underlined 4. No maker synthesises bold or italic.
juce::Font makeSansFont (float height, int styleFlags = juce::Font::plain);
juce::Font makeMonoFont (float height, int styleFlags = juce::Font::plain);
juce::Font makeWideSansFont (float height);
juce::Font makeJapaneseFont (float height);
juce::Font makeJapaneseBoldFont (float height);

// True at the first code point at or above U+3000 (CJK punctuation, kana, kanji,
// full-width forms and anything above). The faces without Japanese draw such characters as boxes.
bool containsJapaneseText (const juce::String& text);

// The Japanese face two units larger for a Japanese text, else the plain sans face.
juce::Font makeFontForText (const juce::String& text, float height);
