#pragma once

#include "engine/processor/KestruneProcessor.h"

#include <cstdint>
#include <string>
#include <vector>

// Processors with a full user state, and state blobs written by hand.
namespace statefixtures
{
    using Blob = std::vector<uint8_t>;

    // Sets a parameter in its own units, notifying the host, as an edit does.
    void setParameter (KestruneProcessor& processor, const juce::String& id, float value);
    float parameterValue (KestruneProcessor& processor, const juce::String& id);

    // Every stored field away from its default: parameters (a VOCAL), custom weighted RMS
    // with weighting generation 7, learned sections with histories and frames, an INST
    // result, an instance name, display settings and a different set-up in slot B.
    void fillRichState (KestruneProcessor& processor);

    // A learned section whose levels give `gainDb` with a zero offset.
    SectionState learnedSection (float selfLufs, float partnerLufs, uint64_t customGeneration);

    Blob saveState (KestruneProcessor& processor);
    void loadState (KestruneProcessor& processor, const Blob& blob);

    // The framework's binary wrapper: "VC2!", the length, the text, a zero byte.
    Blob wrapXml (const std::string& xmlText);
    // The same with a length field of our choosing.
    Blob wrapXmlWithLength (const std::string& xmlText, int32_t lengthField);

    // A "params" document with the given PARAM children and an "applied" child.
    std::string stateXml (const std::string& paramElements, const std::string& appliedAttributes,
                          const std::string& appliedChildren = {});

    // A table row's description as a test name: its letters and digits in camel case.
    std::string testNameOf (const char* description);

    // The 17 change stamps.
    std::vector<int64_t> changeStamps (const KestruneProcessor& processor);
}
