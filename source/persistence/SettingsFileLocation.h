#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Where the per-user settings file lives.

// The framework's properties-file options that describe the settings file
// ("Kestrune/Kestrune.settings", XML, per user). They name the file; its content is
// read and written by SettingsFileFormat, never by the framework's PropertiesFile.
juce::PropertiesFile::Options makeSettingsFileOptions();

// Linux: $XDG_CONFIG_HOME/Kestrune/Kestrune.settings, or ~/.config/... when that variable
// is unset, empty or relative. Elsewhere: the framework's application-data folder.
juce::File getUserSettingsFile();
