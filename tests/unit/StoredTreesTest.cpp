/*
 * Tests the readers and writers that turn section records, A/B state snapshots and custom
 * weighting settings into juce::ValueTree form and back. Each reading test parses a row of XML
 * into a tree, runs a reader over a record already holding other values, and compares the result
 * with a default record adjusted by that row's lambda. Each round-trip test writes a tree, passes
 * it through XML text so every property comes back as a string, and reads it again. learnedSection
 * and unusualWeighting supply values away from every default, and expectSameSection compares every
 * stored field of a section record.
 */
#include "persistence/CustomWeightingTree.h"
#include "persistence/FrameBlobCodec.h"
#include "persistence/SectionTrees.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
    juce::ValueTree treeFromXml (const juce::String& xml)
    {
        // parseXML gives null on text that is not well-formed XML; an invalid ValueTree is then
        // returned, which the tests catch with isValid before reading.
        const auto element = juce::parseXML (xml);
        return element != nullptr ? juce::ValueTree::fromXml (*element) : juce::ValueTree();
    }

    // What the state blob does to a tree: everything becomes attribute text.
    juce::ValueTree throughXml (const juce::ValueTree& tree)
    {
        // Writers store typed vars (doubles, ints, bools), but after this pass the readers see
        // only strings, as they would when loading a saved blob, so parsing and precision are
        // tested too.
        return treeFromXml (tree.createXml()->toString());
    }

    // Every field away from its default, with shared frame vectors.
    SectionState learnedSection (float base)
    {
        // base shifts every numeric field so sections built with different bases differ. With base
        // 0, one history entry and one frame sum become 0.
        SectionState s;
        s.frozen = true;
        s.selfLufs = -23.25f + base;
        s.partnerLufs = -17.5f + base;
        s.gainDb = 5.75f + base;
        s.seconds = 12.5f + base;
        s.analysisSeconds = 11.25f + base;
        s.trimStart = 0.125f;
        s.trimEnd = 0.875f;
        s.selfHistory = { 1.0e-3 * base, 2.0e-3, 3.0e-3 };
        s.partnerHistory = { 4.0e-2, 5.0e-2 };
        s.selfFrames = std::make_shared<const std::vector<AnalysisFrame>> (std::vector<AnalysisFrame> { { 0.5, 4800 }, { 0.25 * base, 4800 } });
        s.partnerFrames = std::make_shared<const std::vector<AnalysisFrame>> (std::vector<AnalysisFrame> { { 1.5, 4410 } });
        s.customSelfFrames = std::make_shared<const std::vector<CustomRmsFrame>> (
            std::vector<CustomRmsFrame> { { 0.75, 4800, 9 }, { 0.0, 0, 9 } });
        s.customPartnerFrames = std::make_shared<const std::vector<CustomRmsFrame>> (
            std::vector<CustomRmsFrame> { { 2.0, 4800, (uint64_t (1) << 63) + 3 } });
        s.bypass = true;
        s.locked = true;
        s.linkGroup = 2;
        return s;
    }

    template <typename Frame, typename Same>
    void expectSameFrames (const std::shared_ptr<const std::vector<Frame>>& a,
                           const std::shared_ptr<const std::vector<Frame>>& b, Same same)
    {
        // Both pointers must be null or both set; vectors are compared by content, not by pointer,
        // so a read that builds new vectors still matches. A failed ASSERT returns from this
        // helper only.
        ASSERT_EQ (a == nullptr, b == nullptr);
        if (a == nullptr)
            return;
        ASSERT_EQ (a->size(), b->size());
        for (size_t i = 0; i < a->size(); ++i)
            EXPECT_TRUE (same ((*a)[i], (*b)[i])) << i;
    }

    void expectSameSection (const SectionState& a, const SectionState& b)
    {
        // Fields are atomics, so each is compared through load(). needsRemeasure is left out
        // because it is not stored.
        EXPECT_EQ (a.frozen.load(), b.frozen.load());
        EXPECT_EQ (a.selfLufs.load(), b.selfLufs.load());
        EXPECT_EQ (a.partnerLufs.load(), b.partnerLufs.load());
        EXPECT_EQ (a.gainDb.load(), b.gainDb.load());
        EXPECT_EQ (a.seconds.load(), b.seconds.load());
        EXPECT_EQ (a.analysisSeconds.load(), b.analysisSeconds.load());
        EXPECT_EQ (a.trimStart.load(), b.trimStart.load());
        EXPECT_EQ (a.trimEnd.load(), b.trimEnd.load());
        EXPECT_EQ (a.selfHistory, b.selfHistory);
        EXPECT_EQ (a.partnerHistory, b.partnerHistory);
        // Exact equality on sums: storage must keep frame data bit for bit.
        const auto sameAnalysis = [] (const AnalysisFrame& x, const AnalysisFrame& y) { return x.sum == y.sum && x.count == y.count; };
        const auto sameCustom = [] (const CustomRmsFrame& x, const CustomRmsFrame& y)
        {
            return x.sum == y.sum && x.count == y.count && x.generation == y.generation;
        };
        expectSameFrames (a.selfFrames, b.selfFrames, sameAnalysis);
        expectSameFrames (a.partnerFrames, b.partnerFrames, sameAnalysis);
        expectSameFrames (a.customSelfFrames, b.customSelfFrames, sameCustom);
        expectSameFrames (a.customPartnerFrames, b.customPartnerFrames, sameCustom);
        EXPECT_EQ (a.bypass.load(), b.bypass.load());
        EXPECT_EQ (a.locked.load(), b.locked.load());
        EXPECT_EQ (a.linkGroup.load(), b.linkGroup.load());
    }

    // Runs all three section readers, so every stored group of fields is replaced, as a full load
    // would do.
    void readSection (const juce::ValueTree& tree, SectionState& section)
    {
        readSectionLearnProperties (tree, section);
        readSectionHistoryProperties (tree, section);
        readSectionLinkProperties (tree, section);
    }

    CustomWeightedRmsSettings unusualWeighting()
    {
        // Starts from the flat preset and changes each band, so no band matches a preset. Even
        // bands are enabled and odd bands disabled. Band 0, for example, gets 31.7 Hz, -7.3 dB, q
        // 0.37 and 6.3 dB/oct.
        auto settings = makeFlatCustomWeighting();
        for (int i = 0; i < CustomWeightedRmsSettings::numBands; ++i)
        {
            auto& band = settings.bands[(size_t) i];
            band.enabled = i % 2 == 0;
            band.type = 5 - i;
            band.frequencyHz = 31.7 * (i + 1) * (i + 1);
            band.gainDb = -7.3 + 2.9 * i;
            band.q = 0.37 + 0.61 * i;
            band.slopeDbPerOct = 6.0 * (i + 1) + 0.3;
        }
        // Sanitising first puts every value in the range the writer stores, so a round trip can
        // compare equal.
        sanitizeCustomWeighting (settings);
        return settings;
    }
}

//==============================================================================
TEST (StoredTrees, SectionReadingTakesDefaultsAndClamps)
{
    using Expect = std::function<void (SectionState&)>;

    // The table expects these rules. An index counts only in 0..15 and is otherwise -1, with no
    // wrap-around of 4294967300 to 4. seconds alone also sets analysisSeconds. Reversed trims are
    // swapped and out-of-range trims drop to defaults. A linkGroup above range clamps to 3, and a
    // negative one drops to the default. Only numeric booleans count: a nonzero integer gives
    // true, while "true" and 0.5 give the default. Non-finite values give defaults, huge finite
    // ones clamp to the float limits, and broken blobs leave defaults.
    const struct
    {
        const char* xml;
        int index;
        // Each row describes its expected record as changes to a default SectionState.
        Expect expect; // applied to a default record
    } cases[] {
        { R"(<section idx="4"/>)", 4, [] (SectionState&) {} },
        { R"(<section/>)", -1, [] (SectionState&) {} },
        { R"(<section idx="16"/>)", -1, [] (SectionState&) {} },
        { R"(<section idx="-1"/>)", -1, [] (SectionState&) {} },
        { R"(<section idx="4294967300"/>)", -1, [] (SectionState&) {} },
        { R"(<section idx="15" frozen="1" gainDb="-3.5" selfLufs="-20" partnerLufs="-14" seconds="8" bypass="1" locked="7"/>)", 15,
          [] (SectionState& s) { s.frozen = true; s.gainDb = -3.5f; s.selfLufs = -20.0f; s.partnerLufs = -14.0f;
                                 s.seconds = 8.0f; s.analysisSeconds = 8.0f; s.bypass = true; s.locked = true; } },
        { R"(<section idx="0" seconds="12.5"/>)", 0, [] (SectionState& s) { s.seconds = 12.5f; s.analysisSeconds = 12.5f; } },
        { R"(<section idx="0" trimStart="0.9" trimEnd="0.3"/>)", 0, [] (SectionState& s) { s.trimStart = 0.3f; s.trimEnd = 0.9f; } },
        { R"(<section idx="0" trimStart="-1" trimEnd="2"/>)", 0, [] (SectionState&) {} },
        { R"(<section idx="0" linkGroup="7"/>)", 0, [] (SectionState& s) { s.linkGroup = 3; } },
        { R"(<section idx="0" linkGroup="-2"/>)", 0, [] (SectionState&) {} },
        { R"(<section idx="0" linkGroup="99999999999999999999"/>)", 0, [] (SectionState& s) { s.linkGroup = 3; } },
        { R"(<section idx="0" bypass="4294967296" locked="true" frozen="0.5"/>)", 0, [] (SectionState& s) { s.bypass = true; } },
        { R"(<section idx="0" gainDb="abc" selfLufs="x" seconds="" trimEnd="none"/>)", 0,
          [] (SectionState& s) { s.selfLufs = 0.0f; s.trimEnd = 0.0f; } },
        { R"(<section idx="0" gainDb="nan" selfLufs="inf" partnerLufs="-inf" seconds="1e999" trimStart="nan" trimEnd="NaN"/>)", 0,
          [] (SectionState&) {} },
        { R"(<section idx="0" gainDb="1e300" selfLufs="-1e300"/>)", 0,
          [] (SectionState& s) { s.gainDb = std::numeric_limits<float>::max(); s.selfLufs = std::numeric_limits<float>::lowest(); } },
        { R"(<section idx="0" selfHistory="8.AAAAAA" selfFrames="36.)" "A" R"(" customSelfFrames="junk"/>)", 0, [] (SectionState&) {} },
    };

    for (const auto& c : cases)
    {
        const auto tree = treeFromXml (c.xml);
        ASSERT_TRUE (tree.isValid()) << c.xml;
        EXPECT_EQ (readSectionIndex (tree), c.index) << c.xml;

        // Reading starts from a fully learned record, so a field the readers skip stays
        // non-default and fails the comparison.
        auto section = learnedSection (1.0f); // every field must be replaced
        // Set to true so the later check shows the readers leave a field that is not stored
        // untouched.
        section.needsRemeasure = true;
        readSection (tree, section);

        SectionState expected;
        c.expect (expected);
        SCOPED_TRACE (c.xml);
        expectSameSection (section, expected);
        EXPECT_TRUE (section.needsRemeasure.load()); // not stored, left as it was
    }
}

TEST (StoredTrees, SnapshotReadingTakesDefaultsAndClamps)
{
    using Expect = std::function<void (StateSnapshot&)>;

    // Values that an absent attribute or child falls back to. They differ from the snapshot's own
    // defaults, so each fallback can be seen.
    SnapshotTreeDefaults defaults;
    defaults.measMode = 2;
    defaults.rmsTime = 7.5f;
    defaults.customSettingsGeneration = 42;
    defaults.customWeighting = unusualWeighting();

    const auto withDefaults = [defaults] (StateSnapshot& s)
    {
        s.measMode = defaults.measMode;
        s.rmsTime = defaults.rmsTime;
        s.customSettingsGeneration = defaults.customSettingsGeneration;
        s.customWeighting = defaults.customWeighting;
    };

    const struct
    {
        const char* xml;
        Expect expect; // applied to a default snapshot
    } cases[] {
        { R"(<abSlotA/>)", withDefaults },
        { R"(<abSlotB measMode="5" rmsTime="0.2" customSettingsGeneration="0" sectionIdx="40" linkOffsets="3"><customWeightedRms/></abSlotB>)",
          [] (StateSnapshot& s) { s.measMode = 2; s.rmsTime = 0.5f; s.customSettingsGeneration = 0; s.sectionIdx = 40; s.linkOffsets = true; } },
        { R"(<abSlotA measMode="-1" rmsTime="30" customSettingsGeneration="18446744073709551616" sectionIdx="x"/>)",
          [withDefaults] (StateSnapshot& s) { withDefaults (s); s.measMode = 0; s.rmsTime = 10.0f;
                                              // The huge generation clamps to the int64 maximum,
                                              // measMode -1 clamps to 0 and rmsTime 30 clamps to
                                              // 10. A sectionIdx of "x" keeps the default.
                                              s.customSettingsGeneration = std::numeric_limits<int64_t>::max(); } },
        { R"(<abSlotA rmsTime="nan" targetLufs="-50" instOffset="9" instMatchGain="100" instMeasuredLufs="inf" instTrimStart="0.8" instTrimEnd="0.2" instFrozen="1"/>)",
          [withDefaults] (StateSnapshot& s) { withDefaults (s); s.targetLufs = -36.0f; s.instOffset = 6.0f; s.instMatchGain = 24.0f;
                                              // targetLufs -50 clamps to -36, instOffset 9 to 6
                                              // and instMatchGain 100 to 24. An infinite
                                              // instMeasuredLufs keeps the default. Unlike section
                                              // trims, reversed inst trims stay unswapped.
                                              s.instTrimStart = 0.8f; s.instTrimEnd = 0.2f; s.instFrozen = true; } },
        { R"(<abSlotA targetLufs="0" instOffset="-9" instMatchGain="-1e30" instTrimStart="-3" instTrimEnd="abc" instAnalysisSeconds="-inf" instHistory="8.A"/>)",
          [withDefaults] (StateSnapshot& s) { withDefaults (s); s.targetLufs = -6.0f; s.instOffset = -6.0f; s.instMatchGain = -24.0f;
                                              // Mirrors the row above at the other ends: -6, -6
                                              // and -24. An instTrimEnd of "abc" reads as 0, and a
                                              // malformed instHistory is ignored.
                                              s.instTrimStart = 0.0f; s.instTrimEnd = 0.0f; } },
        { R"(<abSlotA><section idx="3" offset="20" linkGroup="1"/><section offset="5"/><other idx="4" offset="2"/></abSlotA>)",
          [withDefaults] (StateSnapshot& s) { withDefaults (s); s.offsets[3] = 20.0f; s.sections[3].linkGroup = 1; } },
        { R"(<abSlotA><section idx="3" offset="20" linkGroup="1"/><section idx="3" frozen="1"/></abSlotA>)",
          [withDefaults] (StateSnapshot& s) { withDefaults (s); s.sections[3].frozen = true; } },
    };

    for (const auto& c : cases)
    {
        const auto tree = treeFromXml (c.xml);
        ASSERT_TRUE (tree.isValid()) << c.xml;

        StateSnapshot snapshot;
        // Seeded so that the check for an empty history shows the reader clears it even when the
        // tree holds none.
        snapshot.instHistory = { 1.0 };
        readStateSnapshotTree (defaults, tree, snapshot);

        StateSnapshot expected;
        c.expect (expected);
        SCOPED_TRACE (c.xml);
        EXPECT_EQ (snapshot.linkOffsets, expected.linkOffsets);
        EXPECT_EQ (snapshot.sectionIdx, expected.sectionIdx);
        EXPECT_EQ (snapshot.measMode, expected.measMode);
        EXPECT_EQ (snapshot.rmsTime, expected.rmsTime);
        EXPECT_TRUE (snapshot.customWeighting == expected.customWeighting);
        EXPECT_EQ (snapshot.customSettingsGeneration, expected.customSettingsGeneration);
        EXPECT_EQ (snapshot.targetLufs, expected.targetLufs);
        EXPECT_EQ (snapshot.instOffset, expected.instOffset);
        EXPECT_EQ (snapshot.instMatchGain, expected.instMatchGain);
        EXPECT_EQ (snapshot.instFrozen, expected.instFrozen);
        EXPECT_EQ (snapshot.instMeasuredLufs, expected.instMeasuredLufs);
        EXPECT_EQ (snapshot.instTrimStart, expected.instTrimStart);
        EXPECT_EQ (snapshot.instTrimEnd, expected.instTrimEnd);
        EXPECT_EQ (snapshot.instAnalysisSeconds, expected.instAnalysisSeconds);
        EXPECT_TRUE (snapshot.instHistory.empty()); // always replaced
        EXPECT_EQ (snapshot.offsets, expected.offsets);
        // Only section 3 is compared, the one that the rows with section children touch.
        EXPECT_EQ (snapshot.sections[3].frozen.load(), expected.sections[3].frozen.load());
        EXPECT_EQ (snapshot.sections[3].linkGroup.load(), expected.sections[3].linkGroup.load());
    }
}

TEST (StoredTrees, SnapshotOffsetIsReadWhenItsSectionHasAChild)
{
    StateSnapshot snapshot;
    snapshot.offsets[9] = 4.0f;
    snapshot.offsets[2] = -3.0f;
    // A child for section 9 resets its offset even though the value is NaN. Section 2 has no
    // child, so its offset stays.
    readStateSnapshotTree ({}, treeFromXml (R"(<abSlotA><section idx="9" offset="nan"/></abSlotA>)"), snapshot);
    EXPECT_EQ (snapshot.offsets[9], 0.0f);
    EXPECT_EQ (snapshot.offsets[2], -3.0f);
}

TEST (StoredTrees, CustomWeightingReadingStartsFromStandardK)
{
    using Expect = std::function<void (CustomWeightedRmsSettings&)>;
    // Every row starts from Standard K, the result a missing or rejected tree is expected to give.
    const auto standardK = makeStandardKCustomWeighting();

    const struct
    {
        const char* xml;
        Expect expect; // applied to "Standard K"
    } cases[] {
        { R"(<other><slot index="2" enabled="1" gainDb="6"/></other>)", [] (CustomWeightedRmsSettings&) {} },
        { R"(<customWeightedRms schemaVersion="2"><slot index="2" enabled="1" gainDb="6"/></customWeightedRms>)", [] (CustomWeightedRmsSettings&) {} },
        { R"(<customWeightedRms schemaVersion="4294967297"><slot index="2" enabled="1"/></customWeightedRms>)", [] (CustomWeightedRmsSettings&) {} },
        { R"(<customWeightedRms><slot index="6" enabled="1"/><slot index="-1" enabled="1"/><slot enabled="1"/><band index="3" enabled="1"/></customWeightedRms>)",
          [] (CustomWeightedRmsSettings&) {} },
        { R"(<customWeightedRms schemaVersion="1"><slot index="2" enabled="1" type="2" frequencyHz="250" gainDb="-3" q="2" slopeDbPerOct="18"/></customWeightedRms>)",
          [] (CustomWeightedRmsSettings& s) { s.bands[2] = { true, 2, 250.0, -3.0, 2.0, 18.0 }; } },
        { R"(<customWeightedRms><slot index="3" type="9" frequencyHz="5"/><slot index="3" q="50"/></customWeightedRms>)",
          [] (CustomWeightedRmsSettings& s) { s.bands[3].type = 5; s.bands[3].frequencyHz = 20.0; s.bands[3].q = 10.0; } },
        { R"(<customWeightedRms><slot index="0" frequencyHz="nan" gainDb="inf" q="abc" slopeDbPerOct="12.34" enabled="0"/></customWeightedRms>)",
          [] (CustomWeightedRmsSettings& s) { s.bands[0].q = 0.1; s.bands[0].slopeDbPerOct = 12.3; s.bands[0].enabled = false; } },
        { R"(<customWeightedRms><slot index="4" type="-99999999999999999999" gainDb="1e300"/></customWeightedRms>)",
          [] (CustomWeightedRmsSettings& s) { s.bands[4].type = 0; s.bands[4].gainDb = 24.0; } },
    };

    // An invalid tree, as getChildWithName returns when a child is absent, gives Standard K.
    EXPECT_TRUE (readCustomWeightingTree (juce::ValueTree()) == standardK);

    for (const auto& c : cases)
    {
        auto expected = standardK;
        c.expect (expected);
        EXPECT_TRUE (readCustomWeightingTree (treeFromXml (c.xml)) == expected) << c.xml;
    }
}

//==============================================================================
TEST (StoredTrees, SectionRoundTripsThroughXml)
{
    std::mutex sectionLock;
    const auto original = learnedSection (2.0f);

    juce::ValueTree parent ("applied");
    // With no offset, the record must carry no offset property. The lock pointer is passed so that
    // the writer can take the lock while copying.
    writeSectionTree (parent, 7, original, std::nullopt, &sectionLock);
    // A snapshot's record with an offset, written from an empty section.
    writeSectionTree (parent, 8, SectionState {}, -4.5f);
    // try_lock succeeding shows the writer released the lock on return.
    ASSERT_TRUE (sectionLock.try_lock());
    sectionLock.unlock();

    const auto stored = throughXml (parent);
    ASSERT_EQ (stored.getNumChildren(), 2);

    const auto learned = stored.getChild (0);
    EXPECT_EQ (readSectionIndex (learned), 7);
    EXPECT_FALSE (learned.hasProperty ("offset"));
    SectionState back;
    readSection (learned, back);
    expectSameSection (back, original);

    // An empty record stores no blobs; a snapshot's record carries its offset.
    const auto empty = stored.getChild (1);
    // A default record has no frames or history, so none of its blob properties is written.
    for (auto* name : { "selfHistory", "partnerHistory", "selfFrames", "partnerFrames", "customSelfFrames", "customPartnerFrames" })
        EXPECT_FALSE (empty.hasProperty (name)) << name;
    EXPECT_EQ ((double) empty.getProperty ("offset"), -4.5);
}

TEST (StoredTrees, SnapshotRoundTripsThroughXml)
{
    StateSnapshot original;
    for (int i = 0; i < StateSnapshot::numSections; ++i)
    {
        // Every third section is learned and the rest are default. Section 0 uses base 0, so zero
        // values are covered too.
        original.sections[(size_t) i] = i % 3 == 0 ? learnedSection ((float) i) : SectionState {};
        original.offsets[(size_t) i] = -11.5f + 1.5f * (float) i;
    }
    original.linkOffsets = true;
    original.sectionIdx = 11;
    original.measMode = 2;
    original.rmsTime = 4.25f;
    original.customWeighting = unusualWeighting();
    // Above 2^32, so the text must keep a full 64-bit generation.
    original.customSettingsGeneration = 1234567890123LL;
    original.targetLufs = -23.0f;
    original.instOffset = -2.5f;
    original.instMatchGain = 5.125f;
    original.instFrozen = true;
    original.instMeasuredLufs = -28.125f;
    original.instTrimStart = 0.0625f;
    original.instTrimEnd = 0.9375f;
    original.instAnalysisSeconds = 187.5f;
    original.instHistory = { 1.0e-4, 2.5e-3, 0.0, 7.0e-2 };

    juce::ValueTree parent ("applied");
    writeStateSnapshotTree (parent, "abSlotB", original);
    const auto stored = throughXml (parent).getChildWithName ("abSlotB");
    ASSERT_TRUE (stored.isValid());

    StateSnapshot back;
    // Empty defaults are enough here because every field was written. A fallback value would show
    // up as a mismatch.
    readStateSnapshotTree ({}, stored, back);

    EXPECT_EQ (back.linkOffsets, original.linkOffsets);
    EXPECT_EQ (back.sectionIdx, original.sectionIdx);
    EXPECT_EQ (back.measMode, original.measMode);
    EXPECT_EQ (back.rmsTime, original.rmsTime);
    EXPECT_TRUE (back.customWeighting == original.customWeighting);
    EXPECT_EQ (back.customSettingsGeneration, original.customSettingsGeneration);
    EXPECT_EQ (back.offsets, original.offsets);
    EXPECT_EQ (back.targetLufs, original.targetLufs);
    EXPECT_EQ (back.instOffset, original.instOffset);
    EXPECT_EQ (back.instMatchGain, original.instMatchGain);
    EXPECT_EQ (back.instFrozen, original.instFrozen);
    EXPECT_EQ (back.instMeasuredLufs, original.instMeasuredLufs);
    EXPECT_EQ (back.instTrimStart, original.instTrimStart);
    EXPECT_EQ (back.instTrimEnd, original.instTrimEnd);
    EXPECT_EQ (back.instAnalysisSeconds, original.instAnalysisSeconds);
    EXPECT_EQ (back.instHistory, original.instHistory);
    for (int i = 0; i < StateSnapshot::numSections; ++i)
    {
        SCOPED_TRACE (i);
        expectSameSection (back.sections[(size_t) i], original.sections[(size_t) i]);
    }
}

TEST (StoredTrees, CustomWeightingIsStoredSanitisedAndReadBackEqual)
{
    auto wild = makeStandardKCustomWeighting();
    // Written as version 1, as the check below expects, so that readers accept the tree.
    wild.schemaVersion = 3;
    // The writer clamps 50000 Hz to 20000 and stores the NaN gain as 0, so a stored tree never
    // holds values out of range.
    wild.bands[1].frequencyHz = 50000.0;
    wild.bands[2].gainDb = std::nan ("");

    const auto tree = writeCustomWeightingTree (wild);
    EXPECT_EQ ((int) tree.getProperty ("schemaVersion"), 1);
    EXPECT_EQ ((double) tree.getChild (1).getProperty ("frequencyHz"), 20000.0);
    EXPECT_EQ ((double) tree.getChild (2).getProperty ("gainDb"), 0.0);

    // The three settings are already sanitised, so each must read back equal to what was written.
    for (const auto& settings : { makeStandardKCustomWeighting(), makeFlatCustomWeighting(), unusualWeighting() })
        EXPECT_TRUE (readCustomWeightingTree (throughXml (writeCustomWeightingTree (settings))) == settings);
}
