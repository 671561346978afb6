#pragma once

#include "PlainXmlScan.h"

#include <juce_core/juce_core.h>

// The settings file in the framework's XML properties form: a "PROPERTIES" root with one
// "VALUE" element per key, the text in its "val" attribute, or, for a value that is
// itself XML (the preset list), that XML as the element's child.
//
// The framework's PropertiesFile is not used to read or write it: it hands the whole file,
// and every value it saves, to the XML parser unchecked, so one planted or received text
// could crash the host. Here the file is read once and checked before it is parsed, and a
// value becomes a child element only when it passes the same check.
namespace settingsfile
{
    // Far above any real file (a preset takes under 1 KB), and no deeper than the five
    // levels the preset list needs.
    inline constexpr PlainXmlLimits limits { 64u * 1024u * 1024u, 16 };

    enum class FileState
    {
        missing,  // no file yet
        readable, // values holds every named value it has
        damaged   // not a plain properties document: nothing of it is used
    };

    struct Content
    {
        FileState state = FileState::missing;
        juce::StringPairArray values { false };
    };

    Content read (const juce::File& file);

    // Replaces the file with these values (through a temporary file, so readers see the
    // old or the new content), creating its folder; false when it could not be written.
    bool write (const juce::File& file, const juce::StringPairArray& values);
}
