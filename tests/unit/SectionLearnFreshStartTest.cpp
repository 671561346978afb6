// Every section learn starts from nothing on both sides: no filter ring-down, no blocks
// or frames of an earlier learn of the same section.
#include "support/LockstepPair.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace processordriving;

namespace
{
void learnSectionA (LockstepPair& pair)
{
    pair.vocal.toggleLearnCurrentSection();
    pair.run (200);
    pair.vocal.toggleLearnCurrentSection();
}

TEST (SectionLearnFreshStart, ALearnOverSilenceAfterALoudOneHasNoLevel)
{
    LockstepPair pair;
    pair.instSignal = makeSine (60.0, -1.0f, pair.sampleRate);
    pair.vocalSignal = makeSine (60.0, -1.0f, pair.sampleRate);
    pair.run (30);

    learnSectionA (pair);
    ASSERT_TRUE (pair.runUntilLearned (0));
    const auto& record = pair.vocal.sections[0];
    ASSERT_GT (record.selfLufs.load(), -10.0f);
    ASSERT_GT (record.partnerLufs.load(), -10.0f);

    // Both sides fall silent exactly where the new learn starts.
    pair.instSignal = {};
    pair.vocalSignal = {};
    learnSectionA (pair);
    ASSERT_TRUE (pair.runUntilLearned (0));

    EXPECT_EQ (record.selfLufs.load(), -120.0f);
    EXPECT_EQ (record.partnerLufs.load(), -120.0f);
    EXPECT_EQ (record.gainDb.load(), 0.0f);
    pair.run (2);
    EXPECT_EQ (pair.vocal.appliedGainDb.load(), 0.0f);
}
} // namespace
