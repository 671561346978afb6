#pragma once

#include <juce_graphics/juce_graphics.h>

// The embedded typefaces. Each is parsed once per process on first use and shared by every
// editor of every instance.
juce::Typeface::Ptr getSansTypeface();
juce::Typeface::Ptr getSansBoldTypeface();
juce::Typeface::Ptr getWideSansTypeface();
juce::Typeface::Ptr getMonoTypeface();
juce::Typeface::Ptr getMonoBoldTypeface();
juce::Typeface::Ptr getJapaneseTypeface();
juce::Typeface::Ptr getJapaneseBoldTypeface();

// The bold monospace face when the bold bit (1) is set, else the regular one.
juce::Typeface::Ptr getMonoTypefaceForStyle (int styleFlags);
