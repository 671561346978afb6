// A host may call prepareToPlay without the framework's own rate being set: the processor
// times its learns and gain ramps by the rate it was prepared with.
#include "support/LockstepPair.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace processordriving;

namespace
{
constexpr double rate = 48000.0;

// Only prepareToPlay: the framework's getSampleRate() stays 0.
void prepareOnly (KestruneProcessor& p, int blockSize)
{
    // The framework's rate and block size are zeroed first, so only prepareToPlay carries the 48
    // kHz.
    p.setRateAndBufferSizeDetails (0.0, 0);
    p.prepareToPlay (rate, blockSize);
    // ASSERT_EQ inside a helper returns only from prepareOnly; the calling test goes on after a
    // failure here.
    ASSERT_EQ (p.getSampleRate(), 0.0);
}

TEST (PreparedSampleRate, AnOffsetChangeRampsOverThreeMilliseconds)
{
    constexpr int blockSize = 512;
    KestruneProcessor p;
    setRole (p, KestruneProcessor::roleVocal);
    prepareOnly (p, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto playOnes = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, blockSize);
        p.processBlock (buffer, midi);
    };
    // The first block at unity gain comes before the change, so the second block's ramp starts
    // from 1.0.
    playOnes();

    setOffsetDb (p, 0, 6.0f);
    playOnes();

    // +6 dB is a linear gain of about 1.995.
    const float target = std::pow (10.0f, 6.0f / 20.0f);
    constexpr int rampLength = 144; // 3 ms at 48 kHz
    EXPECT_NEAR (buffer.getSample (0, 0), 1.0f, 1e-4f);
    // Halfway, at sample 72, a linear ramp sits at about 1.498. A ramp timed by another rate would
    // be off at these points.
    EXPECT_NEAR (buffer.getSample (0, rampLength / 2), 1.0f + 0.5f * (target - 1.0f), 1e-3f);
    EXPECT_LT (buffer.getSample (0, rampLength - 1), target);
    EXPECT_NEAR (buffer.getSample (0, rampLength), target, 1e-4f);
}

TEST (PreparedSampleRate, SectionLearnTimeIsMeasuredInSeconds)
{
    LockstepPair pair (rate);
    for (auto* side : { &pair.inst, &pair.vocal })
        prepareOnly (*side, LockstepPair::blockSize);
    pair.instSignal = makeSine (200.0, -10.0f, rate);
    pair.vocalSignal = makeSine (800.0, -16.0f, rate);
    // Both sides run 30 blocks before the learn starts, so the measured time covers only the 188
    // blocks between the toggles.
    pair.run (30);

    pair.vocal.toggleLearnCurrentSection();
    pair.run (188);
    pair.vocal.toggleLearnCurrentSection();
    ASSERT_TRUE (pair.runUntilLearned (0));

    // The expected seconds are blocks times samples per block divided by the prepared 48000,
    // checked both on the VOCAL's section and on the INST's partner entry.
    const double expected = 188.0 * LockstepPair::blockSize / rate;
    EXPECT_NEAR (pair.vocal.sections[0].analysisSeconds.load(), expected, 1e-3);
    EXPECT_NEAR (pair.vocal.linkSlot->instEntries[0].seconds.load(), expected, 1e-3);
}

TEST (PreparedSampleRate, InstLearnTimeIsMeasuredInSeconds)
{
    LockstepPair pair (rate);
    prepareOnly (pair.inst, LockstepPair::blockSize);
    pair.instSignal = makeSine (200.0, -10.0f, rate);

    pair.inst.toggleInstLearn();
    pair.run (94);
    // 94 blocks at 48 kHz, checked with a 0.02 s tolerance that is looser than the section test's
    // 1 ms.
    EXPECT_NEAR (pair.inst.instAnalysisSeconds.load(), 94.0 * LockstepPair::blockSize / rate, 0.02);
}
} // namespace
