#pragma once

#include <juce_core/juce_core.h>

// Host-visible parameter identifiers. The offset IDs are built by
// KestruneProcessor::makeOffsetParameterId.
namespace ParameterIds
{
    extern const juce::String role;
    extern const juce::String section;
    extern const juce::String targetLufs;
    extern const juce::String instOffset;

    constexpr const char* offsetPrefix = "offset_";
    constexpr int numSections = 16;
}
