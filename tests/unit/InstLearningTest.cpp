// The INST learns the whole programme and brings it to the target loudness: the match
// gain, when it is applied, how the output moves, and what a learn without a result keeps.
#include "engine/processor/KestruneProcessor.h"
#include "support/ProcessorDriving.h"
#include "support/StateFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 480;
constexpr int rampSamples = 144; // 3 ms at 48 kHz

juce::AudioBuffer<float> sineAt (double levelDb, double seconds)
{
    return testsignals::sine (2, rate, seconds, 1000.0, levelDb);
}

double referenceLufsOf (const juce::AudioBuffer<float>& signal)
{
    return processordriving::referenceLufs (testsignals::interleave (signal, 2), rate);
}

// An INST processor driven block by block from the test thread.
struct InstHost
{
    InstHost()
    {
        processordriving::setRole (processor, KestruneProcessor::roleInst);
        processordriving::prepare (processor, rate, blockSize);
    }

    void play (juce::AudioBuffer<float> signal)
    {
        juce::MidiBuffer midi;
        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            auto block = testsignals::slice (signal, start, std::min (blockSize, signal.getNumSamples() - start));
            processor.processBlock (block, midi);
        }
    }

    // One block of ones; returns the gain each sample received.
    std::vector<float> gainsOfNextBlock()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, blockSize);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize };
    }

    // A whole learn; the block after STOP is where the audio thread finishes it.
    void learn (const juce::AudioBuffer<float>& signal)
    {
        processor.toggleInstLearn();
        play (signal);
        processor.toggleInstLearn();
        play (testsignals::silence (2, rate, 0.01));
    }

    bool finished() const { return processor.instStopHandled.load() == processor.instLearnStopCount.load(); }

    KestruneProcessor processor;
};

class InstLearning : public ::testing::Test, protected InstHost {};

TEST_F (InstLearning, MatchGainIsTargetMinusMeasuredLimitedTo24Db)
{
    struct Case
    {
        double levelDb;
        float target;
    };
    // In range, above the +24 limit, below the -24 limit.
    for (const auto c : { Case { -20.0, -18.0f }, Case { -62.0, -12.0f }, Case { -1.0, -36.0f } })
    {
        SCOPED_TRACE (c.levelDb);
        statefixtures::setParameter (processor, "targetLufs", c.target);
        const auto signal = sineAt (c.levelDb, 3.0);
        learn (signal);

        const double reference = referenceLufsOf (signal);
        EXPECT_TRUE (processor.instFrozen.load());
        EXPECT_TRUE (finished());
        EXPECT_NEAR (processor.instMeasuredLufs.load(), reference, 0.1);
        EXPECT_NEAR (processor.instMatchGain.load(), juce::jlimit (-24.0, 24.0, c.target - reference), 0.1);
        EXPECT_NEAR (processor.instAnalysisSeconds.load(), 3.0f, 0.011f);
        EXPECT_EQ (processor.instHistory.size(), 27u); // 400 ms blocks every 100 ms
    }
}

TEST_F (InstLearning, GainIsMatchPlusOffsetOnlyWhilePanelOpenAndNotLearning)
{
    statefixtures::setParameter (processor, "targetLufs", -18.0f);
    learn (sineAt (-30.0, 2.0));
    statefixtures::setParameter (processor, "instOffset", 2.0f);
    const float applied = processor.instMatchGain.load() + 2.0f;
    ASSERT_GT (applied, 6.0f);

    struct Case
    {
        bool panelOpen;
        bool learning;
        float expectedDb;
    };
    for (const auto c : { Case { false, false, 0.0f }, Case { true, false, applied }, Case { true, true, 0.0f },
                          Case { false, true, 0.0f }, Case { true, false, applied } })
    {
        SCOPED_TRACE (testing::Message() << "panel " << c.panelOpen << " learning " << c.learning);
        processor.instTargetUiOpen = c.panelOpen;
        if (processor.instLearnRunning.load() != c.learning)
            processor.toggleInstLearn();
        for (int i = 0; i < 3; ++i)
            gainsOfNextBlock();
        const auto gains = gainsOfNextBlock();
        if (c.expectedDb == 0.0f)
            EXPECT_EQ (gains.back(), 1.0f); // unity leaves samples untouched
        else
            EXPECT_NEAR (gains.back(), testsignals::dbToGain (c.expectedDb), 1.0e-4f);
    }
}

TEST_F (InstLearning, StartAndStopRampTheOutputInsteadOfJumping)
{
    learn (sineAt (-30.0, 2.0));
    processor.instTargetUiOpen = true;
    gainsOfNextBlock();
    const float matched = gainsOfNextBlock().back();
    ASSERT_GT (matched, 1.5f);

    // Start goes to unity, stop comes back; the learn in between hears only a constant
    // (no loudness after weighting), so the old match gain stays.
    for (const auto [from, to] : { std::pair { matched, 1.0f }, std::pair { 1.0f, matched } })
    {
        SCOPED_TRACE (to);
        processor.toggleInstLearn();
        const auto gains = gainsOfNextBlock();
        const float step = (to - from) / (float) rampSamples;
        EXPECT_NEAR (gains[0], from, 1.0e-4f);
        for (int i = 1; i < rampSamples; ++i)
            EXPECT_NEAR (gains[(size_t) i] - gains[(size_t) i - 1], step, 1.0e-4f) << "sample " << i;
        EXPECT_NEAR (gains[rampSamples], to, 1.0e-4f);
        EXPECT_NEAR (gains.back(), to, 1.0e-4f);
    }
    EXPECT_NEAR (gainsOfNextBlock().back(), matched, 1.0e-4f);
}

TEST (InstLearningWithoutResult, KeepsThePreviousResult)
{
    struct Case
    {
        const char* description;
        std::function<void (InstHost&)> between; // runs between START and STOP
        bool finishByEditor;
    };
    const std::vector<Case> cases {
        { "stopped before any block", [] (InstHost&) {}, false },
        { "shorter than one 400 ms block", [] (InstHost& t) { t.play (sineAt (-20.0, 0.35)); }, false },
        { "silence", [] (InstHost& t) { t.play (testsignals::silence (2, rate, 2.0)); }, false },
        { "short learn finished by the editor", [] (InstHost& t) { t.play (sineAt (-20.0, 0.35)); }, true },
        { "stopped before any block, editor", [] (InstHost&) {}, true },
    };

    for (const bool withPrevious : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.description << (withPrevious ? ", after a learn" : ", first learn"));
            InstHost t; // its own processor, so the previous result is known exactly
            if (withPrevious)
            {
                t.learn (sineAt (-24.0, 3.0));
                ASSERT_TRUE (t.processor.setInstTrim (0.1f, 0.8f));
            }
            const auto before = t.processor.captureSnapshot();
            const float seconds = t.processor.instAnalysisSeconds.load();

            t.processor.toggleInstLearn();
            c.between (t);
            t.processor.toggleInstLearn();
            if (c.finishByEditor)
                for (int i = 0; i < 4; ++i)
                    t.processor.pollInstLearn();
            else
                t.play (testsignals::silence (2, rate, 0.01));

            EXPECT_TRUE (t.finished());
            EXPECT_EQ (t.processor.instFrozen.load(), withPrevious);
            EXPECT_EQ (t.processor.instHistory, before.instHistory);
            EXPECT_EQ (t.processor.instMeasuredLufs.load(), before.instMeasuredLufs);
            EXPECT_EQ (t.processor.instMatchGain.load(), before.instMatchGain);
            EXPECT_EQ (t.processor.instTrimStart.load(), before.instTrimStart);
            EXPECT_EQ (t.processor.instTrimEnd.load(), before.instTrimEnd);
            EXPECT_EQ (t.processor.instAnalysisSeconds.load(), seconds);

            // A late audio block does not finish it a second time.
            t.play (sineAt (-10.0, 0.5));
            EXPECT_EQ (t.processor.instHistory, before.instHistory);
        }
}

TEST_F (InstLearning, EditorPollsFinishALearnTheAudioThreadDoesNot)
{
    const auto signal = sineAt (-26.0, 2.0);
    processor.toggleInstLearn();
    play (signal);
    processor.toggleInstLearn(); // the host stops processing here

    for (int poll = 1; poll <= 3; ++poll)
    {
        processor.pollInstLearn();
        EXPECT_FALSE (finished()) << "poll " << poll;
        EXPECT_FALSE (processor.instFrozen.load());
    }
    processor.pollInstLearn();
    ASSERT_TRUE (finished());
    EXPECT_TRUE (processor.instFrozen.load());
    EXPECT_NEAR (processor.instMeasuredLufs.load(), referenceLufsOf (signal), 0.1);
    const auto history = processor.instHistory;

    // When the host comes back, its first block does not finish the learn again.
    play (sineAt (-6.0, 0.5));
    EXPECT_EQ (processor.instHistory, history);

    // A new target reaches the match gain on the next poll.
    statefixtures::setParameter (processor, "targetLufs", -10.0f);
    processor.instTargetChanged = true;
    processor.pollInstLearn();
    EXPECT_NEAR (processor.instMatchGain.load(), -10.0f - processor.instMeasuredLufs.load(), 1.0e-4f);
}

TEST_F (InstLearning, TrimReevaluatesTheResultAndIsOneUndoStep)
{
    EXPECT_FALSE (processor.setInstTrim (0.2f, 0.6f)); // nothing learned yet
    EXPECT_TRUE (processor.undoStack.empty());

    // Loud first half, quiet second half.
    learn (testsignals::concatenate ({ sineAt (-14.0, 2.0), sineAt (-34.0, 2.0) }));
    const float whole = processor.instMeasuredLufs.load();
    const auto undoSteps = processor.undoStack.size();

    ASSERT_TRUE (processor.setInstTrim (0.6f, 1.0f));
    EXPECT_EQ (processor.undoStack.size(), undoSteps + 1);
    EXPECT_LT (processor.instMeasuredLufs.load(), whole - 19.0f);
    EXPECT_NEAR (processor.instMeasuredLufs.load(), referenceLufsOf (sineAt (-34.0, 1.8)), 0.1); // only the quiet half
    EXPECT_NEAR (processor.instMatchGain.load(), -18.0f - processor.instMeasuredLufs.load(), 1.0e-4f);

    EXPECT_FALSE (processor.setInstTrim (0.60001f, 1.0f)); // below 1e-4: no change, no step
    EXPECT_EQ (processor.undoStack.size(), undoSteps + 1);
}
} // namespace

//==============================================================================
namespace
{
TEST (InstLearningThreaded, LearnsOnItsAudioThreadAndFinishesThereOrByEditorPolls)
{
    KestruneProcessor inst;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::prepare (inst, rate, blockSize);
    const double expected = referenceLufsOf (sineAt (-20.0, 3.0));

    processordriving::SineSource source (1000.0, -20.0f);
    processordriving::HostAudioThreads host (rate, blockSize);
    const int member = host.add (inst, source);
    host.start();

    const auto finished = [&] { return inst.instStopHandled.load() == inst.instLearnStopCount.load(); };

    // The editor polls right after every stop, racing the audio thread for the finish.
    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE (round);
        inst.toggleInstLearn();
        ASSERT_TRUE (host.waitForBlocks (member, 60));
        inst.toggleInstLearn();
        for (int poll = 0; poll < 4; ++poll)
            inst.pollInstLearn();
        ASSERT_TRUE (processordriving::waitUntil (finished));
        EXPECT_TRUE (inst.instFrozen.load());
        EXPECT_NEAR (inst.instMeasuredLufs.load(), expected, 0.2);
    }

    // The host stops processing mid-learn: the editor's polls finish it.
    inst.toggleInstLearn();
    ASSERT_TRUE (host.waitForBlocks (member, 60));
    host.stop (member);
    inst.toggleInstLearn();
    for (int poll = 0; poll < 4; ++poll)
        inst.pollInstLearn();
    EXPECT_TRUE (finished());
    EXPECT_TRUE (inst.instFrozen.load());
    EXPECT_NEAR (inst.instMeasuredLufs.load(), expected, 0.2);
}
} // namespace
