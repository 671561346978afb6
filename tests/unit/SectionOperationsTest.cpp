// Section operations: which sections they touch, when they push an undo step, and that a
// reset during a learn keeps the section from coming back learned.
#include "engine/processor/KestruneProcessor.h"
#include "support/ProcessorDriving.h"
#include "support/StateFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using statefixtures::parameterValue;
using statefixtures::setParameter;
using statefixtures::testNameOf;

// One table row: setUp runs before the undo stack is cleared, operation is the call under test,
// undoSteps is the exact undo stack size expected after it, and check holds any further
// assertions. An empty setUp or check is skipped by the test body.
struct OperationCase
{
    const char* name;
    std::function<void (KestruneProcessor&)> setUp;
    std::function<void (KestruneProcessor&)> operation;
    size_t undoSteps;
    std::function<void (KestruneProcessor&)> check;
};

// Lets gtest print a failing row by its name rather than as raw bytes.
void PrintTo (const OperationCase& c, std::ostream* os) { *os << c.name; }

// Gives a section the fixture's learned state and puts it in link group 2, so the reset and clear
// rows can see both the learned flag and the group go back to their defaults.
void learn (KestruneProcessor& p, int section)
{
    p.sections[(size_t) section] = statefixtures::learnedSection (-20.0f, -14.0f, 1);
    p.sections[(size_t) section].linkGroup = 2;
}

// The link group rows show setSectionLinkGroup holding values to 0..3: 7 is stored as 3 and -1 as
// 0. Setting -1 on a section already in group 0 changes nothing, so it pushes no undo step. Index
// 16 and index -1 both lie outside the 16 sections, so neither call changes anything or pushes a
// step.
const OperationCase operationCases[] = {
    { "bypass pushes one step", {}, [] (auto& p) { p.setSectionBypassed (2, true); }, 1,
      [] (auto& p) { EXPECT_TRUE (p.sections[2].bypass.load()); } },
    { "bypass of a bypassed section pushes nothing", [] (auto& p) { p.sections[2].bypass = true; },
      [] (auto& p) { p.setSectionBypassed (2, true); }, 0, {} },
    { "bypass of a locked section changes it", [] (auto& p) { p.sections[2].locked = true; },
      [] (auto& p) { p.setSectionBypassed (2, true); }, 1, [] (auto& p) { EXPECT_TRUE (p.sections[2].bypass.load()); } },
    { "link group 7 stores 3", {}, [] (auto& p) { p.setSectionLinkGroup (1, 7); }, 1,
      [] (auto& p) { EXPECT_EQ (p.sections[1].linkGroup.load(), 3); } },
    { "link group -1 stores 0", [] (auto& p) { p.sections[1].linkGroup = 2; }, [] (auto& p) { p.setSectionLinkGroup (1, -1); }, 1,
      [] (auto& p) { EXPECT_EQ (p.sections[1].linkGroup.load(), 0); } },
    { "link group -1 on no group pushes nothing", {}, [] (auto& p) { p.setSectionLinkGroup (1, -1); }, 0, {} },
    { "an index outside the sections does nothing", {}, [] (auto& p) { p.setSectionLocked (16, true); p.setSectionBypassed (-1, true); }, 0, {} },
    { "lock all includes locked and stops at the sections in use",
      [] (auto& p) { p.numSections = 4; p.sections[1].locked = true; },
      [] (auto& p) { p.setAllSectionsLocked (true); }, 1,
      [] (auto& p)
      {
          // numSections was set to 4, so sections 0 to 3 are the ones in use. Section 1 was
          // already locked and must still read locked, yet lock-all pushes one step because the
          // other three changed.
          for (int i = 0; i < 4; ++i)
              EXPECT_TRUE (p.sections[(size_t) i].locked.load()) << i;
          // Section 4 lies past the four in use and must stay unlocked, which shows the loop stops
          // at numSections.
          EXPECT_FALSE (p.sections[4].locked.load());
      } },
    { "unlock all when none is locked pushes nothing", {}, [] (auto& p) { p.setAllSectionsLocked (false); }, 0, {} },
    { "bypass all skips locked sections", [] (auto& p) { p.sections[3].locked = true; },
      [] (auto& p) { p.setAllSectionsBypassed (true); }, 1,
      [] (auto& p)
      {
          EXPECT_TRUE (p.sections[0].bypass.load());
          // Index 15 is the last of the 16 sections, so the whole array was covered.
          EXPECT_TRUE (p.sections[15].bypass.load());
          // Section 3 was locked in setUp, so bypass-all must leave it as it was.
          EXPECT_FALSE (p.sections[3].bypass.load());
      } },
    { "bypass all when only a locked section differs pushes nothing",
      [] (auto& p)
      {
          // Every section starts bypassed except locked section 3. The only section that differs
          // is one that bypass-all skips, so the expected step count is 0.
          for (auto& s : p.sections)
              s.bypass = true;
          p.sections[3].bypass = false;
          p.sections[3].locked = true;
      },
      [] (auto& p) { p.setAllSectionsBypassed (true); }, 0, [] (auto& p) { EXPECT_FALSE (p.sections[3].bypass.load()); } },
    { "link group all 7 stores 3 on unlocked sections", [] (auto& p) { p.sections[0].locked = true; },
      [] (auto& p) { p.setAllSectionsLinkGroup (7); }, 1,
      [] (auto& p)
      {
          // Section 0 is locked and keeps its default group 0. Any unlocked section, here 9,
          // receives 7 held to 3.
          EXPECT_EQ (p.sections[0].linkGroup.load(), 0);
          EXPECT_EQ (p.sections[9].linkGroup.load(), 3);
      } },
    { "clear all with data only in locked sections pushes nothing",
      [] (auto& p) { learn (p, 5); p.sections[5].locked = true; },
      [] (auto& p) { p.clearAllSections(); }, 0, [] (auto& p) { EXPECT_TRUE (p.sections[5].frozen.load()); } },
    { "clear all resets unlocked sections and keeps locked ones",
      [] (auto& p) { learn (p, 5); learn (p, 6); p.sections[6].locked = true; p.sections[5].bypass = true; },
      [] (auto& p) { p.clearAllSections(); }, 1,
      [] (auto& p)
      {
          // Section 5 was unlocked, so clear-all drops its learned flag, link group, level (back
          // to the -120 dB floor) and history.
          EXPECT_FALSE (p.sections[5].frozen.load());
          EXPECT_EQ (p.sections[5].linkGroup.load(), 0);
          EXPECT_FLOAT_EQ (p.sections[5].selfLufs.load(), -120.0f);
          EXPECT_TRUE (p.sections[5].selfHistory.empty());
          // Bypass is not part of what clear-all resets: section 5 stays bypassed.
          EXPECT_TRUE (p.sections[5].bypass.load());
          // Section 6 was learned and locked, so it comes through clear-all still learned.
          EXPECT_TRUE (p.sections[6].frozen.load());
          EXPECT_FALSE (p.sectionHasData (5));
      } },
    { "a section with only an offset has data: clear all sets it to 0 dB",
      [] (auto& p) { setParameter (p, "offset_C", 2.5f); },
      [] (auto& p) { p.clearAllSections(); }, 1,
      [] (auto& p)
      {
          // setParameter wrote only the offset parameter. Clear-all counts that offset as data, so
          // it pushes one step and returns both the parameter and offsetCache[2] to 0 dB.
          EXPECT_FLOAT_EQ (parameterValue (p, "offset_C"), 0.0f);
          EXPECT_FLOAT_EQ (p.offsetCache[2].load(), 0.0f);
      } },
    { "reset of a locked section does nothing", [] (auto& p) { learn (p, 4); p.sections[4].locked = true; },
      [] (auto& p) { p.resetSectionUndoable (4); }, 0, [] (auto& p) { EXPECT_TRUE (p.sections[4].frozen.load()); } },
    { "reset of a learned section pushes one step and keeps lock and bypass",
      [] (auto& p) { learn (p, 4); p.sections[4].bypass = true; },
      [] (auto& p) { p.resetSectionUndoable (4); }, 1,
      [] (auto& p)
      {
          // Reset drops the learned state but keeps the bypass flag set in setUp.
          EXPECT_FALSE (p.sections[4].frozen.load());
          EXPECT_TRUE (p.sections[4].bypass.load());
      } },
    { "reset of an empty section pushes nothing", {}, [] (auto& p) { p.resetSectionUndoable (4); }, 0, {} },
    { "link offsets pushes only on a change", {},
      [] (auto& p) { p.setLinkOffsets (false); p.setLinkOffsets (true); p.setLinkOffsets (true); }, 1,
      [] (auto& p) { EXPECT_TRUE (p.linkOffsets.load()); } },
};

// Empty fixture that TEST_P needs in order to receive each row as its parameter.
class SectionOperation : public ::testing::TestWithParam<OperationCase>
{
};

TEST_P (SectionOperation, ChangesAndUndoSteps)
{
    const auto& c = GetParam();
    KestruneProcessor p;
    if (c.setUp)
        c.setUp (p);
    p.handleAsyncUpdate(); // fold in the set-up's parameter writes
    // Only the steps pushed by the operation should be counted, so everything setUp and the async
    // fold-in pushed is cleared first.
    p.undoStack.clear();

    c.operation (p);

    // The count must match exactly. An operation that pushes two steps where one is expected
    // fails, just as one that pushes none does.
    EXPECT_EQ (p.undoStack.size(), c.undoSteps);
    if (c.check)
        c.check (p);
}

// Names each instantiation after its row through testNameOf.
INSTANTIATE_TEST_SUITE_P (Table, SectionOperation, ::testing::ValuesIn (operationCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

//==============================================================================
// A linked INST and VOCAL driven block by block on this thread.
struct LearnEnding
{
    // end is applied to the VOCAL instance after 200 blocks of learning. comesBackLearned is the
    // frozen state section 0 must show 50 blocks later.
    const char* name;
    std::function<void (KestruneProcessor&)> end;
    bool comesBackLearned;
};

void PrintTo (const LearnEnding& c, std::ostream* os) { *os << c.name; }

// Only the first row leaves section 0 learned. The last row stops the learn and resets at once, so
// anything that still arrives during the next 50 blocks must not make the section learned again.
const LearnEnding learnEndings[] = {
    { "STOP keeps the learn", [] (auto& p) { p.toggleLearnCurrentSection(); }, true },
    { "reset during the learn discards it", [] (auto& p) { p.resetSection (0); }, false },
    { "clear all during the learn discards it", [] (auto& p) { p.clearAllSections(); }, false },
    { "reset right after STOP discards the late deposits",
      [] (auto& p)
      {
          p.toggleLearnCurrentSection();
          p.resetSection (0);
      },
      false },
};

class SectionLearnEnding : public ::testing::TestWithParam<LearnEnding>
{
};

TEST_P (SectionLearnEnding, SectionComesBackLearnedOnlyAfterAStop)
{
    constexpr int blockSize = 512;
    KestruneProcessor inst, vocal;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::setRole (vocal, KestruneProcessor::roleVocal);
    processordriving::prepare (inst, 48000.0, blockSize);
    processordriving::prepare (vocal, 48000.0, blockSize);

    // One buffer is shared and refilled before every processBlock call, because processBlock
    // overwrites it in place.
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed makes the noise, and so the learned levels, the same on every run.
    juce::Random random (3);
    const auto runBlocks = [&] (int count)
    {
        // Within each block INST is processed first and VOCAL second, so both sides of the link
        // advance together.
        for (int b = 0; b < count; ++b)
            for (auto* processor : { &inst, &vocal })
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);
                processor->processBlock (buffer, midi);
            }
    };

    // 50 blocks of 512 samples is 25600 samples, about 0.53 s at 48 kHz, before learning starts.
    runBlocks (50);
    vocal.toggleLearnCurrentSection();
    // Learning runs for 200 blocks, 102400 samples or about 2.13 s.
    runBlocks (200);
    GetParam().end (vocal);
    // These 50 blocks after the ending give late deposits from either side time to arrive.
    runBlocks (50);

    EXPECT_EQ (vocal.sections[0].frozen.load(), GetParam().comesBackLearned);
    // Whatever the ending, neither side's link entry for section 0 may be left learning.
    EXPECT_FALSE (vocal.linkSlot->vocalEntries[0].learning.load());
    EXPECT_FALSE (vocal.linkSlot->instEntries[0].learning.load());
}

INSTANTIATE_TEST_SUITE_P (Table, SectionLearnEnding, ::testing::ValuesIn (learnEndings),
                          [] (const auto& info) { return testNameOf (info.param.name); });

//==============================================================================
TEST (InstanceName, IsStoredTrimmedAndPublishedToPartners)
{
    KestruneProcessor p;
    // Leading spaces and trailing spaces plus a tab must be removed before the name is stored and
    // published.
    p.setInstanceName ("  Lead vocal \t");
    EXPECT_EQ (p.getInstanceName(), "Lead vocal");
    // loadName can return null. ASSERT ends the test here, so the dereference below never runs on
    // a null pointer.
    ASSERT_NE (p.linkSlot->loadName(), nullptr);
    EXPECT_EQ (*p.linkSlot->loadName(), "Lead vocal");
}

TEST (MeterReset, ReachesOwnPartnersAndChosenPeersOnly)
{
    KestruneProcessor inst, first, second;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::setRole (first, KestruneProcessor::roleVocal);
    processordriving::setRole (second, KestruneProcessor::roleVocal);
    // The second VOCAL must be visible as the only peer before the peer-index calls below mean
    // anything.
    ASSERT_EQ (first.getPeerVocalCount(), 1);
    inst.linkSlot->role = KestruneProcessor::roleInst; // published by its first block

    // Collects meterResetEpoch in the order INST, first VOCAL, second VOCAL.
    const auto epochs = [&] { return std::vector<int> { inst.linkSlot->meterResetEpoch, first.linkSlot->meterResetEpoch,
                                                        second.linkSlot->meterResetEpoch }; };

    // There is only one peer, so index 5 reaches nobody and all epochs stay at 0.
    first.requestPeerMeterReset (5);
    EXPECT_EQ (epochs(), (std::vector<int> { 0, 0, 0 }));
    // Peer 0 is the second VOCAL, so only its epoch is incremented.
    first.requestPeerMeterReset (0);
    EXPECT_EQ (epochs(), (std::vector<int> { 0, 0, 1 }));
    // Only the INST slot's epoch is incremented.
    first.requestInstMeterReset();
    EXPECT_EQ (epochs(), (std::vector<int> { 1, 0, 1 }));
    // A full request increments the caller's own epoch, the INST epoch and the peer's epoch
    // together, giving { 2, 1, 2 }.
    first.requestMeterReset();
    EXPECT_EQ (epochs(), (std::vector<int> { 2, 1, 2 }));

    first.vocalPeakLeftDb = -3.0f;
    // resetPeakMeters increments the caller's own epoch again (to 2) and returns its VOCAL peak
    // from -3 dB to the -120 dB floor.
    first.resetPeakMeters();
    EXPECT_EQ (epochs(), (std::vector<int> { 2, 2, 2 }));
    EXPECT_FLOAT_EQ (first.vocalPeakLeftDb.load(), -120.0f);
}
} // namespace
