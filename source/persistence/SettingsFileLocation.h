#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where the per-user settings file lives and how the framework opens it.

// The properties-file options of the settings file ("Kestrune/Kestrune.settings", XML,
// per user). The inter-process lock is left for the owner to set.
juce::PropertiesFile::Options makeSettingsFileOptions();

// Linux: $XDG_CONFIG_HOME/Kestrune/Kestrune.settings, or ~/.config/... when that variable
// is unset, empty or relative. Elsewhere: the framework's application-data folder.
juce::File getUserSettingsFile();
