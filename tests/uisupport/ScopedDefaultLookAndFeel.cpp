/*
 * Makes the given look-and-feel the global default while the object lives, then clears it,
 * flushing the typeface cache at both ends.
 */
#include "uisupport/ScopedDefaultLookAndFeel.h"

namespace uitest
{
    ScopedDefaultLookAndFeel::ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ScopedDefaultLookAndFeel::~ScopedDefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}
