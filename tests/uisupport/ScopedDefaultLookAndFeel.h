#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Installs a look-and-feel as the process-wide default for its lifetime, as the editor does,
// and resets it afterwards; clears the typeface cache both times (fonts without a typeface
// are resolved through the default look-and-feel and cached process-wide).
namespace uitest
{
    class ScopedDefaultLookAndFeel
    {
    public:
        explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel);
        ~ScopedDefaultLookAndFeel();
    };
}
