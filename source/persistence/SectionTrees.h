#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <mutex>
#include <optional>

#include "engine/sections/SectionState.h"
#include "engine/sections/StateSnapshot.h"

// The "section" tree (one SectionState) and the A/B snapshot trees (one
// StateSnapshot each) inside the state blob. Readers take defaults for missing
// keys and clamp what they read; they never reject a tree.

//==============================================================================
// Appends one "section" child. With a lock, the histories and frames are read
// under it (live sections); with an offset, "offset" is written (snapshots).
void writeSectionTree (juce::ValueTree& parent, int index, const SectionState& section,
                       std::optional<float> offsetDb = std::nullopt, std::mutex* lock = nullptr);

// "idx" … "seconds".
void writeSectionLearnProperties (juce::ValueTree& tree, int index, const SectionState& section);
// "analysisSeconds" … "customPartnerFrames"; empty blobs are not written.
void writeSectionHistoryProperties (juce::ValueTree& tree, const SectionState& section);
// "bypass", "locked", "linkGroup".
void writeSectionLinkProperties (juce::ValueTree& tree, const SectionState& section);

// The child's "idx" when it names a section 0..15, else -1 (skip the child).
int readSectionIndex (const juce::ValueTree& tree);

// Each reader sets every field of its group, a missing key giving the field's default.
// The history reader defaults "analysisSeconds" to the record's `seconds`, so it runs
// after the learn reader; the caller holds sectionLock around it for a live section.
void readSectionLearnProperties (const juce::ValueTree& tree, SectionState& section);
void readSectionHistoryProperties (const juce::ValueTree& tree, SectionState& section);
void readSectionLinkProperties (const juce::ValueTree& tree, SectionState& section);

//==============================================================================
// What a snapshot tree falls back on for the keys it may lack: the processor's
// current measurement settings.
struct SnapshotTreeDefaults
{
    int32_t measMode = 0;
    float rmsTime = 3.0f;
    int64_t customSettingsGeneration = 1;
    CustomWeightedRmsSettings customWeighting = makeStandardKCustomWeighting();
};

// Appends one snapshot tree of the given type ("abSlotA" or "abSlotB"), values as held.
void writeStateSnapshotTree (juce::ValueTree& parent, const juce::Identifier& type, const StateSnapshot& snapshot);

// Reads into the snapshot in place (it is not reset first): sections the tree has
// no child for keep what they held. Every section's re-measure flag then follows from
// the snapshot's own mode, generation and frames.
void readStateSnapshotTree (const SnapshotTreeDefaults& defaults, const juce::ValueTree& tree, StateSnapshot& snapshot);
