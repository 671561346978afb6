#pragma once

#include <juce_core/juce_core.h>

// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder for its lifetime, so the
// per-user settings file a UI test touches is its own; restores both and removes the folder.
namespace uitest
{
    class ScopedTempHome
    {
    public:
        ScopedTempHome();
        ~ScopedTempHome();

        const juce::File& home() const noexcept { return folder; }
        juce::File configFolder() const { return folder.getChildFile (".config"); }

    private:
        juce::File folder;
        juce::String oldHome, oldConfig;
        bool hadHome = false, hadConfig = false;
    };
}
