/*
 * Reads and writes the settings file as a PROPERTIES root with VALUE children, keeping the
 * framework's parser away from unchecked text. read() loads at most one byte past the size limit,
 * drops a UTF-8 byte order mark, runs the plain-XML check and only then parses; any failure marks
 * the whole file damaged. write() stores each value as a child element when it parses as plain
 * XML, otherwise as the val attribute. read() turns either form back into text.
 */
#include "SettingsFileFormat.h"

namespace settingsfile
{
    namespace
    {
        constexpr const char* rootTag = "PROPERTIES";
        constexpr const char* valueTag = "VALUE";
        constexpr const char* nameAttribute = "name";
        constexpr const char* valueAttribute = "val";

        // Case-sensitive keys, the same as for a readable file.
        Content damagedContent() { return { FileState::damaged, juce::StringPairArray (false) }; }

        // At most one byte more than the limit, so an oversized file is seen without reading it all.
        bool readBounded (const juce::File& file, juce::MemoryBlock& data)
        {
            juce::FileInputStream in (file);
            if (! in.openedOk())
                return false;

            // Example: with the 64 MB limit, a 70 MB file yields the limit plus one byte, so the
            // size test fails without loading the rest.
            in.readIntoMemoryBlock (data, (ssize_t) limits.maxBytes + 1);
            return data.getSize() <= limits.maxBytes;
        }

        juce::String storedText (const juce::XmlElement& value)
        {
            // A child element becomes one line of XML text without a declaration; any elements
            // after the first are ignored.
            if (auto* child = value.getFirstChildElement())
                return child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());

            return value.getStringAttribute (valueAttribute);
        }
    }

    Content read (const juce::File& file)
    {
        // A file that does not exist is FileState::missing with no values, not a damaged file.
        if (! file.exists())
            return {};

        juce::MemoryBlock data;
        if (! readBounded (file, data))
            return damagedContent();

        auto* bytes = static_cast<const char*> (data.getData());
        auto size = data.getSize();

        if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
        {
            bytes += 3;
            size -= 3;
        }

        // Checked byte for byte before the parser sees any of it.
        if (! isPlainXml (bytes, size, limits))
            return damagedContent();

        const auto doc = juce::parseXML (juce::String::fromUTF8 (bytes, (int) size));
        if (doc == nullptr || ! doc->hasTagName (rootTag))
            return damagedContent();

        Content content { FileState::readable, juce::StringPairArray (false) };

        for (auto* value : doc->getChildWithTagNameIterator (valueTag))
        {
            const auto name = value->getStringAttribute (nameAttribute);
            // Values without a name are skipped; when a name repeats, the last one read is kept.
            if (name.isNotEmpty())
                content.values.set (name, storedText (*value));
        }

        return content;
    }

    bool write (const juce::File& file, const juce::StringPairArray& values)
    {
        if (file == juce::File() || file.isDirectory() || ! file.getParentDirectory().createDirectory())
            return false;

        juce::XmlElement doc (rootTag);
        const auto& keys = values.getAllKeys();

        for (int i = 0; i < keys.size(); ++i)
        {
            auto* element = doc.createNewChildElement (valueTag);
            element->setAttribute (nameAttribute, keys[i]);

            const auto& text = values.getAllValues()[i];

            if (auto child = parsePlainXml (text, limits))
                element->addChildElement (child.release());
            else
                element->setAttribute (valueAttribute, text);
        }

        return doc.writeTo (file, {});
    }
}
