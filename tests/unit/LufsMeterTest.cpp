/*
 * Checks the loudness pipeline: the gating helpers that turn per-block energies into integrated
 * loudness, the fixed-bin histogram, and LufsMeter's sizing, channel selection, silence and
 * non-finite handling, 100 ms frame history and reset levels. Inputs are written in LUFS and
 * converted with lufsToEnergy, so each expected result can be stated as the energy mean of the
 * blocks that should pass. Signals come from testsignals and are pushed through feed in fixed
 * chunk sizes, so blocks and frames straddle process calls.
 */
#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"
#include "engine/meters/LufsMeter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    // energiesOf turns any value at or below this into exactly 0.0 instead of converting it, so
    // cases can hold true zero-energy blocks.
    constexpr double silentBlock = -1000.0;   // stands for a block of zero energy

    // Keeps one entry per block in the same order, so the start/end indices in a case point at the
    // same blocks in both vectors.
    std::vector<double> energiesOf (const std::vector<double>& lufs)
    {
        std::vector<double> energies;

        for (double l : lufs)
            energies.push_back (l <= silentBlock ? 0.0 : lufsToEnergy (l));

        return energies;
    }

    // Averages energies rather than LUFS values: -20 and -30 give about -22.6, not -25. It is only
    // called with the non-empty expected lists.
    double meanLufs (const std::vector<double>& lufs)
    {
        double sum = 0.0;

        for (double l : lufs)
            sum += lufsToEnergy (l);

        return energyToLufs (sum / static_cast<double> (lufs.size()));
    }

    // Trims the final chunk to the samples left, so any signal length works with any chunk size.
    void feed (LufsMeter& meter, juce::AudioBuffer<float>& signal, int chunk)
    {
        for (int pos = 0; pos < signal.getNumSamples(); pos += chunk)
        {
            auto view = testsignals::slice (signal, pos, std::min (chunk, signal.getNumSamples() - pos));
            meter.process (view);
        }
    }

    // Compares with exact ==, because identical sample sequences are expected to give
    // bit-identical frames, not merely close ones.
    bool sameFrame (const AnalysisFrame& a, const AnalysisFrame& b)
    {
        return a.sum == b.sum && a.count == b.count;
    }
}

//==============================================================================
struct GatingCase
{
    const char* name;
    std::vector<double> blockLufs;
    // Half-open block range [start, end): in the sub-range case, 1 to 3 selects blocks 1 and 2.
    // The cases also pass empty, reversed and out-of-bounds ranges.
    int start, end;
    std::vector<double> expectedPassingLufs;   // empty: no value
};

// Each case expects either no gated value, in which case the relative gate is invalid and the
// result is -120, or the energy mean of exactly the listed blocks. A block at -70 passes, so the
// absolute gate is inclusive. For -20, -29, -35 the mean is about -24.1 LUFS, putting a gate 10 LU
// lower near -34.1, so -29 passes and -35 is dropped.
TEST (LoudnessGating, IntegratedLoudnessOfRanges)
{
    const double S = silentBlock;
    const std::vector<GatingCase> cases {
        { "empty range",                    { -20.0 },                         0, 0,  {} },
        { "reversed range",                 { -20.0 },                         1, 0,  {} },
        { "only silence",                   { S, S, S },                       0, 3,  {} },
        { "all below absolute gate",        { -70.5, -80.0 },                  0, 2,  {} },
        { "exactly at absolute gate",       { -70.0 },                         0, 1,  { -70.0 } },
        { "single block",                   { -23.0 },                         0, 1,  { -23.0 } },
        { "quiet block below relative gate", { -20.0, -20.0, -45.0 },          0, 3,  { -20.0, -20.0 } },
        { "block between the two gates",    { -20.0, -29.0, -35.0 },           0, 3,  { -20.0, -29.0 } },
        { "silent blocks change nothing",   { S, -20.0, S, -45.0, -20.0, S },  0, 6,  { -20.0, -20.0 } },
        { "sub-range",                      { -10.0, -20.0, -21.0, -10.0 },    1, 3,  { -20.0, -21.0 } },
        { "range clipped to the vector",    { -20.0, -22.0 },                  -5, 99, { -20.0, -22.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto energies = energiesOf (c.blockLufs);
        // The result is a float, which is why the empty cases compare it to -120.0f exactly.
        const float result = integratedLufsOfRange (energies, c.start, c.end);

        if (c.expectedPassingLufs.empty())
        {
            EXPECT_FALSE (computeRelativeGate (energies, c.start, c.end).valid);
            EXPECT_EQ (result, -120.0f);
        }
        else
        {
            EXPECT_NEAR (result, meanLufs (c.expectedPassingLufs), 1e-4);
        }
    }
}

// The gate is built by hand with a relative threshold above both blocks. No block passes, so the
// function returns absMean at -30 instead of any block's level.
TEST (LoudnessGating, NoBlockAboveGivenGateFallsBackToAbsoluteMean)
{
    const auto energies = energiesOf ({ -20.0, -25.0 });
    GateResult gate;
    gate.valid = true;
    gate.absMean = lufsToEnergy (-30.0);
    gate.relGate = lufsToEnergy (-5.0);

    EXPECT_NEAR (meanLufsAboveGate (energies, 0, 2, gate), -30.0, 1e-4);
}

// binForLufs uses 0.1 LU bins from -70: -70.05 gives -1, -22.95 gives 470 ((−22.95 + 70)/0.1 =
// 470.5, floored), and 9.9 and 50 are both clamped to 799.
TEST (LoudnessHistogram, BinsAndGatedLoudness)
{
    const std::vector<std::pair<double, int>> bins {
        { -70.05, -1 }, { -70.0, 0 }, { -69.95, 0 }, { -22.95, 470 },
        { -0.05, 699 }, { 9.9, 799 }, { 50.0, 799 },
    };

    for (const auto& [lufs, bin] : bins)
        EXPECT_EQ (loudnesshistogram::binForLufs (lufs), bin) << lufs;

    // Empty bins give -120. Then two blocks at -20 and one at -45 are added; the relative gate
    // removes -45, so the result is the -20 bin alone.
    std::vector<double> sums (loudnesshistogram::numBins, 0.0);
    std::vector<int32_t> counts (loudnesshistogram::numBins, 0);
    EXPECT_EQ (loudnesshistogram::gatedLufs (sums, counts), -120.0f);

    for (double lufs : { -20.0, -20.0, -45.0 })
    {
        const auto bin = static_cast<size_t> (loudnesshistogram::binForLufs (lufs));
        sums[bin] += lufsToEnergy (lufs);
        counts[bin] += 1;
    }

    EXPECT_NEAR (loudnesshistogram::gatedLufs (sums, counts), -20.0, 1e-4);
}

//==============================================================================
struct SizingCase
{
    double rate;
    // Expected sizes in samples: 400 ms block, 100 ms step, 100 ms frame and the window passed to
    // prepare, here 3 s. For example, 0.4 · 44100 = 17640.
    int block, step, frame, window3s;
};

// Pins the boundaries: the first block energy appears exactly at sample `block`, and the second
// exactly one step later. Chunking by 1000 and then by 777 must not move either point.
TEST (LufsMeter, SizesAndFirstBlocks)
{
    const std::vector<SizingCase> cases {
        { 44100.0, 17640, 4410, 4410, 132300 },
        { 44105.0, 17642, 4411, 4411, 132315 },   // 0.1 s is 4410.5 samples: rounds up
        { 48000.0, 19200, 4800, 4800, 144000 },
        { 96000.0, 38400, 9600, 9600, 288000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        LufsMeter meter;
        meter.prepare (c.rate, 3.0);
        EXPECT_EQ (meter.getBlockSamples(), c.block);
        EXPECT_EQ (meter.getStepSamples(), c.step);
        EXPECT_EQ (meter.getFrameSamples(), c.frame);
        EXPECT_EQ (meter.getWindowSamples(), c.window3s);

        auto signal = testsignals::whiteNoise (2, c.rate, 1.0, -20.0, 7);
        // One sample short of the first block, so nothing may be emitted yet.
        auto upToFirst = testsignals::slice (signal, 0, c.block - 1);
        feed (meter, upToFirst, 1000);
        EXPECT_EQ (meter.getBlockEnergies().size(), 0u);

        auto oneMore = testsignals::slice (signal, c.block - 1, 1);
        meter.process (oneMore);
        EXPECT_EQ (meter.getBlockEnergies().size(), 1u);

        // Covers samples block through block+step-2, still one short of the second block.
        auto rest = testsignals::slice (signal, c.block, c.step - 1);
        feed (meter, rest, 777);
        EXPECT_EQ (meter.getBlockEnergies().size(), 1u);

        auto second = testsignals::slice (signal, c.block + c.step - 1, 1);
        meter.process (second);
        EXPECT_EQ (meter.getBlockEnergies().size(), 2u);
        EXPECT_EQ (meter.getSampleCount(), c.block + c.step);
    }
}

// process before prepare must leave everything cleared: no samples counted and every reading at
// the -120 floor.
TEST (LufsMeter, UnpreparedMeterIgnoresAudio)
{
    LufsMeter meter;
    auto signal = testsignals::sine (2, 48000.0, 0.5, 1000.0, -10.0);
    meter.process (signal);

    EXPECT_EQ (meter.getSampleCount(), 0);
    EXPECT_EQ (meter.getMomentaryLufs(), -120.0f);
    EXPECT_EQ (meter.getWindowLufs(), -120.0f);
    EXPECT_EQ (meter.getHistogramLufs(), -120.0f);
    EXPECT_EQ (meter.sumRecentFrames (1.0).count, 0);
}

// Pairs each input with a reference that must read identically. Mono is matched against stereo
// with a silent right channel, so mono is measured as one channel, not copied. Three channels are
// matched against the same first two, so the third channel's 0 dB sine must leave no trace.
TEST (LufsMeter, OnlyChannelsZeroAndOneAreMeasured)
{
    const double rate = 48000.0;
    auto left = testsignals::whiteNoise (1, rate, 1.3, -15.0, 1);
    auto right = testsignals::sine (1, rate, 1.3, 440.0, -20.0);
    auto loud = testsignals::sine (1, rate, 1.3, 1000.0, 0.0);
    const int n = left.getNumSamples();

    // copyChannel fills every channel of mono, stereo and threeChannels. Only monoAsStereo needs
    // clear() for its empty right channel.
    juce::AudioBuffer<float> mono (1, n), monoAsStereo (2, n), stereo (2, n), threeChannels (3, n);
    monoAsStereo.clear();
    testsignals::copyChannel (mono, 0, left, 0);
    testsignals::copyChannel (monoAsStereo, 0, left, 0);
    testsignals::copyChannel (stereo, 0, left, 0);
    testsignals::copyChannel (stereo, 1, right, 0);
    testsignals::copyChannel (threeChannels, 0, left, 0);
    testsignals::copyChannel (threeChannels, 1, right, 0);
    testsignals::copyChannel (threeChannels, 2, loud, 0);

    const std::vector<std::pair<juce::AudioBuffer<float>*, juce::AudioBuffer<float>*>> pairs {
        { &mono, &monoAsStereo }, { &threeChannels, &stereo },
    };

    for (const auto& [input, reference] : pairs)
    {
        SCOPED_TRACE (input->getNumChannels());
        LufsMeter a, b;
        a.prepare (rate, 0.4);
        b.prepare (rate, 0.4);
        feed (a, *input, 512);
        feed (b, *reference, 512);

        EXPECT_EQ (a.getMomentaryLufs(), b.getMomentaryLufs());
        EXPECT_EQ (a.getIntegratedLufs(), b.getIntegratedLufs());
        EXPECT_EQ (a.getBlockEnergies(), b.getBlockEnergies());
        ASSERT_EQ (a.frameHistory().size(), b.frameHistory().size());

        for (size_t i = 0; i < a.frameHistory().size(); ++i)
            EXPECT_TRUE (sameFrame (a.frameHistory()[i], b.frameHistory()[i])) << i;
    }
}

// Silence still yields blocks and frames. Two seconds at 48 kHz give (96000 − 19200)/4800 + 1 = 17
// block energies, all exactly 0, and 20 frames of 4800 samples each.
TEST (LufsMeter, DigitalSilenceKeepsBlockIndices)
{
    const double rate = 48000.0;
    LufsMeter meter;
    meter.prepare (rate, 3.0);
    auto silence = testsignals::silence (2, rate, 2.0);
    feed (meter, silence, 480);

    // Blocks at 0.4 s, then every 0.1 s up to 2.0 s.
    ASSERT_EQ (meter.getBlockEnergies().size(), 17u);

    for (double e : meter.getBlockEnergies())
        EXPECT_EQ (e, 0.0);

    EXPECT_EQ (meter.getIntegratedLufs(), -120.0f);
    EXPECT_EQ (meter.getHistogramLufs(), -120.0f);
    EXPECT_EQ (meter.getMomentaryLufs(), -120.0f);
    EXPECT_EQ (meter.getWindowLufs(), -120.0f);
    EXPECT_EQ (meter.getSampleCount(), 96000);
    ASSERT_EQ (meter.frameHistory().size(), 20u);
    EXPECT_TRUE (sameFrame (meter.frameHistory().back(), { 0.0, 4800 }));

    auto tone = testsignals::sine (2, rate, 2.0, 1000.0, -20.0);
    // Two more seconds bring the block count to 37. Block 16 ends at 2.0 s and holds only silence,
    // while block 17 ends at 2.1 s and holds tone. Integrated loudness must equal the gated result
    // over blocks 17 to 36.
    feed (meter, tone, 480);

    ASSERT_EQ (meter.getBlockEnergies().size(), 37u);
    EXPECT_EQ (meter.getBlockEnergies()[16], 0.0);
    EXPECT_GT (meter.getBlockEnergies()[17], 0.0);
    EXPECT_EQ (meter.getIntegratedLufs(), integratedLufsOfRange (meter.getBlockEnergies(), 17, 37));
    EXPECT_GT (meter.getIntegratedLufs(), -25.0f);
}

//==============================================================================
struct NonFiniteCase
{
    int channel;
    float value;
};

// A NaN or infinity on one channel must not poison any reading. The reference zeroes that channel
// up to and including the bad sample. From frame 3 onward (sample 14400) the frame sums must equal
// it exactly, so the channel restarts as if it had been silent. Frame 2 holds the bad sample and
// is only required to be finite.
TEST (LufsMeter, NonFiniteSampleRestartsOnlyThatChannelAndCountsAsSilence)
{
    const double rate = 48000.0;
    const int badIndex = 10000;   // inside the third 100 ms frame
    const std::vector<NonFiniteCase> cases {
        { 0, std::numeric_limits<float>::quiet_NaN() },
        { 1, std::numeric_limits<float>::infinity() },
        { 0, -std::numeric_limits<float>::infinity() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.channel);
        auto signal = testsignals::whiteNoise (2, rate, 1.5, -12.0, 3);
        auto reference = signal;
        signal.setSample (c.channel, badIndex, c.value);
        // Clears badIndex + 1 samples, so the bad sample itself counts as zero in the reference.
        reference.clear (c.channel, 0, badIndex + 1);

        LufsMeter meter, fresh;
        meter.prepare (rate, 3.0);
        fresh.prepare (rate, 3.0);
        feed (meter, signal, 1024);
        feed (fresh, reference, 1024);

        EXPECT_TRUE (std::isfinite (meter.getMomentaryLufs()));
        EXPECT_TRUE (std::isfinite (meter.getWindowLufs()));
        // The noise is at -12 dB, so readings above -30 show the bad sample did not drag the
        // result toward the floor.
        EXPECT_GT (meter.getIntegratedLufs(), -30.0f);
        EXPECT_GT (meter.getHistogramLufs(), -30.0f);

        for (double e : meter.getBlockEnergies())
            EXPECT_TRUE (std::isfinite (e));

        const auto& frames = meter.frameHistory();
        const auto& expected = fresh.frameHistory();
        ASSERT_EQ (frames.size(), expected.size());
        EXPECT_TRUE (std::isfinite (frames[2].sum));

        // From the next frame on, the restarted channel matches one that was silent until then.
        for (size_t i = 3; i < frames.size(); ++i)
            EXPECT_TRUE (sameFrame (frames[i], expected[i])) << i;
    }
}

//==============================================================================
struct RecentFramesCase
{
    const char* name;
    // At 48 kHz a frame is 4800 samples, so 200·4800 + 1200 leaves 1200 samples in the open frame.
    int fedSamples;
    double seconds;
    double openShare;      // part of the open frame's sum
    int wholeFrames;       // newest closed frames taken whole
    double partialShare;   // part of the next older frame
    int expectedCount;
};

// sumRecentFrames(seconds) takes rate·seconds samples, newest first: the open frame, whole closed
// frames, then a proportional share of one more frame. For 3 s = 144000 samples: 1200 + 29·4800 =
// 140400, and the remaining 3600 is 0.75 of the next frame. The count is capped by what the
// 128-frame ring holds, and 0 s still gives one sample.
TEST (LufsMeter, SumRecentFramesTakesNewestSamples)
{
    const double rate = 48000.0;
    const std::vector<RecentFramesCase> cases {
        { "open frame, 29 frames and three quarters", 200 * 4800 + 1200, 3.0, 1.0, 29, 0.75, 144000 },
        { "ring holds less than asked",               2 * 4800 + 2400,   3.0, 1.0, 2,  0.0,  12000 },
        { "part of the open frame",                   2 * 4800 + 2400,   0.01, 0.2, 0, 0.0,  480 },
        { "no open frame",                            5 * 4800,          0.15, 0.0, 1, 0.5,  7200 },
        { "ring keeps 128 frames",                    200 * 4800 + 1200, 20.0, 1.0, 128, 0.0, 1200 + 128 * 4800 },
        { "at least one sample",                      2 * 4800 + 1200,   0.0, 1.0 / 1200, 0, 0.0, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LufsMeter meter;
        meter.prepare (rate, 0.4);
        auto signal = testsignals::whiteNoise (2, rate, c.fedSamples / rate, -20.0, 11);
        feed (meter, signal, 999);

        const auto& history = meter.frameHistory();
        double expectedSum = c.openShare * meter.openFrame().sum;
        // The newest closed frame is at the back of the history; older frames sit at smaller
        // indices.
        const size_t newest = history.size() - 1;

        for (int i = 0; i < c.wholeFrames; ++i)
            expectedSum += history[newest - static_cast<size_t> (i)].sum;

        if (c.partialShare > 0.0)
            expectedSum += c.partialShare * history[newest - static_cast<size_t> (c.wholeFrames)].sum;

        const auto result = meter.sumRecentFrames (c.seconds);
        EXPECT_EQ (result.count, c.expectedCount);
        // Relative tolerance, because the sums scale with signal energy and the shares are added
        // in a different order than in the meter.
        EXPECT_NEAR (result.sum, expectedSum, 1e-12 * std::abs (expectedSum));
    }
}

struct FrameSettingsCase
{
    // With 0, no frames are collected at all. recordHistory false keeps the open frame and
    // recent-frame sums but stores no history: 0.25 s gives two closed frames and 2400 open
    // samples.
    int32_t framesEnabled;
    bool recordHistory;
    size_t historySize;
    int openCount;
    int recentCount;
};

// A snapshot is the closed history plus the open frame when that frame holds samples.
// clearFrameHistory empties later snapshots, while one already taken keeps its size.
TEST (LufsMeter, FrameSettingsAndSnapshots)
{
    const double rate = 48000.0;
    const std::vector<FrameSettingsCase> cases {
        { 1, true,  2, 2400, 12000 },
        { 1, false, 0, 2400, 12000 },
        { 0, true,  0, 0,    0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.framesEnabled << c.recordHistory);
        LufsMeter meter;
        meter.prepare (rate, 0.4);
        meter.framesEnabled = c.framesEnabled;
        meter.recordHistory = c.recordHistory;
        auto signal = testsignals::whiteNoise (2, rate, 0.25, -20.0, 5);
        feed (meter, signal, 700);

        EXPECT_EQ (meter.frameHistory().size(), c.historySize);
        EXPECT_EQ (meter.openFrame().count, c.openCount);
        EXPECT_EQ (meter.sumRecentFrames (3.0).count, c.recentCount);

        const auto snapshot = meter.snapshotFrames();
        ASSERT_EQ (snapshot->size(), c.historySize + (c.openCount > 0 ? 1u : 0u));

        if (c.openCount > 0)
        {
            EXPECT_TRUE (sameFrame (snapshot->back(), meter.openFrame()));
        }

        meter.clearFrameHistory();
        EXPECT_TRUE (meter.snapshotFrames()->empty());
        EXPECT_EQ (snapshot->size(), c.historySize + (c.openCount > 0 ? 1u : 0u));
    }
}

//==============================================================================
TEST (LufsMeter, ResetsClearTheirOwnScope)
{
    // Three reset levels. reset clears integrated, momentary, sample count and frame history, but
    // keeps the window reading, the histogram and the recent-frame ring, which still holds 48000
    // samples for 1 s. resetHistogram clears only the histogram. resetAll clears the rest.
    const double rate = 48000.0;
    LufsMeter meter;
    meter.prepare (rate, 3.0);
    auto tone = testsignals::sine (2, rate, 3.0, 1000.0, -20.0);
    feed (meter, tone, 512);

    const float integrated = meter.getIntegratedLufs();
    const float windowed = meter.getWindowLufs();
    // On a steady tone the histogram estimate stays within 0.05 LU of the block-based integrated
    // value.
    EXPECT_NEAR (meter.getHistogramLufs(), integrated, 0.05);

    meter.reset();
    EXPECT_EQ (meter.getIntegratedLufs(), -120.0f);
    EXPECT_EQ (meter.getMomentaryLufs(), -120.0f);
    EXPECT_EQ (meter.getSampleCount(), 0);
    EXPECT_TRUE (meter.frameHistory().empty());
    EXPECT_EQ (meter.getWindowLufs(), windowed);
    EXPECT_NEAR (meter.getHistogramLufs(), integrated, 0.05);
    EXPECT_EQ (meter.sumRecentFrames (1.0).count, 48000);

    // Half a block after a reset still divides by the whole 400 ms.
    auto quarter = testsignals::slice (tone, 0, 9600);
    meter.process (quarter);
    const double energy = meter.frameHistory()[0].sum + meter.frameHistory()[1].sum;
    // The 9600 samples fill two frames, and their energy is divided by 19200 rather than 9600, so
    // the reading sits about 3 dB below the tone's steady momentary level.
    EXPECT_NEAR (meter.getMomentaryLufs(), energyToLufs (energy / 19200.0), 1e-4);

    meter.resetHistogram();
    EXPECT_EQ (meter.getHistogramLufs(), -120.0f);

    meter.resetAll();
    EXPECT_EQ (meter.getWindowLufs(), -120.0f);
    EXPECT_EQ (meter.sumRecentFrames (1.0).count, 0);
}
