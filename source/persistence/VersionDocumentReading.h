#pragma once

#include <juce_core/juce_core.h>

// What a received answer to the version request means.
struct VersionDocumentOutcome
{
    juce::String status;  // the text stored as the fetch status
    juce::String snippet; // cleaned start of the body, for every received answer
    juce::String version; // set on success only, a version text
    juce::String url;     // "" unless a safe https address
    bool succeeded = false;
};

namespace versiondocument
{
    inline constexpr int snippetLength = 200;
    inline constexpr int maxJsonDepth = 16;

    // Status "http <code>" for anything but 200, "empty", "parse-fail" (not UTF-8,
    // too deep, not JSON, or neither object nor array), "no-version-field" (no
    // "version", or its text is not a version: versiontext::isVersionText) or "ok 200".
    VersionDocumentOutcome read (int httpStatus, const juce::MemoryBlock& body);
}
