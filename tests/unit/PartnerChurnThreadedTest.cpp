// VOCALs join, leave and change role on the message thread (the test thread) while the
// INST's audio thread plays, adopts partner sets and measures for a learning VOCAL on its
// own audio thread. Under ThreadSanitizer this checks the partner set hand-over.
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace processordriving;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

TEST (PartnerChurnThreaded, VocalsComeAndGoWhileTheInstPlaysAndLearns)
{
    KestruneProcessor inst, vocal;
    setRole (inst, KestruneProcessor::roleInst);
    setRole (vocal, KestruneProcessor::roleVocal);
    prepare (inst, sampleRate, blockSize);
    prepare (vocal, sampleRate, blockSize);
    SineSource instSignal (200.0, -10.0f), vocalSignal (900.0, -18.0f);
    HostAudioThreads host (sampleRate, blockSize);
    const int instThread = host.add (inst, instSignal);
    const int vocalThread = host.add (vocal, vocalSignal);
    host.start();
    ASSERT_TRUE (waitUntil ([&] { return vocal.linkSlot->currentSection.load() == 0; }));
    ASSERT_TRUE (host.waitForBlocks (vocalThread, 30));

    std::vector<std::unique_ptr<KestruneProcessor>> others;
    for (int round = 0; round < 12; ++round)
    {
        // The VOCAL starts learning; every change of the group below cancels it again.
        if (! vocal.linkSlot->vocalEntries[0].learning.load())
            vocal.toggleLearnCurrentSection();

        others.push_back (std::make_unique<KestruneProcessor>());
        setRole (*others.back(), KestruneProcessor::roleVocal);
        if (round % 3 == 0)
            ASSERT_TRUE (host.waitForBlocks (instThread, 2)); // some sets are adopted, others replaced first
        setRole (*others.front(), round % 2 == 0 ? KestruneProcessor::roleNone : KestruneProcessor::roleVocal);
        if (others.size() > 3)
            others.erase (others.begin() + 1);
        inst.pollDeferredUpdates();
    }
    others.clear();
    ASSERT_TRUE (host.waitForBlocks (instThread, 4));
    inst.pollDeferredUpdates();

    // The group is down to the INST and the one VOCAL: a learn runs to the end on both sides.
    if (vocal.linkSlot->vocalEntries[0].learning.load())
        vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return ! vocal.linkSlot->vocalEntries[0].learning.load(); }));
    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&]
    {
        const auto& slot = *vocal.linkSlot;
        return slot.vocalEntries[0].seconds.load() >= 2.0f && slot.instEntries[0].seconds.load() >= 2.0f;
    }));
    vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (waitUntil ([&] { return vocal.sections[0].frozen.load(); }));

    EXPECT_NEAR (vocal.sections[0].partnerLufs.load(), inst.linkSlot->momentaryLufs.load(), 0.1);
    EXPECT_NEAR (vocal.sections[0].selfLufs.load(), vocal.linkSlot->momentaryLufs.load(), 0.1);

    host.stopAll();
    ASSERT_EQ (inst.partnerBanks.inUse().banks.size(), 1u);
    EXPECT_NE (inst.partnerBanks.inUse().banks[0], nullptr);
    EXPECT_EQ (inst.partnerBanks.inUse().slots.size(), 1u);
    EXPECT_EQ (inst.partnerCount.load(), 1);
}
} // namespace
