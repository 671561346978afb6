// Learns of any length keep their material in chunks the message thread offers ahead of need:
// hours of learning touch no heap on either audio thread, a message thread that offers nothing
// leaves a coarser but complete learn, and offline rendering (which may allocate) gives the
// same result as real time. Run at 8 kHz so that hours of audio are quick to play.
#include "engine/processor/KestruneProcessor.h"
#include "support/AllocationCounter.h"
#include "support/LockstepPair.h"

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
    const auto blocks = (size_t) (210 * 600);
    EXPECT_GT (result.seconds, 210.0f * 60.0f - 1.0f);
    EXPECT_NEAR ((double) result.selfHistory.size(), (double) blocks, 8.0);
    EXPECT_EQ (result.selfHistory.size(), result.partnerHistory.size());
    EXPECT_NEAR ((double) result.selfFrames, (double) blocks, 8.0);
    EXPECT_NEAR ((double) result.partnerFrames, (double) blocks, 8.0);
    EXPECT_NEAR ((double) result.instHistory, (double) blocks, 8.0);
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
    EXPECT_LT (starved.selfHistory.size(), served.selfHistory.size() / 8);
    EXPECT_GT (starved.selfHistory.size(), 100u);
    EXPECT_EQ (starved.selfHistory.size(), starved.partnerHistory.size());
    EXPECT_GT (starved.instHistory, 100u);

    // The levels stay close to those of the fully kept learn.
    EXPECT_NEAR (starved.selfLufs, served.selfLufs, 0.5f);
    EXPECT_NEAR (starved.partnerLufs, served.partnerLufs, 0.5f);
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
