/*
 * Defines the string IDs of the four fixed, non-offset host parameters.
 */
#include "engine/processor/ParameterIds.h"

namespace ParameterIds
{
    const juce::String role ("role");
    const juce::String section ("section");
    const juce::String targetLufs ("targetLufs");
    const juce::String instOffset ("instOffset");
}
