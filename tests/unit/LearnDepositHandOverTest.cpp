// The learn deposit hand-over between the audio threads and the message thread: without a
// lock, every deposit is taken at most once and freed exactly once, on the message thread.
#include "engine/learning/LearnRecording.h"
#include "engine/linking/LinkSlot.h"
#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
TEST (LearnDepositHandOverThreaded, AudioThreadsTakeAndRetireWhileTheMessageThreadReplenishes)
{
    LearnDepositHandOver handOver;
    handOver.replenish();
    std::atomic<int> running { 2 };

    const auto audioThread = [&] (LearnDepositHandOver::Side side)
    {
        for (int i = 0; i < 20000; ++i)
        {
            auto* deposit = handOver.takeSpare (side, false);
            if (deposit == nullptr) // the message thread has not caught up
                continue;
            deposit->stopCount = i;
            handOver.retire (deposit);
        }
        --running;
    };
    std::thread vocal (audioThread, LearnDepositHandOver::vocalSide);
    std::thread inst (audioThread, LearnDepositHandOver::instSide);

    while (running.load() > 0)
        handOver.replenish();
    vocal.join();
    inst.join();

    handOver.replenish();
    EXPECT_FALSE (handOver.hasRetired()); // the sanitizers see any deposit freed twice or never
}

// One audio thread deposits again and again; two threads take deposits out, as a collection
// and a reset may at once. No deposit reaches both.
TEST (LearnDepositHandOverThreaded, EveryDepositIsTakenAtMostOnce)
{
    LinkSlot slot;
    auto& entry = slot.vocalEntries[3];
    LufsMeter lufs;
    lufs.prepare (48000.0, 0.4);
    CustomRmsMeter rms;
    rms.prepare (48000.0, makeStandardKCustomWeighting(), 1);
    LearnRecording recording;

    constexpr int deposits = 5000;
    std::atomic<bool> depositing { true };
    std::thread audio ([&]
    {
        for (int i = 1; i <= deposits; ++i)
            entry.publishSnapshot (recording, lufs, &rms, LearnDepositHandOver::vocalSide, i, false);
        depositing = false;
    });

    std::vector<int> taken[2];
    const auto taker = [&] (std::vector<int>& mine)
    {
        while (depositing.load() || entry.isReady())
            if (auto* deposit = entry.takeDeposit())
            {
                mine.push_back (deposit->stopCount);
                slot.deposits.retire (deposit);
            }
    };
    std::thread first (taker, std::ref (taken[0]));
    std::thread second (taker, std::ref (taken[1]));

    while (depositing.load())
        slot.deposits.replenish();
    audio.join();
    first.join();
    second.join();
    slot.deposits.freeRetired();

    std::set<int> seen;
    for (const auto& mine : taken)
        for (int count : mine)
            EXPECT_TRUE (seen.insert (count).second) << count;
    EXPECT_FALSE (entry.isReady());
    EXPECT_FALSE (seen.empty());
}
} // namespace
