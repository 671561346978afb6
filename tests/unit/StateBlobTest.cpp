// The state blob: what the writer writes the reader takes back unchanged, hand-written
// values are defaulted and clamped, and damaged or hostile blobs change nothing.

#include "support/StateFixtures.h"

#include "engine/processor/ParameterIds.h"
#include "persistence/FrameBlobCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace
{
using namespace statefixtures;

// Decodes the blob through JUCE's binary XML format. Text that does not parse gives an invalid
// ValueTree, which callers detect with isValid.
juce::ValueTree treeOfBlob (const Blob& blob)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.data(), (int) blob.size());
    return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
}

// Stops at the first NaN or infinity.
bool allFinite (std::initializer_list<float> values)
{
    for (auto v : values)
        if (! std::isfinite (v))
            return false;
    return true;
}

// Nothing a blob can say may leave a non-finite number where the audio thread reads it.
void expectFiniteStoredNumbers (KestruneProcessor& p)
{
    // The atomic fields convert to float through their implicit load, so the list reads their
    // current values.
    for (const auto& s : p.sections)
        EXPECT_TRUE (allFinite ({ s.selfLufs, s.partnerLufs, s.gainDb, s.seconds, s.analysisSeconds, s.trimStart, s.trimEnd }));
    EXPECT_TRUE (allFinite ({ p.instMatchGain, p.instMeasuredLufs, p.instTrimStart, p.instTrimEnd, p.instAnalysisSeconds, p.rmsTime }));
    // Checks each parameter's normalised value as the host would see it.
    for (auto* parameter : p.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
}

// Feeds a 0.25-amplitude sine (0.05 radians per sample) to both channels and returns the peak
// magnitude across both channels of the processed block.
float processOneBlock (KestruneProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 512);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (c, i, 0.25f * std::sin (0.05f * (float) i));
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    return buffer.getMagnitude (0, 512);
}

//==============================================================================
TEST (StateBlob, WhatIsWrittenReadsBackAndIsWrittenAgainByteForByte)
{
    KestruneProcessor original;
    fillRichState (original);
    const auto blob = saveState (original);

    KestruneProcessor restored;
    // Two snapshots and one undo leave one undo entry and one redo entry, so the last two checks
    // can show that loading does not touch either stack.
    restored.pushUndoSnapshot();
    restored.pushUndoSnapshot();
    restored.undo();
    loadState (restored, blob);

    // Saving what was restored must give the very same bytes, so any field the reader drops or
    // alters shows up here.
    EXPECT_EQ (saveState (restored), blob);

    // The bytes stand for the state, not for an empty one.
    EXPECT_EQ (parameterValue (restored, ParameterIds::section), 3.0f);
    EXPECT_FLOAT_EQ (parameterValue (restored, "offset_A"), -4.0f);
    EXPECT_EQ (restored.measMode.load(), 2);
    EXPECT_EQ (restored.getCustomSettingsGeneration(), 7);
    EXPECT_TRUE (restored.sections[3].frozen.load() && restored.sections[3].locked.load());
    EXPECT_FALSE (restored.sections[3].needsRemeasure.load());
    ASSERT_NE (restored.sections[3].customSelfFrames, nullptr);
    EXPECT_EQ (restored.sections[3].customSelfFrames->size(), 2u);
    EXPECT_EQ (restored.instHistory.size(), 3u);
    EXPECT_EQ (restored.instanceName, original.instanceName);
    EXPECT_FLOAT_EQ (restored.abSlots[1].offsets[0], 6.0f);
    EXPECT_TRUE (restored.abSlots[1].sections[1].frozen);

    // The restore leaves the history alone.
    EXPECT_EQ (restored.undoStack.size(), 1u);
    EXPECT_EQ (restored.redoStack.size(), 1u);
}

//==============================================================================
// A stored slot's sections that must be measured again still ask for it after the
// project is reopened, and again once that slot is made current.
struct RemeasureCase
{
    const char* name;
    std::function<void (KestruneProcessor&)> editInSlotB;
};

void PrintTo (const RemeasureCase& c, std::ostream* os) { *os << c.name; }

// Each row makes an edit in slot B that marks sections for remeasurement. The second row drops
// section 1's frames under sectionLock before switching to K-weighted RMS.
const RemeasureCase remeasureCases[] = {
    { "custom weighting changed",
      [] (KestruneProcessor& p) { p.applyCustomWeighting (makeStandardKCustomWeighting(), 4.5f); } },
    { "K-weighted RMS without frames",
      [] (KestruneProcessor& p)
      {
          {
              const std::lock_guard<std::mutex> lock (p.sectionLock);
              p.sections[1].selfFrames.reset();
          }
          p.setMeasurementMode (1);
      } },
};

// One character per section: '-' when not marked, 'c' when marked with its self level at the -120
// dB floor (levels dropped), and 'r' when marked with its level kept.
std::string remeasureFlags (const std::array<SectionState, 16>& sections)
{
    std::string flags;
    for (const auto& s : sections)
        flags += s.needsRemeasure.load() ? (s.selfLufs.load() <= -119.5f ? 'c' : 'r') : '-';
    return flags;
}

class SlotRemeasureFlag : public ::testing::TestWithParam<RemeasureCase>
{
};

TEST_P (SlotRemeasureFlag, SurvivesSaveAndRestore)
{
    KestruneProcessor original;
    fillRichState (original);
    // The edit is made while slot B is live and then switched out, so the flags end up only in the
    // stored abSlots[1].
    original.switchAbSlot (1);
    GetParam().editInSlotB (original);
    original.switchAbSlot (0);

    const auto stored = remeasureFlags (original.abSlots[1].sections);
    // If the edit marked nothing, the comparisons below would pass without showing anything.
    ASSERT_NE (stored.find_first_not_of ('-'), std::string::npos) << "the edit marks nothing";

    KestruneProcessor restored;
    loadState (restored, saveState (original));
    EXPECT_EQ (remeasureFlags (restored.abSlots[1].sections), stored);

    // Switching both instances to slot B makes the stored sections live, and their live flags must
    // still agree.
    restored.switchAbSlot (1);
    original.switchAbSlot (1);
    EXPECT_EQ (remeasureFlags (restored.sections), remeasureFlags (original.sections));
}

INSTANTIATE_TEST_SUITE_P (Table, SlotRemeasureFlag, ::testing::ValuesIn (remeasureCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

TEST (StateBlob, ALengthFieldBeyondTheDataReadsTheBytesPresent)
{
    KestruneProcessor original;
    fillRichState (original);
    auto blob = saveState (original);
    // Bytes 4 to 7 hold the length field. These values make it the largest positive 32-bit value,
    // little-endian, far beyond the blob's end.
    blob[4] = blob[5] = blob[6] = 0xff;
    blob[7] = 0x7f;

    KestruneProcessor restored;
    loadState (restored, blob);
    // The restore must read only the bytes actually present and end up with the original state.
    EXPECT_EQ (saveState (restored), saveState (original));
}

// A stored tree that carried a second "applied" (or anything else) must not survive
// into the next save, where it would stand before the fresh "applied".
TEST (StateBlob, ARestoreRebuildsACleanParameterTree)
{
    auto withStaleApplied = stateXml ("<PARAM id=\"role\" value=\"2\"/><junk a=\"1\"/>", "tooltipLang=\"0\"");
    // Puts a second "applied" element just before the closing tag, next to the junk element, in
    // the tree being loaded.
    withStaleApplied.insert (withStaleApplied.rfind ("</params>"), "<applied tooltipLang=\"0\"/>");

    KestruneProcessor first;
    loadState (first, wrapXml (withStaleApplied));
    // The change makes the save differ from what was loaded, so the check at the end sees the
    // fresh value rather than the stale one.
    first.tooltipLang = 1;

    const auto saved = saveState (first);
    const auto tree = treeOfBlob (saved);
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "params");
    int appliedCount = 0, foreign = 0;
    for (const auto& child : tree)
    {
        appliedCount += child.hasType ("applied") ? 1 : 0;
        // Anything that is neither "applied" nor "PARAM" counts as foreign.
        foreign += (child.hasType ("applied") || child.hasType ("PARAM")) ? 0 : 1;
    }
    EXPECT_EQ (appliedCount, 1);
    EXPECT_EQ (foreign, 0);

    KestruneProcessor second;
    loadState (second, saved);
    EXPECT_EQ (second.tooltipLang.load(), 1);
    // The role parameter from the loaded tree must survive the rebuild.
    EXPECT_EQ (parameterValue (second, ParameterIds::role), 2.0f);
}

//==============================================================================
struct ReadCase
{
    const char* name;
    std::string params;     // PARAM elements
    const char* attributes; // of "applied"; no "applied" at all when null
    std::string children;   // of "applied"
    bool startRich;         // load into a processor that already holds a full state
    std::function<void (KestruneProcessor&)> check;
};

void PrintTo (const ReadCase& c, std::ostream* os) { *os << c.name; }

// Encodes a single custom RMS frame stamped with the given generation.
std::string customFramesText (uint64_t generation)
{
    return encodeCustomRmsFrames (std::make_shared<const std::vector<CustomRmsFrame>> (
                                      std::vector<CustomRmsFrame> { { 0.5, 4800, generation } }))
        .toStdString();
}

// The clamping row implies these ranges: tooltipLang 0..1, meterDispMode from 0, measMode 0..2,
// rmsTime 0.5..10 s, and a settings generation of at least 1. In the generation row, the self
// frames carry generation 4 while the settings say 5, which makes them another generation.
const ReadCase readCases[] = {
    { "out of range settings are clamped", "",
      "tooltipLang=\"5\" meterDispMode=\"-1\" measMode=\"9\" rmsTimeSec=\"0.2\" customSettingsGeneration=\"0\" currentAB=\"7\" numSections=\"8\"", "",
      false, [] (KestruneProcessor& p) {
          EXPECT_EQ (p.tooltipLang.load(), 1);
          EXPECT_EQ (p.meterDispMode.load(), 0);
          EXPECT_EQ (p.measMode.load(), 2);
          EXPECT_FLOAT_EQ (p.rmsTime.load(), 0.5f);
          EXPECT_EQ (p.getCustomSettingsGeneration(), 1);
          EXPECT_EQ (p.currentAB, 1);
          EXPECT_EQ (p.numSections.load(), 16);
      } },
    { "an RMS time above the range reads as 10 s", "", "rmsTimeSec=\"30\"", "",
      false, [] (KestruneProcessor& p) { EXPECT_FLOAT_EQ (p.rmsTime.load(), 10.0f); } },
    { "text that is not a number reads as 0", "", "linkOffsets=\"true\" tooltipLang=\"en\" showTooltips=\"yes\"", "",
      false, [] (KestruneProcessor& p) {
          EXPECT_FALSE (p.linkOffsets.load());
          EXPECT_EQ (p.tooltipLang.load(), 0);
          EXPECT_FALSE (p.showTooltips.load());
      } },
    { "non-finite numbers take their defaults", "<PARAM id=\"instOffset\" value=\"nan\"/><PARAM id=\"targetLufs\" value=\"inf\"/>",
      "rmsTimeSec=\"nan\" instMatchGain=\"inf\" instMeasuredLufs=\"-inf\" instTrimEnd=\"nan\" instAnalysisSeconds=\"nan\"",
      "<section idx=\"1\" frozen=\"1\" selfLufs=\"nan\" partnerLufs=\"-20\" gainDb=\"inf\" trimStart=\"nan\"/>",
      false, [] (KestruneProcessor& p) {
          // A NaN RMS time falls back to the 3 s default, the same value seen when "applied" is
          // missing.
          EXPECT_FLOAT_EQ (p.rmsTime.load(), 3.0f);
          EXPECT_EQ (p.instMatchGain.load(), 0.0f);
          EXPECT_EQ (p.instMeasuredLufs.load(), -120.0f);
          EXPECT_EQ (p.instTrimEnd.load(), 1.0f);
          EXPECT_EQ (p.sections[1].selfLufs.load(), -120.0f);
          EXPECT_EQ (p.sections[1].gainDb.load(), 0.0f);
          EXPECT_EQ (parameterValue (p, ParameterIds::instOffset), 0.0f);
          // An infinite target takes the parameter's default of -18.
          EXPECT_EQ (parameterValue (p, ParameterIds::targetLufs), -18.0f);
      } },
    { "the match gain is held to 24 dB", "", "instMatchGain=\"1e30\"", "",
      false, [] (KestruneProcessor& p) { EXPECT_EQ (p.instMatchGain.load(), 24.0f); } },
    { "parameters: out of range clamps, missing takes the default", "<PARAM id=\"targetLufs\" value=\"100\"/><PARAM id=\"offset_A\" value=\"-50\"/>", "", "",
      true, [] (KestruneProcessor& p) {
          // 100 is held to the top of the range at -6, and -50 to the bottom of offset_A's range
          // at -12. Role is absent from the blob, so it returns to 0 even though the processor
          // started with a full state.
          EXPECT_EQ (parameterValue (p, ParameterIds::targetLufs), -6.0f);
          EXPECT_EQ (parameterValue (p, "offset_A"), -12.0f);
          EXPECT_EQ (parameterValue (p, ParameterIds::role), 0.0f);
          EXPECT_EQ (parameterValue (p, "offset_P"), 0.0f);
          EXPECT_EQ (p.offsetCache[0].load(), -12.0f);
      } },
    { "the INST trim is not reordered; the UI flag follows the result", "", "instFrozen=\"1\" instTrimStart=\"0.8\" instTrimEnd=\"0.2\"", "",
      false, [] (KestruneProcessor& p) {
          EXPECT_FLOAT_EQ (p.instTrimStart.load(), 0.8f);
          EXPECT_FLOAT_EQ (p.instTrimEnd.load(), 0.2f);
          EXPECT_TRUE (p.instTargetUiOpen.load());
      } },
    { "a section offset of 20 dB sets its parameter to 12 dB", "", "", "<section idx=\"2\" offset=\"20\"/><section idx=\"99\" frozen=\"1\"/>",
      false, [] (KestruneProcessor& p) {
          // Offset 20 dB is held to 12 dB. The idx 99 element names no section, so its frozen flag
          // reaches none of the 16.
          EXPECT_EQ (parameterValue (p, "offset_C"), 12.0f);
          EXPECT_EQ (p.offsetCache[2].load(), 12.0f);
          for (const auto& s : p.sections)
              EXPECT_FALSE (s.frozen.load());
      } },
    { "custom frames of another generation: remeasure, levels dropped, still learned", "",
      "measMode=\"2\" customSettingsGeneration=\"5\"",
      "<section idx=\"4\" frozen=\"1\" selfLufs=\"-20\" partnerLufs=\"-15\" gainDb=\"5\" customSelfFrames=\"" + customFramesText (4)
          + "\" customPartnerFrames=\"" + customFramesText (5) + "\"/>",
      false, [] (KestruneProcessor& p) {
          // The frames' generation does not match, so the levels drop to the floor and the gain to
          // 0. The section stays learned and is marked for remeasurement.
          const auto& s = p.sections[4];
          EXPECT_TRUE (s.frozen.load());
          EXPECT_TRUE (s.needsRemeasure.load());
          EXPECT_EQ (s.selfLufs.load(), -120.0f);
          EXPECT_EQ (s.partnerLufs.load(), -120.0f);
          EXPECT_EQ (s.gainDb.load(), 0.0f);
      } },
    { "K-weighted RMS without frames: remeasure, levels kept", "", "measMode=\"1\"",
      "<section idx=\"4\" frozen=\"1\" selfLufs=\"-20\" partnerLufs=\"-15\" gainDb=\"5\"/>",
      false, [] (KestruneProcessor& p) {
          EXPECT_TRUE (p.sections[4].needsRemeasure.load());
          EXPECT_EQ (p.sections[4].selfLufs.load(), -20.0f);
      } },
    { "bad base-64 empties only its own vector", "", "instHistory=\"16.AAAAAAAAAAAAAAAAAAAAAAAAAAAA\"",
      "<section idx=\"0\" frozen=\"1\" selfLufs=\"-20\" partnerLufs=\"-14\" selfHistory=\"8.AAAA\" selfFrames=\"36.!!\" partnerHistory=\"nonsense\"/>",
      true, [] (KestruneProcessor& p) {
          // Each malformed encoded value empties only its own vector, while frozen and selfLufs
          // from the same element are kept.
          const auto& s = p.sections[0];
          EXPECT_TRUE (s.frozen.load());
          EXPECT_EQ (s.selfLufs.load(), -20.0f);
          EXPECT_TRUE (s.selfHistory.empty());
          EXPECT_TRUE (s.partnerHistory.empty());
          EXPECT_EQ (s.selfFrames, nullptr);
          EXPECT_TRUE (p.instHistory.empty());
      } },
    { "missing A/B trees take the restored live state", "<PARAM id=\"offset_A\" value=\"3\"/>", "linkOffsets=\"1\" currentAB=\"1\"", "",
      true, [] (KestruneProcessor& p) {
          // The blob has no A/B trees, so every slot copies the restored live linkOffsets and
          // offset_A, and keeps section 0 from the full state.
          for (const auto& slot : p.abSlots)
          {
              EXPECT_TRUE (slot.linkOffsets);
              EXPECT_FLOAT_EQ (slot.offsets[0], 3.0f);
              EXPECT_TRUE (slot.sections[0].frozen); // kept: the blob has no record for it
          }
      } },
    { "without \"applied\" only the parameters and measurement settings change", "<PARAM id=\"section\" value=\"9\"/>", nullptr, "",
      true, [] (KestruneProcessor& p) {
          // Without "applied", the parameters come from PARAM elements or defaults, and the
          // measurement settings return to their defaults. Section 3 and slot B's stored offset
          // keep what the full state held.
          EXPECT_EQ (parameterValue (p, ParameterIds::section), 9.0f);
          EXPECT_EQ (parameterValue (p, ParameterIds::role), 0.0f);
          EXPECT_EQ (p.measMode.load(), 0);
          EXPECT_FLOAT_EQ (p.rmsTime.load(), 3.0f);
          EXPECT_EQ (p.getCustomSettingsGeneration(), 1);
          EXPECT_TRUE (p.getCustomWeightedRmsSettings() == makeStandardKCustomWeighting());
          EXPECT_TRUE (p.sections[3].frozen.load());
          EXPECT_EQ (p.tooltipLang.load(), 0);
          EXPECT_FLOAT_EQ (p.abSlots[1].offsets[0], 6.0f);
      } },
};

class StateBlobReading : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P (StateBlobReading, DefaultsAndClamps)
{
    const auto& c = GetParam();
    KestruneProcessor processor;
    if (c.startRich)
        fillRichState (processor);

    // A null attributes field builds a bare params element with no "applied" at all. Otherwise
    // stateXml assembles the whole tree.
    const auto xml = c.attributes == nullptr ? "<params>" + c.params + "</params>"
                                             : stateXml (c.params, c.attributes, c.children);
    loadState (processor, wrapXml (xml));

    c.check (processor);
    // Every row also checks that no stored number ended up non-finite.
    expectFiniteStoredNumbers (processor);
}

INSTANTIATE_TEST_SUITE_P (Table, StateBlobReading, ::testing::ValuesIn (readCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

//==============================================================================
struct HostileCase
{
    const char* name;
    // Builds the hostile blob, most often by damaging the valid save of the same processor.
    std::function<Blob (const Blob& valid)> make;
};

void PrintTo (const HostileCase& c, std::ostream* os) { *os << c.name; }

// A seeded mt19937 gives the same bytes on every run. Each value is cut to its low byte.
Blob randomBytes (size_t size, uint32_t seed)
{
    std::mt19937 random (seed);
    Blob blob (size);
    for (auto& b : blob)
        b = (uint8_t) random();
    return blob;
}

// Builds a header whose length matches the body, drops the last byte of the empty wrapped text,
// and appends the body, so the random bytes follow the header directly.
Blob withHeader (Blob body)
{
    auto blob = wrapXmlWithLength ({}, (int32_t) body.size());
    blob.pop_back();
    blob.insert (blob.end(), body.begin(), body.end());
    return blob;
}

std::string nested (int depth)
{
    std::string open, close;
    for (int i = 0; i < depth; ++i)
    {
        open += "<a>";
        close += "</a>";
    }
    // The elements are nested depth levels deep, and the wrap adds one more level for params.
    return "<params>" + open + close + "</params>";
}

// Left unclosed, so each row can add its own ending and closing tag.
const std::string plainParams = "<params><PARAM id=\"role\" value=\"2\"/><PARAM id=\"section\" value=\"7\"/>";

// "Header only" keeps the first 8 bytes, the magic and the length field. "Negative length" sets
// the sign bit of the length's top byte. "Length cuts the text" claims 100 bytes, which ends the
// text partway through.
const HostileCase hostileCases[] = {
    { "empty", [] (const Blob&) { return Blob {}; } },
    { "header only", [] (const Blob& v) { return Blob (v.begin(), v.begin() + 8); } },
    { "truncated", [] (const Blob& v) { return Blob (v.begin(), v.begin() + (std::ptrdiff_t) v.size() / 2); } },
    { "wrong magic", [] (const Blob& v) { auto b = v; b[0] ^= 1; return b; } },
    { "length 0", [] (const Blob& v) { auto b = v; b[4] = b[5] = b[6] = b[7] = 0; return b; } },
    { "negative length", [] (const Blob& v) { auto b = v; b[7] = 0x80; return b; } },
    { "length cuts the text", [] (const Blob& v) { auto b = v; b[4] = 100; b[5] = b[6] = b[7] = 0; return b; } },
    { "random bytes", [] (const Blob&) { return randomBytes (4096, 1); } },
    { "random bytes after a header", [] (const Blob&) { return withHeader (randomBytes (4096, 2)); } },
    { "not XML", [] (const Blob&) { return wrapXml ("this is not a state"); } },
    { "deep nesting", [] (const Blob&) { return wrapXml (nested (200000)); } },
    { "nesting just past the limit", [] (const Blob&) { return wrapXml (nested (16)); } },
    { "attribute the framework would decode itself", [] (const Blob&) {
          // JUCE's ValueTree decodes attributes prefixed with "base64:" into binary data on its
          // own. This row checks that such an attribute changes nothing.
          return wrapXml (plainParams + "<applied base64:instHistory=\"2000000000.AAAA\"/></params>"); } },
    { "document type with entities", [] (const Blob&) {
          return wrapXml ("<!DOCTYPE params [<!ENTITY x \"xxxxxxxx\">]>" + plainParams + "<applied a=\"&x;\"/></params>"); } },
    { "comment", [] (const Blob&) { return wrapXml (plainParams + "<!-- --></params>"); } },
    { "character data section", [] (const Blob&) { return wrapXml (plainParams + "<![CDATA[<applied/>]]></params>"); } },
    { "invalid UTF-8", [] (const Blob&) { return wrapXml (plainParams + "<applied instanceName=\"\xff\xfe\"/></params>"); } },
    { "mismatched end tag", [] (const Blob&) { return wrapXml (plainParams + "<applied></section></params>"); } },
    { "two roots", [] (const Blob&) { return wrapXml (plainParams + "</params><params/>"); } },
    { "unquoted attribute", [] (const Blob&) { return wrapXml (plainParams + "<applied measMode=2/></params>"); } },
    { "raw < in a value", [] (const Blob&) { return wrapXml (plainParams + "<applied instanceName=\"<a>\"/></params>"); } },
    { "unterminated reference", [] (const Blob&) { return wrapXml (plainParams + "<applied instanceName=\"&amp\"/></params>"); } },
};

class HostileStateBlob : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P (HostileStateBlob, ChangesNothingAndTheInstanceKeepsWorking)
{
    KestruneProcessor processor;
    fillRichState (processor);
    // The processor is prepared and has already processed a block, so the bad blob reaches an
    // instance that is running.
    processor.prepareToPlay (48000.0, 512);
    processOneBlock (processor);

    const auto before = saveState (processor);
    // The change stamps are recorded as well as the bytes, so a restore that rewrites the same
    // values is still caught.
    const auto stamps = changeStamps (processor);

    const auto blob = GetParam().make (before);
    // An empty blob is passed as a null pointer with size 0.
    processor.setStateInformation (blob.empty() ? nullptr : blob.data(), (int) blob.size());

    EXPECT_EQ (saveState (processor), before);
    EXPECT_EQ (changeStamps (processor), stamps);
    // The instance must still produce finite output after the rejected restore.
    EXPECT_TRUE (std::isfinite (processOneBlock (processor)));
}

INSTANTIATE_TEST_SUITE_P (Table, HostileStateBlob, ::testing::ValuesIn (hostileCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

} // namespace
