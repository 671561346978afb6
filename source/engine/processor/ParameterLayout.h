#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 20 host parameters in the order hosts list them.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

juce::String makeOffsetParameterId (int section);
