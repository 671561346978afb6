// Undo, redo, the A/B slots, reset and clear-all on a VOCAL whose learn was collected while
// both processors keep playing on their own audio threads: the learned state afterwards is
// exactly the one the operation restores, and stays so.
#include "support/LinkedLearnSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace processordriving;

namespace
{
struct RestoreCase
{
    const char* name;
    std::function<void (KestruneProcessor&)> operation;
    bool learnedAfter;
};

void PrintTo (const RestoreCase& c, std::ostream* os) { *os << c.name; }

const RestoreCase restoreCases[] = {
    { "UndoTwice", [] (auto& p) { p.undo(); p.undo(); }, false },
    { "UndoOnce", [] (auto& p) { p.undo(); }, false },
    { "UndoTwiceThenRedoTwice", [] (auto& p) { p.undo(); p.undo(); p.redo(); p.redo(); }, true },
    { "SwitchToAnEmptySlot", [] (auto& p) { p.switchAbSlot (1); }, false },
    { "SwitchAwayAndBack", [] (auto& p) { p.switchAbSlot (1); p.switchAbSlot (0); }, true },
    { "CopyThenResetThenSwitchToTheCopy", [] (auto& p) { p.copyToOtherAbSlot(); p.resetSectionUndoable (0); p.switchAbSlot (1); }, true },
    { "ResetRightAfterTheLearn", [] (auto& p) { p.resetSectionUndoable (0); }, false },
    { "ClearAll", [] (auto& p) { p.clearAllSections(); }, false },
};

class LearnedStateRestoreThreaded : public ::testing::TestWithParam<RestoreCase> {};

TEST_P (LearnedStateRestoreThreaded, PlayingOnKeepsTheRestoredState)
{
    const auto& c = GetParam();
    LinkedLearnSession session (0, { 220.0, -8.0f }, { 900.0, -20.0f });
    auto& vocal = *session.vocal;
    ASSERT_TRUE (session.playSection (0));
    ASSERT_TRUE (session.learn (0, 2.0f));

    const auto& record = vocal.sections[0];
    const float learnedGain = record.gainDb.load();
    ASSERT_GT (learnedGain, 6.0f);

    c.operation (vocal);
    ASSERT_TRUE (session.host.waitForBlocks (session.vocalThread, 40));
    ASSERT_TRUE (session.host.waitForBlocks (session.instThread, 40));

    EXPECT_EQ (record.frozen.load(), c.learnedAfter);
    EXPECT_NEAR (vocal.appliedGainDb.load(), c.learnedAfter ? learnedGain : 0.0f, 1e-3);
    for (const auto* entry : { &vocal.linkSlot->vocalEntries[0], &vocal.linkSlot->instEntries[0] })
        EXPECT_FALSE (entry->isReady()); // nothing left that a later block could collect
}

INSTANTIATE_TEST_SUITE_P (Operations, LearnedStateRestoreThreaded, ::testing::ValuesIn (restoreCases),
                          [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
// A STOP and an undo in the same breath: the deposits of that learn may still be on their
// way, and must not turn up in the restored set-up.
TEST (LearnInFlightThreaded, UndoRightAfterStopLeavesTheSectionUnlearned)
{
    LinkedLearnSession session (0, { 220.0, -8.0f }, { 900.0, -20.0f });
    auto& vocal = *session.vocal;
    ASSERT_TRUE (session.playSection (0));

    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return session.bothMeasured (0, 2.0f); }));
    vocal.toggleLearnCurrentSection();
    vocal.undo();
    vocal.undo();
    ASSERT_TRUE (session.host.waitForBlocks (session.vocalThread, 40));
    ASSERT_TRUE (session.host.waitForBlocks (session.instThread, 40));

    EXPECT_FALSE (vocal.sections[0].frozen.load());
    EXPECT_NEAR (vocal.appliedGainDb.load(), 0.0f, 1e-3);
}
} // namespace
