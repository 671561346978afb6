/*
 * Builds the 20 host parameters: a role choice, a section choice over one letter per section,
 * sixteen offsets of -12 to +12 dB, a target of -36 to -6 LUFS and instOffset of -6 to +6 dB.
 * makeOffsetParameterId turns a section index into the ID each offset carries, so other code can
 * look the parameter up again.
 */
#include "engine/processor/ParameterLayout.h"
#include "engine/processor/ParameterIds.h"

namespace
{
    // Every parameter's ParameterID carries this version hint.
    constexpr int parameterVersionHint = 1;

    // Index 0 gives "A", 1 gives "B", up to 15 giving "P".
    juce::String sectionLetter (int section)
    {
        return juce::String::charToString ((juce::juce_wchar) ('A' + section));
    }

    std::unique_ptr<juce::AudioParameterFloat> makeDecibelParameter (const juce::String& id, const juce::String& name,
                                                                     float min, float max, float defaultValue,
                                                                     const juce::String& label)
    {
        // Linear range (skew 1) on a 0.1 step, so a value of 3.14 snaps to 3.1.
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint }, name,
                                                            juce::NormalisableRange<float> (min, max, 0.1f, 1.0f),
                                                            defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (label));
    }
}

juce::String makeOffsetParameterId (int section)
{
    // Out-of-range indices clamp, e.g. -1 gives "offset_A" and 20 gives "offset_P".
    return ParameterIds::offsetPrefix + sectionLetter (juce::jlimit (0, ParameterIds::numSections - 1, section));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Three role choices, the first selected by default.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::role, parameterVersionHint },
                                                              "Role",
                                                              juce::StringArray { juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")), "Inst", "Vocal" },
                                                              0));

    juce::StringArray letters;
    for (int i = 0; i < ParameterIds::numSections; ++i)
        letters.add (sectionLetter (i));

    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { ParameterIds::section, parameterVersionHint },
                                                              "Section", letters, 0));

    for (int i = 0; i < ParameterIds::numSections; ++i)
        layout.add (makeDecibelParameter (makeOffsetParameterId (i), "Offset " + sectionLetter (i), -12.0f, 12.0f, 0.0f, "dB"));

    layout.add (makeDecibelParameter (ParameterIds::targetLufs, "Target LUFS", -36.0f, -6.0f, -18.0f, "LUFS"));
    layout.add (makeDecibelParameter (ParameterIds::instOffset, "Inst Offset", -6.0f, 6.0f, 0.0f, "dB"));
    return layout;
}
