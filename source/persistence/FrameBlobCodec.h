#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

// Learned histories and frame vectors as text attributes: little-endian records
// in the framework's MemoryBlock base-64 text form ("<byte count>.<characters>").
// Encoders give an empty string for nothing to store. Decoders accept exactly the
// form the encoders write and otherwise give the empty result (empty vector or
// null), without trusting the byte count: the text must hold precisely the
// characters that count implies, all from the alphabet.

namespace FrameBlobLimits
{
    // A day of 100 ms records: far beyond any learn, small enough that a stored
    // count can never ask for an absurd block.
    constexpr size_t maxRecords = 24 * 60 * 60 * 10;

    constexpr size_t historyRecordBytes = 8;
    constexpr size_t analysisFrameRecordBytes = 36;
    constexpr size_t customFrameRecordBytes = 20;
}

using AnalysisFrames = std::shared_ptr<const std::vector<AnalysisFrame>>;
using CustomRmsFrames = std::shared_ptr<const std::vector<CustomRmsFrame>>;

// Elements past FrameBlobLimits::maxRecords are not stored.
juce::String encodeHistory (const std::vector<double>& history);

// Non-finite or negative energies read as 0.
std::vector<double> decodeHistory (const juce::var& stored);

juce::String encodeAnalysisFrames (const AnalysisFrames& frames);

// A non-finite or negative sum reads as 0, a negative count as 0.
AnalysisFrames decodeAnalysisFrames (const juce::var& stored);

// A sum that is not finite or negative is written as 0, a negative count as 0.
juce::String encodeCustomRmsFrames (const CustomRmsFrames& frames);

// Any record the encoder could not have written (sum not finite or negative,
// count negative) rejects the whole blob.
CustomRmsFrames decodeCustomRmsFrames (const juce::var& stored);
