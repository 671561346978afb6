#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

// The framework's binary wrapper around the state's XML ("VC2!", a 32-bit length,
// the UTF-8 text, a zero byte), read without trusting a byte of it.
//
// The framework's own readers are not safe on hostile input (PlainXmlScan.h says
// why), so the text must pass the plain-XML check, with the limits below, before
// it is parsed and turned into a tree.

namespace StateBlobLimits
{
    // Far above any real state (hours of learned material in every section of the
    // live set-up and both A/B slots), small enough to parse without harm.
    constexpr size_t maxTextBytes = 256u * 1024u * 1024u;

    // The writer nests five levels (params, applied, abSlotA, customWeightedRms, slot).
    constexpr int maxDepth = 16;
}

// True when `text` passes the plain-XML check within the state's limits.
bool isPlainStateXml (const char* text, size_t numBytes);

// The tree the blob holds, or an invalid tree when the blob is unusable: too short,
// wrong magic, a length of 0 or less, text that fails the check or does not parse.
// A length beyond the data reads only the bytes present.
juce::ValueTree readStateBlobTree (const void* data, int sizeInBytes);
