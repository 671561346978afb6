/*
 * Tests CustomRmsMeter, which weights audio through a designed custom filter, gathers
 * channel-summed energy into frames tagged with a design generation, and reports the mean level
 * over a chosen span. prepare sets the rate, the design and the generation. updateSettings queues
 * a new design that takes over after a crossfade, and reset clears frames and readings.
 * setRecordHistory turns on the frame history that several tests inspect, and snapshotFrames
 * returns a handle that keeps a frame vector alive. The last test checks the standard K design
 * against LufsMeter's frame sums.
 */
#include "engine/meters/CustomRmsMeter.h"
#include "engine/weighting/CustomWeightingDesign.h"
#include "engine/meters/KWeightedRms.h"
#include "engine/meters/LufsMeter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // A sine on the left and its cosine on the right: after any weighting both
    // channels get the same gain, so the channel-summed energy of every sample
    // is constant in steady state and any transient shows up directly.
    struct QuadratureTone
    {
        double sampleRate, hz, amplitude;
        // Carries the phase across calls so that consecutive blocks form one continuous tone.
        int64_t position = 0;

        juce::AudioBuffer<float> next (int samples)
        {
            juce::AudioBuffer<float> buffer (2, samples);
            for (int i = 0; i < samples; ++i, ++position)
            {
                const double phase = 2.0 * juce::MathConstants<double>::pi * hz * (double) position / sampleRate;
                buffer.setSample (0, i, (float) (amplitude * std::sin (phase)));
                buffer.setSample (1, i, (float) (amplitude * std::cos (phase)));
            }
            return buffer;
        }

        // The two channels' energies add up to amplitude squared on every sample, so this is the
        // reading expected under flat weighting; for 0.3 it is about -10.46 dB.
        double levelDb() const { return 20.0 * std::log10 (amplitude); }
    };

    CustomWeightedRmsSettings presenceBoost()
    {
        auto s = makeStandardKCustomWeighting();
        s.bands[3].enabled = true; // bell at 1 kHz
        s.bands[3].gainDb = 6.0;
        return s;
    }

    CustomWeightedRmsSettings muffled()
    {
        auto s = makeFlatCustomWeighting();
        s.bands[5].enabled = true; // low-pass
        s.bands[5].frequencyHz = 100.0;
        return s;
    }

    // Mean energy per sample of one frame, in dB, where count is the frame's number of samples.
    double frameDb (const CustomRmsFrame& f) { return 10.0 * std::log10 (f.sum / f.count); }

    // Fills one block with the constant and replays it, shortening the last call so that exactly
    // `samples` are processed; the temporary buffer refers to the block's channel data and does
    // not copy it.
    void feedConstant (CustomRmsMeter& meter, int channels, float value, int64_t samples, int blockSize)
    {
        juce::AudioBuffer<float> block (channels, blockSize);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (block.getWritePointer (c), value, blockSize);

        for (int64_t done = 0; done < samples; done += blockSize)
        {
            const auto n = (int) std::min<int64_t> (blockSize, samples - done);
            meter.process (juce::AudioBuffer<float> (block.getArrayOfWritePointers(), channels, n));
        }
    }

    class CustomRmsMeterHandOver : public ::testing::TestWithParam<double> {};
}

TEST_P (CustomRmsMeterHandOver, NewDesignTakesOverWithoutAJumpAndOldFramesAreDropped)
{
    const double fs = GetParam();
    // At 48 kHz a frame is 4800 samples and the crossfade 960; at 44.1 kHz they are 4410 and 882.
    const auto frameSamples = (int) std::lround (0.1 * fs);
    const auto crossfadeSamples = (int) std::lround (0.02 * fs);
    QuadratureTone tone { fs, 1000.0, 0.3 };

    CustomRmsMeter meter;
    meter.prepare (fs, makeFlatCustomWeighting(), 1);
    meter.setRecordHistory (true);

    for (int i = 0; i < 40; ++i)
        meter.process (tone.next (1000));

    // Flat weighting passes the tone unchanged, so after roughly 0.9 s of audio the 0.5 s reading
    // equals levelDb.
    EXPECT_NEAR (meter.getRmsDb (0.5), tone.levelDb(), 1e-4);
    ASSERT_FALSE (meter.getFrameHistory().empty());
    for (const auto& f : meter.getFrameHistory())
        ASSERT_EQ (f.generation, 1u);

    // Two designs arrive before the audio thread runs again: only the later counts.
    ASSERT_TRUE (meter.updateSettings (muffled(), 2));
    ASSERT_TRUE (meter.updateSettings (presenceBoost(), 3));
    // The quadrature tone is a single frequency, so the new level is the flat level plus the
    // presence design's own response at 1 kHz.
    const double expectedDb = tone.levelDb() + designCustomWeightingFilter (presenceBoost(), fs).responseDbAt (1000.0);

    int handOverSamples = 0;
    // Feeds one sample at a time so the exact sample at which generation 3 becomes active can be
    // counted; the frameSamples bound ends the loop if it never does.
    while (meter.getActiveGeneration() != 3 && handOverSamples < frameSamples)
    {
        meter.process (tone.next (1));
        ++handOverSamples;

        if (meter.getActiveGeneration() != 3)
        {
            // During the fade-in, getRmsDb reports the -120 dB floor for any span, even a 3 s span
            // that reaches back into generation-1 audio.
            EXPECT_EQ (meter.getRmsDb (3.0), -120.0f) << "nothing is measured while the design fades in";
        }
    }

    EXPECT_EQ (handOverSamples, crossfadeSamples);

    // From the first sample after the hand-over, every reading is the new steady level.
    for (int i = 0; i < 200; ++i)
    {
        // Block sizes vary from 1 to 700 samples, so readings are checked at many positions
        // relative to frame boundaries. The 10 s span is longer than all audio since the
        // hand-over, so it reads the new level only if older frames are excluded.
        meter.process (tone.next (1 + (i * 37) % 700));
        ASSERT_NEAR (meter.getRmsDb (0.5), expectedDb, 0.05) << "after block " << i;
        ASSERT_NEAR (meter.getRmsDb (10.0), expectedDb, 0.05) << "after block " << i;
    }

    const auto frames = meter.snapshotFrames();
    ASSERT_GE (frames->size(), 10u);
    for (const auto& f : *frames)
    {
        EXPECT_EQ (f.generation, 3u);
        EXPECT_NEAR (frameDb (f), expectedDb, 0.05);
    }

    // Every history frame, generation-1 frames included, must hold a full frameSamples count, so
    // no shortened frame may appear around the hand-over.
    for (const auto& f : meter.getFrameHistory())
        EXPECT_EQ (f.count, frameSamples);
}

INSTANTIATE_TEST_SUITE_P (Rates, CustomRmsMeterHandOver, ::testing::Values (44100.0, 48000.0));

TEST (CustomRmsMeter, ResetDuringHandOverKeepsTheNewDesign)
{
    QuadratureTone tone { 48000.0, 1000.0, 0.3 };
    CustomRmsMeter meter;
    meter.prepare (48000.0, makeFlatCustomWeighting(), 1);
    meter.setRecordHistory (true);
    meter.process (tone.next (4000));

    ASSERT_TRUE (meter.updateSettings (presenceBoost(), 2));
    // At 48 kHz the crossfade lasts 960 samples, so it is still running after these 100 when reset
    // is called.
    meter.process (tone.next (100)); // hand-over begins, not finished
    meter.reset();                   // e.g. a learn starts right after an Apply
    EXPECT_EQ (meter.getActiveGeneration(), 2);

    // Half a second of audio after the reset; both the 0.5 s reading and every remaining frame
    // must come from generation 2.
    meter.process (tone.next (24000));
    const double expectedDb = tone.levelDb() + designCustomWeightingFilter (presenceBoost(), 48000.0).responseDbAt (1000.0);
    EXPECT_NEAR (meter.getRmsDb (0.5), expectedDb, 0.05);

    const auto frames = meter.snapshotFrames(); // keep the vector alive through the loop
    for (const auto& f : *frames)
        EXPECT_EQ (f.generation, 2u);
}

TEST (CustomRmsMeter, RmsTimeSelectsTheNewestSamples)
{
    // 8.03 s at energy 0.01 per sample, then 2 s at energy 1 (flat weighting,
    // two channels of a constant): the boundary falls inside a frame.
    constexpr double fs = 48000.0;
    CustomRmsMeter meter;
    meter.prepare (fs, makeFlatCustomWeighting(), 1);
    // Energy per sample is 2 * 0.005 = 0.01 over the two channels. 8.03 s at 48 kHz is 385440
    // samples, or 80.3 frames of 4800, so the switch to loud audio falls in the middle of a frame.
    feedConstant (meter, 2, (float) std::sqrt (0.005), (int64_t) std::lround (8.03 * fs), 512);
    feedConstant (meter, 2, (float) std::sqrt (0.5), (int64_t) (2 * fs), 512);

    // Squares the float-rounded sample value so the expected energies match what the meter
    // actually receives.
    const auto quiet = 2.0 * (double) (float) std::sqrt (0.005) * (double) (float) std::sqrt (0.005);
    const auto loud = 2.0 * (double) (float) std::sqrt (0.5) * (double) (float) std::sqrt (0.5);
    // Averages 2 s of loud energy with the remaining seconds of quiet energy; for 3 s this is (2 +
    // 0.01) / 3, about -1.74 dB.
    auto meanDb = [&] (double seconds) { return 10.0 * std::log10 ((2.0 * loud + (seconds - 2.0) * quiet) / seconds); };

    // NaN and infinity are expected to read like 3 s, and 20 s is capped to the 10 s reading. 0.1
    // s covers only loud samples, giving 10 * log10(1) = 0 dB.
    const std::pair<double, double> rows[] {
        { 3.0, meanDb (3.0) },
        { std::numeric_limits<double>::quiet_NaN(), meanDb (3.0) },
        { 7.55, meanDb (7.55) },
        { 10.0, meanDb (10.0) },
        { 20.0, meanDb (10.0) },
        { std::numeric_limits<double>::infinity(), meanDb (3.0) },
        { 0.1, 10.0 * std::log10 (loud) },
    };

    for (const auto& [seconds, expected] : rows)
        EXPECT_NEAR (meter.getRmsDb (seconds), expected, 1e-4) << seconds;
}

TEST (CustomRmsMeter, CountsTwoChannelsAndTreatsNonFiniteSamplesAsSilence)
{
    // Mono at 0.5 gives energy 0.25 and a second channel adds another 0.25, but a third channel
    // adds nothing, so only two channels count.
    const std::pair<int, double> channelRows[] { { 1, 0.25 }, { 2, 0.5 }, { 3, 0.5 } };
    for (const auto& [channels, energy] : channelRows)
    {
        CustomRmsMeter meter;
        meter.prepare (48000.0, makeFlatCustomWeighting(), 1);
        feedConstant (meter, channels, 0.5f, 48000, 480);
        EXPECT_NEAR (meter.getRmsDb (1.0), 10.0 * std::log10 (energy), 1e-6) << channels;
    }

    // Thirty bad samples, 2711 apart from sample 1000, alternate channels and cycle through NaN,
    // +inf and -inf; the reference copy holds 0 at the same places.
    auto noise = testsignals::whiteNoise (2, 48000.0, 2.0, -12.0, 7);
    auto zeroed = noise;
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity() };
    for (int i = 0; i < 30; ++i)
    {
        const int pos = 1000 + i * 2711;
        noise.setSample (i % 2, pos, bad[i % 3]);
        zeroed.setSample (i % 2, pos, 0.0f);
    }

    CustomRmsMeter withBad, reference;
    for (auto* m : { &withBad, &reference })
    {
        // A non-flat design is used, so a non-finite value reaching the filter would spread into
        // later samples; the frame sums must still equal the zeroed copy's exactly.
        m->prepare (48000.0, presenceBoost(), 5);
        m->setRecordHistory (true);
    }
    withBad.process (noise);
    reference.process (zeroed);

    const auto a = withBad.snapshotFrames(), b = reference.snapshotFrames();
    ASSERT_EQ (a->size(), b->size());
    for (size_t i = 0; i < a->size(); ++i)
    {
        EXPECT_EQ ((*a)[i].sum, (*b)[i].sum) << i;
        EXPECT_EQ ((*a)[i].count, (*b)[i].count) << i;
        EXPECT_EQ ((*a)[i].generation, 5u);
    }
    EXPECT_TRUE (std::isfinite (withBad.getRmsDb (3.0)));
    EXPECT_EQ (withBad.getRmsDb (3.0), reference.getRmsDb (3.0));
}

TEST (CustomRmsMeter, HistoryStopsAtThirtyMinutesWhileTheMeterGoesOn)
{
    constexpr double fs = 8000.0;
    CustomRmsMeter meter;
    meter.prepare (fs, makeFlatCustomWeighting(), 1);
    meter.setRecordHistory (true);

    // At 8 kHz, thirty minutes of two channels at 0.5 give energy 0.5 per sample, and the
    // following minute at 0.25 gives 0.125.
    feedConstant (meter, 2, 0.5f, (int64_t) (30 * 60 * fs), 8192);
    feedConstant (meter, 2, 0.25f, (int64_t) (60 * fs), 8192);

    const auto& history = meter.getFrameHistory();
    // The history is full and its newest frame still comes from the first half hour, so later
    // frames are not stored, while getRmsDb keeps following the quieter minute.
    ASSERT_EQ (history.size(), CustomRmsMeter::historyCapacity);
    EXPECT_NEAR (frameDb (history.back()), 10.0 * std::log10 (0.5), 1e-9);
    EXPECT_NEAR (meter.getRmsDb (10.0), 10.0 * std::log10 (0.125), 1e-5);

    meter.reset();
    EXPECT_TRUE (meter.getFrameHistory().empty());
    EXPECT_EQ (meter.getRmsDb (3.0), -120.0f);
}

TEST (CustomRmsMeter, StandardKMatchesTheKWeightedRmsOfTheLoudnessMeter)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (fs);
        CustomRmsMeter custom;
        custom.prepare (fs, makeStandardKCustomWeighting(), 1);
        LufsMeter loudness;
        loudness.prepare (fs, 3.0);
        loudness.recordHistory = false;

        auto signal = testsignals::concatenate ({ testsignals::whiteNoise (2, fs, 4.0, -20.0, 3),
                                                  testsignals::sine (2, fs, 3.3, 60.0, -6.0),
                                                  testsignals::whiteNoise (2, fs, 5.0, -30.0, 4) });
        // Both meters get the same whole 512-sample blocks, so any trailing remainder is left out
        // of both.
        for (int start = 0; start + 512 <= signal.getNumSamples(); start += 512)
        {
            const auto block = testsignals::slice (signal, start, 512);
            custom.process (block);
            loudness.process (block);
        }

        for (double seconds : { 0.5, 1.7, 3.0, 6.25, 10.0 })
            EXPECT_NEAR (custom.getRmsDb (seconds), kWeightedRmsDb (loudness.sumRecentFrames (seconds)), 1e-4) << seconds;
    }
}
