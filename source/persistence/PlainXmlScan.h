#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

// The check that XML text from outside (a host's state, the settings file, anything a
// user or another program may have written) passes before the framework's parser sees it.
//
// That parser is not safe on hostile input: it expands entities declared in a DOCTYPE
// without limit (an entity that names itself recurses until the stack is gone), fetches
// files an external DTD names, and recurses once per nesting level. So only the plain
// form this system writes passes: an optional XML declaration, then one element with
// elements, quoted attributes, character data and short references ("&amp;", "&#13;")
// inside. No DOCTYPE, comment, CDATA section or processing instruction, no attribute
// named "base64:..." (the tree conversion would decode it on its own), well-formed
// UTF-8 without NUL, within a size and a nesting depth.

struct PlainXmlLimits
{
    size_t maxBytes;
    int maxDepth;
};

bool isPlainXml (const char* text, size_t numBytes, PlainXmlLimits limits);
bool isPlainXml (const juce::String& text, PlainXmlLimits limits);

// The element the text holds; null when the text fails the check or does not parse.
std::unique_ptr<juce::XmlElement> parsePlainXml (const juce::String& text, PlainXmlLimits limits);
