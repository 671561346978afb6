// A learn asked for one section while the host still plays another is dropped by the
// VOCAL at once; the INST must end its side of it as well.
#include "support/LockstepPair.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

using namespace processordriving;

namespace
{
TEST (SectionLearnDrop, TheInstStopsMeasuringWhenTheVocalDropsTheLearn)
{
    LockstepPair pair;
    pair.instSignal = makeSine (300.0, -10.0f, pair.sampleRate);
    pair.vocalSignal = makeSine (900.0, -16.0f, pair.sampleRate);
    pair.run (30); // section A is the debounced section

    // B is asked for before the switch to it has persisted: the VOCAL drops the learn.
    setSection (pair.vocal, 1);
    pair.vocal.toggleLearnCurrentSection();
    const int stopsBefore = pair.vocal.linkSlot->learnStopCount.load();
    pair.run (3);

    const auto& slot = *pair.vocal.linkSlot;
    EXPECT_FALSE (slot.vocalEntries[1].learning.load());
    EXPECT_GT (slot.learnStopCount.load(), stopsBefore);
    EXPECT_EQ (slot.cancelMark.load(), slot.learnStopCount.load());

    pair.run (50); // past the switch to B
    EXPECT_FALSE (slot.instEntries[1].learning.load());
    EXPECT_FALSE (slot.instEntries[1].isReady());
    EXPECT_EQ (slot.instEntries[1].seconds.load(), 0.0f);
    EXPECT_FALSE (pair.vocal.sections[1].frozen.load());
    ASSERT_EQ (pair.inst.partnerBanks.inUse().banks.size(), 1u);
    EXPECT_EQ (pair.inst.partnerBanks.inUse().banks[0]->activeSection, -1);
}
} // namespace
