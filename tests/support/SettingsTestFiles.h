#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// Temporary settings folders and direct access to the settings file's XML, so
// tests can see what was really written and plant what a user might have left.
namespace settingstest
{
    using KeyValues = std::vector<std::pair<juce::String, juce::String>>;

    // A new empty folder in the system's temporary folder, removed with its contents.
    class TempFolder
    {
    public:
        TempFolder();
        ~TempFolder();

        const juce::File& get() const noexcept { return folder; }
        juce::File settingsFile() const { return folder.getChildFile ("Kestrune.settings"); }

    private:
        juce::File folder;
    };

    // The text stored under `key`, or nothing when the file or the key is absent, or the
    // file fails the plain-XML check (so a planted file cannot crash the test itself).
    std::optional<juce::String> storedText (const juce::File& settingsFile, const juce::String& key);

    // Undoes the escaping of outside text in the file (%25 %3C %3E %26).
    juce::String unescapeMarkup (const juce::String& stored);

    // A settings file in the framework's XML properties format holding these values.
    void writeSettingsFile (const juce::File& settingsFile, const KeyValues& values);
}
