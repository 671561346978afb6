/*
 * Converts section records and A/B snapshots to and from ValueTrees. Writing splits a section into
 * learn, history and link property groups; the history group is taken under the caller's lock when
 * one is given, and empty blobs are left out. Reading falls back on defaults for missing keys,
 * bounds ranged values and skips children with a bad index. For snapshots, it then derives each
 * section's re-measure flag from the frames read rather than from stored data.
 */
#include "SectionTrees.h"

#include "CustomWeightingTree.h"
#include "FrameBlobCodec.h"
#include "RemeasureRule.h"
#include "StoredTreeValues.h"

namespace
{
    // The value a missing selfLufs, partnerLufs or instMeasuredLufs reads as.
    constexpr float noLevel = -120.0f;

    namespace key
    {
        // Property and child names as stored. A value saved under a name that is later changed is
        // no longer found and reads as its default.
        const char* const section = "section";
        const char* const idx = "idx";
        const char* const frozen = "frozen";
        const char* const gainDb = "gainDb";
        const char* const selfLufs = "selfLufs";
        const char* const partnerLufs = "partnerLufs";
        const char* const seconds = "seconds";
        const char* const analysisSeconds = "analysisSeconds";
        const char* const trimStart = "trimStart";
        const char* const trimEnd = "trimEnd";
        const char* const selfHistory = "selfHistory";
        const char* const partnerHistory = "partnerHistory";
        const char* const selfFrames = "selfFrames";
        const char* const partnerFrames = "partnerFrames";
        const char* const customSelfFrames = "customSelfFrames";
        const char* const customPartnerFrames = "customPartnerFrames";
        const char* const offset = "offset";
        const char* const bypass = "bypass";
        const char* const locked = "locked";
        const char* const linkGroup = "linkGroup";

        // Snapshot-level keys, stored on the slot tree itself rather than on its section children.
        const char* const linkOffsets = "linkOffsets";
        const char* const sectionIdx = "sectionIdx";
        const char* const measMode = "measMode";
        const char* const rmsTime = "rmsTime";
        const char* const customSettingsGeneration = "customSettingsGeneration";
        const char* const customWeightedRms = "customWeightedRms";
        const char* const targetLufs = "targetLufs";
        const char* const instOffset = "instOffset";
        const char* const instFrozen = "instFrozen";
        const char* const instMatchGain = "instMatchGain";
        const char* const instMeasuredLufs = "instMeasuredLufs";
        const char* const instTrimStart = "instTrimStart";
        const char* const instTrimEnd = "instTrimEnd";
        const char* const instAnalysisSeconds = "instAnalysisSeconds";
        const char* const instHistory = "instHistory";
    }

    // Ranges the rest of the plug-in holds these values to.
    namespace range
    {
        // Bounds passed to the readers below; values are not limited on the write side.
        constexpr int maxLinkGroup = 3;
        constexpr int maxMeasMode = 2;
        constexpr float minRmsTime = 0.5f, maxRmsTime = 10.0f;
        constexpr float minTargetLufs = -36.0f, maxTargetLufs = -6.0f;
        constexpr float maxInstOffset = 6.0f;
        constexpr float maxInstMatchGain = 24.0f;
    }

    void setFloat (juce::ValueTree& tree, const char* name, float value)
    {
        // Stored as a double, which holds every float exactly, so the value reads back unchanged.
        tree.setProperty (name, (double) value, nullptr);
    }

    void setFlag (juce::ValueTree& tree, const char* name, bool value)
    {
        tree.setProperty (name, value ? 1 : 0, nullptr);
    }

    void setBlobUnlessEmpty (juce::ValueTree& tree, const char* name, const juce::String& blob)
    {
        // An empty encoding writes no key at all, and the missing-key path of the reader restores
        // the empty field.
        if (blob.isNotEmpty())
            tree.setProperty (name, blob, nullptr);
    }

    // A missing key reaches the decoders as empty text, which empties the field.
    juce::var storedBlob (const juce::ValueTree& tree, const char* name)
    {
        return tree.getProperty (name, juce::String());
    }

    // Bounds a stored value to 0..1; used for the trim positions.
    float readFraction (const juce::ValueTree& tree, const char* name, float fallback)
    {
        return readTreeFloat (tree, name, fallback, 0.0f, 1.0f);
    }

    //==============================================================================
    void writeSnapshotSettings (juce::ValueTree& tree, const StateSnapshot& snapshot)
    {
        setFlag (tree, key::linkOffsets, snapshot.linkOffsets);
        tree.setProperty (key::sectionIdx, (int) snapshot.sectionIdx, nullptr);
        tree.setProperty (key::measMode, (int) snapshot.measMode, nullptr);
        setFloat (tree, key::rmsTime, snapshot.rmsTime);
        // Written as a 64-bit value so a large generation is not truncated.
        tree.setProperty (key::customSettingsGeneration, (juce::int64) snapshot.customSettingsGeneration, nullptr);
        // The weighting goes in as a child tree, not a property. The reader looks for a child
        // named customWeightedRms and takes the defaults' weighting when there is none.
        tree.appendChild (writeCustomWeightingTree (snapshot.customWeighting), nullptr);
    }

    void writeSnapshotInstResult (juce::ValueTree& tree, const StateSnapshot& snapshot)
    {
        setFloat (tree, key::targetLufs, snapshot.targetLufs);
        setFloat (tree, key::instOffset, snapshot.instOffset);
        setFlag (tree, key::instFrozen, snapshot.instFrozen);
        setFloat (tree, key::instMatchGain, snapshot.instMatchGain);
        setFloat (tree, key::instMeasuredLufs, snapshot.instMeasuredLufs);
        setFloat (tree, key::instTrimStart, snapshot.instTrimStart);
        setFloat (tree, key::instTrimEnd, snapshot.instTrimEnd);
        setFloat (tree, key::instAnalysisSeconds, snapshot.instAnalysisSeconds);
        setBlobUnlessEmpty (tree, key::instHistory, encodeHistory (snapshot.instHistory));
    }

    void readSnapshotSettings (const SnapshotTreeDefaults& defaults, const juce::ValueTree& tree,
                               StateSnapshot& snapshot)
    {
        // Only measMode, rmsTime, the weighting and the generation fall back on the processor's
        // current settings; the other keys have fixed fallbacks.
        snapshot.linkOffsets = readTreeFlag (tree, key::linkOffsets, false);
        snapshot.sectionIdx = readTreeInt (tree, key::sectionIdx, 0);
        snapshot.measMode = readTreeInt (tree, key::measMode, defaults.measMode, 0, range::maxMeasMode);
        snapshot.rmsTime = readTreeFloat (tree, key::rmsTime, defaults.rmsTime, range::minRmsTime, range::maxRmsTime);

        const auto weighting = tree.getChildWithName (key::customWeightedRms);
        snapshot.customWeighting = weighting.isValid() ? readCustomWeightingTree (weighting)
                                                       : defaults.customWeighting;
        snapshot.customSettingsGeneration = readTreeInt64 (tree, key::customSettingsGeneration,
                                                           defaults.customSettingsGeneration);
    }

    void readSnapshotInstResult (const juce::ValueTree& tree, StateSnapshot& snapshot)
    {
        // A missing target reads as -18. The instance offset and match gain are bounded to ±6 and
        // ±24.
        snapshot.targetLufs = readTreeFloat (tree, key::targetLufs, -18.0f, range::minTargetLufs, range::maxTargetLufs);
        snapshot.instOffset = readTreeFloat (tree, key::instOffset, 0.0f, -range::maxInstOffset, range::maxInstOffset);
        snapshot.instFrozen = readTreeFlag (tree, key::instFrozen, false);
        snapshot.instMatchGain = readTreeFloat (tree, key::instMatchGain, 0.0f,
                                                -range::maxInstMatchGain, range::maxInstMatchGain);
        snapshot.instMeasuredLufs = readTreeFloat (tree, key::instMeasuredLufs, noLevel);
        snapshot.instTrimStart = readFraction (tree, key::instTrimStart, 0.0f);
        snapshot.instTrimEnd = readFraction (tree, key::instTrimEnd, 1.0f);
        snapshot.instAnalysisSeconds = readTreeFloat (tree, key::instAnalysisSeconds, 0.0f);
        snapshot.instHistory = decodeHistory (storedBlob (tree, key::instHistory));
    }

    // Children that are not "section", or whose idx is out of range, are skipped, so a section
    // with no valid child keeps what the snapshot held. A repeated idx is read again over the
    // earlier one. The learn reader runs before the history reader because the latter's
    // analysisSeconds fallback uses seconds.
    void readSnapshotSections (const juce::ValueTree& tree, StateSnapshot& snapshot)
    {
        for (const auto& child : tree)
        {
            if (! child.hasType (key::section))
                continue;

            const int index = readSectionIndex (child);

            if (index < 0)
                continue;

            auto& section = snapshot.sections[(size_t) index];
            readSectionLearnProperties (child, section);
            readSectionHistoryProperties (child, section);
            snapshot.offsets[(size_t) index] = readTreeFloat (child, key::offset, 0.0f);
            readSectionLinkProperties (child, section);
        }
    }
}

//==============================================================================
void writeSectionTree (juce::ValueTree& parent, int index, const SectionState& section,
                       std::optional<float> offsetDb, std::mutex* lock)
{
    // Only the history and frame group is read under the lock; the learn and link values are
    // single atomic loads taken outside it.
    juce::ValueTree tree (key::section);
    writeSectionLearnProperties (tree, index, section);

    if (lock != nullptr)
    {
        const std::lock_guard<std::mutex> guard (*lock);
        writeSectionHistoryProperties (tree, section);
    }
    else
    {
        writeSectionHistoryProperties (tree, section);
    }

    // Without an offset the key is left out; reading such a tree as a snapshot gives an offset of
    // 0.
    if (offsetDb.has_value())
        setFloat (tree, key::offset, *offsetDb);

    writeSectionLinkProperties (tree, section);
    parent.appendChild (tree, nullptr);
}

void writeSectionLearnProperties (juce::ValueTree& tree, int index, const SectionState& section)
{
    // The index is written as given; readSectionIndex drops one outside the section range when it
    // is read back.
    tree.setProperty (key::idx, index, nullptr);
    setFlag (tree, key::frozen, section.frozen.load());
    setFloat (tree, key::gainDb, section.gainDb.load());
    setFloat (tree, key::selfLufs, section.selfLufs.load());
    setFloat (tree, key::partnerLufs, section.partnerLufs.load());
    setFloat (tree, key::seconds, section.seconds.load());
}

void writeSectionHistoryProperties (juce::ValueTree& tree, const SectionState& section)
{
    setFloat (tree, key::analysisSeconds, section.analysisSeconds.load());
    setFloat (tree, key::trimStart, section.trimStart.load());
    setFloat (tree, key::trimEnd, section.trimEnd.load());
    setBlobUnlessEmpty (tree, key::selfHistory, encodeHistory (section.selfHistory));
    setBlobUnlessEmpty (tree, key::partnerHistory, encodeHistory (section.partnerHistory));
    setBlobUnlessEmpty (tree, key::selfFrames, encodeAnalysisFrames (section.selfFrames));
    setBlobUnlessEmpty (tree, key::partnerFrames, encodeAnalysisFrames (section.partnerFrames));
    setBlobUnlessEmpty (tree, key::customSelfFrames, encodeCustomRmsFrames (section.customSelfFrames));
    setBlobUnlessEmpty (tree, key::customPartnerFrames, encodeCustomRmsFrames (section.customPartnerFrames));
}

void writeSectionLinkProperties (juce::ValueTree& tree, const SectionState& section)
{
    setFlag (tree, key::bypass, section.bypass.load());
    setFlag (tree, key::locked, section.locked.load());
    // Written as held; the reader bounds it to 0..3.
    tree.setProperty (key::linkGroup, section.linkGroup.load(), nullptr);
}

//==============================================================================
int readSectionIndex (const juce::ValueTree& tree)
{
    // Read as a 64-bit value, so a huge stored idx is rejected instead of wrapping into range. A
    // missing key gives -1, as does a negative idx or one equal to numSections.
    const auto index = readTreeInt64 (tree, key::idx, -1);
    return index >= 0 && index < StateSnapshot::numSections ? (int) index : -1;
}

void readSectionLearnProperties (const juce::ValueTree& tree, SectionState& section)
{
    // A missing frozen flag leaves the section unlearned, with levels at -120 and gain at 0.
    section.frozen.store (readTreeFlag (tree, key::frozen, false));
    section.gainDb.store (readTreeFloat (tree, key::gainDb, 0.0f));
    section.selfLufs.store (readTreeFloat (tree, key::selfLufs, noLevel));
    section.partnerLufs.store (readTreeFloat (tree, key::partnerLufs, noLevel));
    section.seconds.store (readTreeFloat (tree, key::seconds, 0.0f));
}

void readSectionHistoryProperties (const juce::ValueTree& tree, SectionState& section)
{
    section.analysisSeconds.store (readTreeFloat (tree, key::analysisSeconds, section.seconds.load()));

    // Both ends are bounded to 0..1 and then ordered. A swapped pair such as start 0.8, end 0.2
    // reads as 0.2..0.8.
    const auto start = readFraction (tree, key::trimStart, 0.0f);
    const auto end = readFraction (tree, key::trimEnd, 1.0f);
    section.trimStart.store (std::min (start, end));
    section.trimEnd.store (std::max (start, end));

    section.selfHistory = decodeHistory (storedBlob (tree, key::selfHistory));
    section.partnerHistory = decodeHistory (storedBlob (tree, key::partnerHistory));
    section.selfFrames = decodeAnalysisFrames (storedBlob (tree, key::selfFrames));
    section.partnerFrames = decodeAnalysisFrames (storedBlob (tree, key::partnerFrames));
    section.customSelfFrames = decodeCustomRmsFrames (storedBlob (tree, key::customSelfFrames));
    section.customPartnerFrames = decodeCustomRmsFrames (storedBlob (tree, key::customPartnerFrames));
}

void readSectionLinkProperties (const juce::ValueTree& tree, SectionState& section)
{
    section.bypass.store (readTreeFlag (tree, key::bypass, false));
    section.locked.store (readTreeFlag (tree, key::locked, false));
    section.linkGroup.store (readTreeInt (tree, key::linkGroup, 0, 0, range::maxLinkGroup));
}

//==============================================================================
void writeStateSnapshotTree (juce::ValueTree& parent, const juce::Identifier& type, const StateSnapshot& snapshot)
{
    // Settings and instance values go on the slot tree itself. Then one section child per index
    // follows in order, each with its offset and without a lock.
    juce::ValueTree tree (type);
    writeSnapshotSettings (tree, snapshot);
    writeSnapshotInstResult (tree, snapshot);

    for (int i = 0; i < StateSnapshot::numSections; ++i)
        writeSectionTree (tree, i, snapshot.sections[(size_t) i], snapshot.offsets[(size_t) i]);

    parent.appendChild (tree, nullptr);
}

void readStateSnapshotTree (const SnapshotTreeDefaults& defaults, const juce::ValueTree& tree, StateSnapshot& snapshot)
{
    // Settings are read first because the re-measure pass below uses the mode and generation they
    // set.
    readSnapshotSettings (defaults, tree, snapshot);
    readSnapshotInstResult (tree, snapshot);
    readSnapshotSections (tree, snapshot);

    // The slot's own mode and generation decide, as they do for the live sections.
    const int64_t generation = snapshot.customSettingsGeneration != 0 ? snapshot.customSettingsGeneration : 1;
    // A stored generation of 0 counts as 1, and the mode is bounded to 0..2 before the rule runs.
    // Example: a slot in mode 2 with generation 3 whose custom frames carry generation 2 gets its
    // flag set. Only the flag is set here; the levels and gain are left as read.
    for (auto& section : snapshot.sections)
        section.needsRemeasure.store (needsRemeasureIn (section, juce::jlimit (0, 2, (int) snapshot.measMode), generation));
}
