/*
 * Redirects HOME and XDG_CONFIG_HOME to a fresh temporary folder for the object's lifetime, and on
 * destruction puts both back as they were, whether set or unset.
 */
#include "uisupport/ScopedTempHome.h"

#include <cstdlib>

namespace uitest
{
    namespace
    {
        // Tells an unset variable from an empty one: unset gives false and an empty value.
        bool readVariable (const char* name, juce::String& value)
        {
            const char* text = std::getenv (name);
            value = text != nullptr ? juce::String (text) : juce::String();
            return text != nullptr;
        }

        void restoreVariable (const char* name, bool existed, const juce::String& value)
        {
            if (existed)
                setenv (name, value.toRawUTF8(), 1);
            else
                unsetenv (name);
        }
    }

    ScopedTempHome::ScopedTempHome()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      // Test processes run in parallel: a unique name.
                      .getChildFile ("kestrune-ui-home-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
        configFolder().createDirectory();
        // The old values are read before the setenv calls below overwrite them.
        hadHome = readVariable ("HOME", oldHome);
        hadConfig = readVariable ("XDG_CONFIG_HOME", oldConfig);
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_CONFIG_HOME", configFolder().getFullPathName().toRawUTF8(), 1);
    }

    ScopedTempHome::~ScopedTempHome()
    {
        restoreVariable ("HOME", hadHome, oldHome);
        restoreVariable ("XDG_CONFIG_HOME", hadConfig, oldConfig);
        // The variables are restored first, so nothing points at the folder once it is gone.
        folder.deleteRecursively();
    }
}
