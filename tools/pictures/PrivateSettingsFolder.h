#pragma once

#include "persistence/AppSettings.h"

#include <cstdlib>

namespace pictures
{
    // What the pictured UI stores (presets, update notices) lives in a settings file of its
    // own, never the user's, for the object's lifetime.
    class PrivateSettingsFolder
    {
    public:
        PrivateSettingsFolder()
        {
            folder = juce::File::createTempFile ("orvalen-pictures");
            folder.createDirectory();
            const char* old = std::getenv ("XDG_CONFIG_HOME");
            hadOld = old != nullptr;
            oldValue = hadOld ? old : "";
            ::setenv ("XDG_CONFIG_HOME", folder.getFullPathName().toRawUTF8(), 1);
            delete AppSettings::getInstance();
        }

        ~PrivateSettingsFolder()
        {
            delete AppSettings::getInstance();
            if (hadOld)
                ::setenv ("XDG_CONFIG_HOME", oldValue.toRawUTF8(), 1);
            else
                ::unsetenv ("XDG_CONFIG_HOME");
            folder.deleteRecursively();
        }

    private:
        juce::File folder;
        juce::String oldValue;
        bool hadOld = false;
    };
}
