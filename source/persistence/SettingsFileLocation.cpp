/*
 * Names the per-user settings file. The options fix its folder, name, suffix and XML form, and on
 * Linux and BSD the path is built from XDG_CONFIG_HOME instead of the framework's default.
 */
#include "SettingsFileLocation.h"

juce::PropertiesFile::Options makeSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Kestrune";
    options.filenameSuffix = "settings";
    options.folderName = "Kestrune";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

juce::File getUserSettingsFile()
{
    const auto options = makeSettingsFileOptions();

   #if JUCE_LINUX || JUCE_BSD
    // The framework would use ~/Kestrune; the desktop convention is the XDG config folder.
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // Only an absolute value is used. An unset, empty or relative XDG_CONFIG_HOME falls back to
    // ~/.config, giving ~/.config/Kestrune/Kestrune.settings.
    const auto configFolder = configHome.startsWithChar ('/') ? juce::File (configHome)
                                                              : juce::File ("~/.config");
    return configFolder.getChildFile (options.folderName)
                       .getChildFile (options.applicationName + "." + options.filenameSuffix);
   #else
    return options.getDefaultFile();
   #endif
}
