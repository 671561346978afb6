// Learns of any length keep their material in chunks the message thread offers ahead of need:
// hours of learning touch no heap on either audio thread, a message thread that offers nothing
// leaves a coarser but complete learn, and offline rendering (which may allocate) gives the
// same result as real time. Run at 8 kHz so that hours of audio are quick to play.
#include "engine/processor/KestruneProcessor.h"
#include "support/AllocationCounter.h"
#include "support/LockstepPair.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr double rate = 8000.0;
constexpr int blocksPerMinute = (int) (60.0 * rate / processordriving::LockstepPair::blockSize);

// Programme-like on both sides: the level moves every few seconds.
processordriving::LockstepPair::Signal wanderingSine (double frequencyHz, float levelDb)
{
    auto blocks = std::make_shared<int64_t> (0);
    auto sine = std::make_shared<processordriving::SineSource> (frequencyHz, levelDb);
    return [=] (juce::AudioBuffer<float>& buffer)
    {
        const auto step = (*blocks)++ / 47;
        sine->setLevelDb (levelDb - (float) ((step * 7) % 19));
        sine->fill (buffer, rate);
    };
}

struct LearnRun
{
    bool messageThreadServes = true; // the 20 ms polls run between blocks
    bool offline = false;
    int minutes = 20;
};

struct LearnResult
{
    float selfLufs, partnerLufs, gainDb, seconds;
    std::vector<double> selfHistory, partnerHistory;
    size_t selfFrames, partnerFrames, instHistory;
    long audioAllocations = 0, audioFrees = 0;
    bool instFinishedByAudioThread = false;
};

LearnResult runLearn (const LearnRun& run)
{
    auto pair = std::make_unique<processordriving::LockstepPair> (rate);
    pair->instSignal = wanderingSine (220.0, -10.0f);
    pair->vocalSignal = wanderingSine (700.0, -16.0f);
    pair->inst.setNonRealtime (run.offline);
    pair->vocal.setNonRealtime (run.offline);
    pair->run (40);
    if (run.messageThreadServes)
    {
        pair->vocal.pollDeferredUpdates();
        pair->inst.pollDeferredUpdates();
    }

    LearnResult result;
    const auto countedBlock = [&] (KestruneProcessor& side, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        allocationcounter::start();
        side.processBlock (buffer, midi);
        const auto counts = allocationcounter::stopCounting();
        result.audioAllocations += counts.allocations;
        result.audioFrees += counts.frees;
    };

    // Both sides learn, and the INST learns the whole programme as well.
    if (run.messageThreadServes)
    {
        pair->vocal.toggleLearnCurrentSection();
        pair->inst.toggleInstLearn();
    }
    else
    {
        pair->vocal.startSectionLearn (0); // no deposit room, no chunks: only what each side holds
        pair->inst.instLearnRunning = true;
        pair->inst.instLearnStartCount.fetch_add (1);
    }

    for (int b = 0; b < run.minutes * blocksPerMinute; ++b)
    {
        pair->run (1, countedBlock);
        if (run.messageThreadServes && b % 4 == 0)
        {
            pair->vocal.pollDeferredUpdates();
            pair->inst.pollDeferredUpdates();
        }
    }

    if (run.messageThreadServes)
    {
        pair->vocal.toggleLearnCurrentSection();
        pair->inst.toggleInstLearn();
    }
    else
    {
        pair->vocal.linkSlot->learnStopCount.fetch_add (1);
        pair->inst.instLearnRunning = false;
        pair->inst.instLearnStopCount.fetch_add (1);
    }
    pair->run (4, countedBlock);
    result.instFinishedByAudioThread = pair->inst.instFrozen.load();
    pair->inst.pollDeferredUpdates(); // the message thread comes back after the stop

    auto& section = pair->vocal.sections[0];
    EXPECT_TRUE (section.frozen.load());
    EXPECT_TRUE (pair->inst.instFrozen.load());
    result.selfLufs = section.selfLufs.load();
    result.partnerLufs = section.partnerLufs.load();
    result.gainDb = section.gainDb.load();
    result.seconds = section.analysisSeconds.load();
    result.selfHistory = section.selfHistory;
    result.partnerHistory = section.partnerHistory;
    result.selfFrames = section.selfFrames != nullptr ? section.selfFrames->size() : 0;
    result.partnerFrames = section.partnerFrames != nullptr ? section.partnerFrames->size() : 0;
    result.instHistory = pair->inst.instHistory.size();
    return result;
}

TEST (LongLearnStorage, ThreeAndAHalfHourLearnsTouchNoHeapOnEitherAudioThread)
{
    const auto result = runLearn ({ true, false, 210 });
    EXPECT_EQ (result.audioAllocations, 0);
    EXPECT_EQ (result.audioFrees, 0);

    // Every 400 ms block and every 100 ms frame of both sides is kept, not a coarser copy.
    const auto blocks = (double) result.seconds * 10.0 - 3.0;
    EXPECT_GT (result.seconds, 209.0f * 60.0f);
    EXPECT_NEAR ((double) result.selfHistory.size(), blocks, 2.0);
    EXPECT_EQ (result.selfHistory.size(), result.partnerHistory.size());
    EXPECT_NEAR ((double) result.selfFrames, blocks + 3.0, 2.0);
    EXPECT_NEAR ((double) result.partnerFrames, blocks + 3.0, 2.0);
    EXPECT_NEAR ((double) result.instHistory, blocks, 2.0);
    EXPECT_GT (result.gainDb, 1.0f);
}

TEST (LongLearnStorage, WithoutTheMessageThreadALearnIsKeptWholeButCoarser)
{
    const auto served = runLearn ({ true, false, 20 });
    const auto starved = runLearn ({ false, false, 20 });

    EXPECT_EQ (starved.audioAllocations, 0);
    EXPECT_EQ (starved.audioFrees, 0);

    // The whole learn is there, in fewer entries that each stand for several blocks.
    EXPECT_FLOAT_EQ (starved.seconds, served.seconds);
    EXPECT_LE (starved.selfHistory.size() * 4, served.selfHistory.size());
    EXPECT_GT (starved.selfHistory.size(), 100u);
    EXPECT_EQ (starved.selfHistory.size(), starved.partnerHistory.size());
    // The INST's programme learn had no room for its history: the message thread finished it.
    EXPECT_TRUE (served.instFinishedByAudioThread);
    EXPECT_FALSE (starved.instFinishedByAudioThread);
    EXPECT_GT (starved.instHistory, 100u);

    // The kept blocks are still true 400 ms blocks: the gated levels stay within 0.02 LU.
    EXPECT_NEAR (starved.selfLufs, served.selfLufs, 0.02f);
    EXPECT_NEAR (starved.partnerLufs, served.partnerLufs, 0.02f);
    EXPECT_NEAR (starved.gainDb, served.gainDb, 0.02f);
    ::testing::Test::RecordProperty ("selfDifferenceLu", std::to_string (starved.selfLufs - served.selfLufs));
    ::testing::Test::RecordProperty ("partnerDifferenceLu", std::to_string (starved.partnerLufs - served.partnerLufs));
}

TEST (LongLearnStorage, OfflineRenderingGivesTheRealTimeResult)
{
    const auto realTime = runLearn ({ true, false, 20 });
    const auto offline = runLearn ({ false, true, 20 }); // no message thread at all

    EXPECT_EQ (offline.selfLufs, realTime.selfLufs);
    EXPECT_EQ (offline.partnerLufs, realTime.partnerLufs);
    EXPECT_EQ (offline.gainDb, realTime.gainDb);
    EXPECT_EQ (offline.seconds, realTime.seconds);
    EXPECT_EQ (offline.selfHistory, realTime.selfHistory);
    EXPECT_EQ (offline.partnerHistory, realTime.partnerHistory);
    EXPECT_EQ (offline.selfFrames, realTime.selfFrames);
    EXPECT_EQ (offline.partnerFrames, realTime.partnerFrames);
    EXPECT_EQ (offline.instHistory, realTime.instHistory);
}
} // namespace
