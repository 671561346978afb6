// Whole section learns between an INST and a VOCAL processor, each driven by its own audio
// thread, with the test thread acting as the message thread that presses the buttons.
#include "support/LinkedLearnSession.h"

#include "engine/linking/InstanceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace processordriving;

namespace
{
constexpr float kEnergyOffsetDb = 0.691f; // RMS modes read the K-weighted energy without the LUFS offset

using LinkedSession = LinkedLearnSession;

double levelInMode (Sine sine, int mode) { return sineLufs (sine) + (mode == 0 ? 0.0 : kEnergyOffsetDb); }

//==============================================================================
struct ModeCase
{
    int mode;
    int reevaluateIn;
    Sine inst, vocal;
    float offsetDb;
};

std::string modeCaseName (const ::testing::TestParamInfo<ModeCase>& info)
{
    static const char* const names[] = { "Lufs", "KWeightedRms", "CustomWeightedRms" };
    return names[info.param.mode];
}

class SectionLearnModesThreaded : public ::testing::TestWithParam<ModeCase> {};

TEST_P (SectionLearnModesThreaded, LearnsBothSidesAndMatchesTheVocal)
{
    const auto c = GetParam();
    LinkedSession session (c.mode, c.inst, c.vocal);
    auto& vocal = *session.vocal;
    ASSERT_EQ (vocal.measMode.load(), c.mode); // spread from the INST
    setOffsetDb (vocal, 0, c.offsetDb);
    ASSERT_TRUE (session.playSection (0));
    ASSERT_TRUE (session.learn (0, 6.0f));

    const auto& record = vocal.sections[0];
    EXPECT_NEAR (record.selfLufs.load(), levelInMode (c.vocal, c.mode), 0.1);
    EXPECT_NEAR (record.partnerLufs.load(), levelInMode (c.inst, c.mode), 0.1);
    EXPECT_NEAR (record.gainDb.load(), record.partnerLufs.load() + c.offsetDb - record.selfLufs.load(), 1e-3);
    EXPECT_GE (record.analysisSeconds.load(), 6.0f);
    EXPECT_GT (record.seconds.load(), 5.0f);
    EXPECT_FALSE (vocal.linkSlot->vocalEntries[0].learning.load());

    ASSERT_TRUE (session.host.waitForBlocks (session.vocalThread, 20));
    EXPECT_NEAR (vocal.appliedGainDb.load(), record.gainDb.load(), 1e-3);
    EXPECT_NEAR (session.outputDifferenceLu (750), c.offsetDb, 0.1);

    // The stored material is evaluated anew in another mode, without a new learn.
    vocal.setMeasurementSettings (c.reevaluateIn, 3.0f);
    EXPECT_NEAR (record.selfLufs.load(), levelInMode (c.vocal, c.reevaluateIn), 0.1);
    EXPECT_NEAR (record.partnerLufs.load(), levelInMode (c.inst, c.reevaluateIn), 0.1);
    EXPECT_FALSE (record.needsRemeasure.load());

    // Only the INST measures for partners, so only it keeps a bank.
    session.host.stopAll();
    EXPECT_EQ (session.inst->partnerBanks.inUse().banks.size(), 1u);
    EXPECT_TRUE (vocal.partnerBanks.inUse().banks.empty());
}

INSTANTIATE_TEST_SUITE_P (Modes, SectionLearnModesThreaded,
                          ::testing::Values (ModeCase { 0, 2, { 200.0, -8.0f }, { 1000.0, -14.0f }, 2.0f },
                                             ModeCase { 1, 0, { 3000.0, -12.0f }, { 440.0, -20.0f }, -3.0f },
                                             ModeCase { 2, 1, { 100.0, -6.0f }, { 2000.0, -10.0f }, 0.0f }),
                          modeCaseName);

//==============================================================================
// The VOCAL drops 6 dB halfway through the learn; trimming picks either half.
TEST (SectionLearnTrimThreaded, TrimRangeChoosesTheEvaluatedPart)
{
    const Sine inst { 300.0, -10.0f }, loud { 1000.0, -12.0f }, quiet { 1000.0, -18.0f };
    LinkedSession session (0, inst, loud);
    auto& vocal = *session.vocal;
    ASSERT_TRUE (session.playSection (0));

    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 5.0f); }));
    session.vocalSignal.setLevelDb (quiet.levelDb);
    const float dropAt = vocal.linkSlot->vocalEntries[0].seconds.load();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, dropAt + 5.0f); }));
    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return vocal.sections[0].frozen.load(); }));

    const auto& record = vocal.sections[0];
    const double instLufs = sineLufs (inst);
    const float whole = record.selfLufs.load();
    EXPECT_LT (whole, sineLufs (loud) - 0.5);
    EXPECT_GT (whole, sineLufs (quiet) + 0.5);

    struct TrimCase { float start, end; double expectedSelf; };
    for (const auto& t : { TrimCase { 0.0f, 0.4f, sineLufs (loud) }, TrimCase { 0.7f, 1.0f, sineLufs (quiet) } })
    {
        SCOPED_TRACE (t.start);
        EXPECT_TRUE (vocal.setSectionTrimIfLearned (0, t.start, t.end));
        EXPECT_FLOAT_EQ (record.trimStart.load(), t.start);
        EXPECT_NEAR (record.selfLufs.load(), t.expectedSelf, 0.1);
        EXPECT_NEAR (record.partnerLufs.load(), instLufs, 0.1);
        // The audio thread recomputes the gain every block, so it settles within one.
        ASSERT_TRUE (session.host.waitForBlocks (session.vocalThread, 2));
        EXPECT_NEAR (record.gainDb.load(), record.partnerLufs.load() - record.selfLufs.load(), 1e-3);
        EXPECT_NEAR (record.seconds.load(), (t.end - t.start) * record.analysisSeconds.load(), 0.6f);
    }
}

//==============================================================================
// A cancel while both sides measure: nothing is deposited or collected, the section keeps
// its offset as gain, and the next learn works as if nothing had happened.
TEST (SectionLearnCancelThreaded, CancelledLearnLeavesNoResult)
{
    const Sine inst { 250.0, -9.0f }, voice { 800.0, -15.0f };
    LinkedSession session (0, inst, voice);
    auto& vocal = *session.vocal;
    setOffsetDb (vocal, 0, 1.5f);
    ASSERT_TRUE (session.playSection (0));

    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 2.0f); }));
    InstanceRegistry::getInstance().resetAllMeasurements();
    ASSERT_TRUE (session.host.waitForBlocks (session.vocalThread, 30));
    ASSERT_TRUE (session.host.waitForBlocks (session.instThread, 30));

    const auto& slot = *vocal.linkSlot;
    for (const auto* entry : { &slot.vocalEntries[0], &slot.instEntries[0] })
    {
        EXPECT_FALSE (entry->learning.load());
        EXPECT_FALSE (entry->isReady()); // no deposit left behind
        EXPECT_EQ (entry->seconds.load(), 0.0f);
    }
    EXPECT_FALSE (vocal.sections[0].frozen.load());
    EXPECT_NEAR (vocal.appliedGainDb.load(), 1.5f, 1e-4);

    ASSERT_TRUE (session.learn (0, 3.0f));
    EXPECT_NEAR (vocal.sections[0].selfLufs.load(), sineLufs (voice), 0.1);
    EXPECT_NEAR (vocal.sections[0].gainDb.load(), sineLufs (inst) + 1.5 - sineLufs (voice), 0.1);
}

//==============================================================================
// The host moves from A to B during a learn: A is deposited and collected, B is learned
// from the same press until STOP.
TEST (SectionLearnSwitchThreaded, LearningMovesOnToTheNextSection)
{
    const Sine inst { 150.0, -7.0f }, voice { 1200.0, -16.0f };
    LinkedSession session (0, inst, voice);
    auto& vocal = *session.vocal;
    setOffsetDb (vocal, 1, 3.0f);
    ASSERT_TRUE (session.playSection (0));

    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 4.0f); }));
    ASSERT_TRUE (session.playSection (1));
    ASSERT_TRUE (waitUntil ([&] { return vocal.sections[0].frozen.load() && session.bothMeasured (1, 4.0f); }));
    EXPECT_TRUE (vocal.linkSlot->vocalEntries[1].learning.load());
    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return vocal.sections[1].frozen.load(); }));

    const double expectedGain = sineLufs (inst) - sineLufs (voice);
    for (int section : { 0, 1 })
    {
        SCOPED_TRACE (section);
        const auto& record = vocal.sections[(size_t) section];
        EXPECT_NEAR (record.selfLufs.load(), sineLufs (voice), 0.1);
        EXPECT_NEAR (record.partnerLufs.load(), sineLufs (inst), 0.1);
        EXPECT_NEAR (record.gainDb.load(), expectedGain + 3.0 * section, 0.1);
        EXPECT_GE (record.analysisSeconds.load(), 4.0f);
    }
    EXPECT_FALSE (vocal.learnArmed.load());
}

//==============================================================================
// Custom weighted frames of two generations cannot be evaluated in that mode: the pair is
// still collected once, as a learned section that needs a new measurement, and the other
// modes evaluate its stored material.
TEST (SectionLearnRemeasureThreaded, UnevaluableMaterialIsCollectedOnce)
{
    const Sine inst { 400.0, -9.0f }, voice { 1500.0, -17.0f };
    LinkedSession session (2, inst, voice);
    auto& vocal = *session.vocal;
    ASSERT_TRUE (session.playSection (0));

    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 2.0f); }));
    vocal.setCustomWeighting (makeStandardKCustomWeighting(), 3.0f, 5); // this instance only
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 4.0f); }));
    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return vocal.sections[0].frozen.load(); }));

    const auto& record = vocal.sections[0];
    EXPECT_TRUE (record.needsRemeasure.load());
    EXPECT_EQ (record.selfLufs.load(), -120.0f);
    EXPECT_EQ (record.gainDb.load(), 0.0f);

    vocal.setMeasurementSettings (0, 3.0f);
    EXPECT_FALSE (record.needsRemeasure.load());
    EXPECT_NEAR (record.selfLufs.load(), sineLufs (voice), 0.1);
    EXPECT_NEAR (record.partnerLufs.load(), sineLufs (inst), 0.1);
}

//==============================================================================
// A VOCAL that leaves the group while the INST measures for it: the INST ends that
// measurement and its side of the VOCAL's slot stops showing it as learning.
enum class Leave { destroyed, roleDropped };

class VocalLeavesDuringLearnThreaded : public ::testing::TestWithParam<Leave> {};

TEST_P (VocalLeavesDuringLearnThreaded, InstStopsMeasuringForIt)
{
    LinkedSession session (0, { 200.0, -10.0f }, { 900.0, -14.0f });
    ASSERT_TRUE (session.playSection (0));
    const auto vocalSlot = session.vocal->linkSlot; // held on, as an open editor would

    session.vocal->toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 1.0f); }));

    if (GetParam() == Leave::destroyed)
    {
        session.host.stop (session.vocalThread);
        session.vocal.reset();
    }
    else
    {
        setRole (*session.vocal, KestruneProcessor::roleNone);
    }

    ASSERT_TRUE (session.host.waitForBlocks (session.instThread, 20));
    const float seconds = vocalSlot->instEntries[0].seconds.load();
    ASSERT_TRUE (session.host.waitForBlocks (session.instThread, 20));
    EXPECT_FALSE (vocalSlot->instEntries[0].learning.load());
    EXPECT_FALSE (vocalSlot->instEntries[0].isReady());
    EXPECT_EQ (vocalSlot->instEntries[0].seconds.load(), seconds);
    EXPECT_EQ (session.inst->partnerCount.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Ways, VocalLeavesDuringLearnThreaded, ::testing::Values (Leave::destroyed, Leave::roleDropped),
                          [] (const auto& info) { return info.param == Leave::destroyed ? "Destroyed" : "RoleDropped"; });
} // namespace
