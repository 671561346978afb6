/*
 * Makes and removes scratch settings folders and reads or writes the settings XML directly.
 * storedText parses the file and finds the VALUE child whose name matches. writeSettingsFile
 * builds the same PROPERTIES/VALUE layout, and unescapeMarkup reverses the percent escapes.
 */
#include "SettingsTestFiles.h"

#include "persistence/PlainXmlScan.h"

namespace settingstest
{
    TempFolder::TempFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      // Test processes run in parallel: a unique name, not the first free one.
                      .getChildFile ("kestrune-settings-test-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    TempFolder::~TempFolder()
    {
        // Removes the folder with everything the test wrote inside it.
        folder.deleteRecursively();
    }

    std::optional<juce::String> storedText (const juce::File& settingsFile, const juce::String& key)
    {
        const auto doc = parsePlainXml (settingsFile.loadFileAsString(), { 64u * 1024u * 1024u, 16 });

        if (doc == nullptr)
            return std::nullopt;

        for (auto* value : doc->getChildWithTagNameIterator ("VALUE"))
        {
            if (value->getStringAttribute ("name") != key)
                continue;

            // The first VALUE with a matching name wins. A nested element comes back as one line
            // of XML without a header; otherwise the val attribute is returned.
            if (auto* nested = value->getFirstChildElement())
                return nested->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

            return value->getStringAttribute ("val");
        }

        return std::nullopt;
    }

    void writeSettingsFile (const juce::File& settingsFile, const KeyValues& values)
    {
        juce::XmlElement doc ("PROPERTIES");

        for (const auto& [key, text] : values)
        {
            auto* value = doc.createNewChildElement ("VALUE");
            value->setAttribute ("name", key);
            value->setAttribute ("val", text);
        }

        doc.writeTo (settingsFile);
    }

    juce::String unescapeMarkup (const juce::String& stored)
    {
        // "%25" is replaced last, so a stored "%253C" becomes "%3C" rather than "<".
        return stored.replace ("%26", "&").replace ("%3E", ">").replace ("%3C", "<").replace ("%25", "%");
    }
}
