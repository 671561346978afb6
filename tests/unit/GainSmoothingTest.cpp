// The gain smoother and the 3 ms ramp: every real change is a ramp of exactly 3 ms
// starting at the chosen sample, tiny changes glide, and nothing non-finite sticks.
#include "engine/processor/GainSmoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// One smoothing step: gains in dB, a reset flag, the block length in seconds, the value expected
// after the step, and whether the step should report a jump.
struct SmoothCase
{
    const char* name;
    float current, target;
    bool reset;
    float blockSeconds;
    float expected;
    bool jumped;
};

TEST (GainSmoothing, StepRules)
{
    // A one-pole step toward the target with a 0.03 s time constant over a 0.01 s block gives
    // 0.00005 × (1 − e^(−1/3)), about 1.42e-5 dB.
    const float glide = 0.00005f * (1.0f - std::exp (-0.01f / 0.03f));
    // A change of 0.00005 dB glides while 0.001 dB jumps; a reset always jumps; a non-finite
    // target jumps to 0 dB; and a non-finite current value jumps to the target.
    const SmoothCase cases[] = {
        { "tiny change glides", 0.0f, 0.00005f, false, 0.01f, glide, false },
        { "change above 1e-4 dB jumps", 0.0f, 0.001f, false, 0.01f, 0.001f, true },
        { "reset jumps even when equal", 3.0f, 3.0f, true, 0.01f, 3.0f, true },
        { "no time, no glide", 0.0f, 0.00005f, false, 0.0f, 0.0f, false },
        { "NaN target resets to unity", 6.0f, nan, false, 0.01f, 0.0f, true },
        { "infinite target resets to unity", 6.0f, inf, false, 0.01f, 0.0f, true },
        { "NaN current jumps to target", nan, -3.0f, false, 0.01f, -3.0f, true },
        { "infinite current jumps to target", -inf, 2.0f, false, 0.01f, 2.0f, true },
    };

    for (const auto& c : cases)
    {
        const auto step = smoothGainStep (c.current, c.target, c.reset, c.blockSeconds);
        EXPECT_NEAR (step.value, c.expected, 1.0e-9f) << c.name;
        EXPECT_EQ (step.jumped, c.jumped) << c.name;
    }
}

TEST (GainSmoothing, DecibelConversionEdges)
{
    // −100 dB and NaN both give exactly zero gain, while +∞ and overflowing inputs give 1.0; 6 dB
    // gives 10^(6/20), about 1.99526.
    EXPECT_EQ (decibelsToRampGain (-100.0f), 0.0f);
    EXPECT_EQ (decibelsToRampGain (nan), 0.0f);
    EXPECT_EQ (decibelsToRampGain (inf), 1.0f);
    EXPECT_EQ (decibelsToRampGain (1000.0f), 1.0f); // overflows to infinity
    EXPECT_NEAR (decibelsToRampGain (6.0f), 1.99526f, 1.0e-5f);
}

// Runs a ramp over ones and returns the applied gain per sample.
std::vector<float> rampGains (GainRamp& ramp, int numSamples, float newDb, bool jumped, int start)
{
    // Both channels start as ones, so the output is the applied gain itself, and memcmp checks
    // that the two channels got identical gains.
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, numSamples);
    ramp.apply (buffer, numSamples, 48000.0, newDb, jumped, start);
    EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), sizeof (float) * (size_t) numSamples));
    return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
}

TEST (GainRamp, JumpRampsOver144SamplesFromTheStartSample)
{
    GainRamp ramp;
    ramp.reset (0.0f);
    // At 48 kHz the 3 ms ramp is 144 samples, starting at sample 300.
    const auto gains = rampGains (ramp, 512, 6.0f, true, 300);
    const float target = decibelsToRampGain (6.0f);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (gains[(size_t) i], 1.0f) << i;
    // The ramp's first sample is unchanged, and sample 300 + k gets 1 + k × (target − 1) / 144, so
    // sample 443 is at k = 143 and the target is reached from sample 444.
    EXPECT_EQ (gains[300], 1.0f);
    for (int i = 301; i < 444; ++i)
        ASSERT_GT (gains[(size_t) i], gains[(size_t) i - 1]) << i;
    EXPECT_NEAR (gains[443], 1.0f + 143.0f * (target - 1.0f) / 144.0f, 1.0e-5f);
    for (int i = 444; i < 512; ++i)
        ASSERT_EQ (gains[(size_t) i], target) << i;
}

TEST (GainRamp, RampCutByTheBlockEndContinuesInTheNextBlock)
{
    GainRamp whole, split;
    whole.reset (-6.0f);
    split.reset (-6.0f);

    const auto reference = rampGains (whole, 1024, 3.0f, true, 500);
    // The ramp starts at sample 500, so only 12 of its samples fall in the first block; the second
    // call passes no new jump and must carry on the same ramp from sample 0.
    auto first = rampGains (split, 512, 3.0f, true, 500);
    const auto second = rampGains (split, 512, 3.0f, false, 0);
    first.insert (first.end(), second.begin(), second.end());

    for (size_t i = 0; i < reference.size(); ++i)
        ASSERT_NEAR (first[i], reference[i], 1.0e-6f) << i;
    EXPECT_FALSE (split.isRamping());
}

TEST (GainRamp, UnityLeavesSamplesBitIdentical)
{
    GainRamp ramp;
    ramp.reset (0.0f);
    juce::AudioBuffer<float> buffer (1, 4);
    const float values[] = { 1.0e-40f, -0.0f, 0.3f, -1.0f }; // a denormal survives too
    std::memcpy (buffer.getWritePointer (0), values, sizeof (values));
    // With denormals flushed, any multiply could zero the denormal, so bit-identical output shows
    // that unity gain leaves the samples untouched.
    juce::ScopedNoDenormals noDenormals;
    ramp.apply (buffer, 4, 48000.0, 0.0f, false, 0);
    EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (0), values, sizeof (values)));
}

TEST (GainRamp, SilenceBelowMinus100DbAfterTheRamp)
{
    GainRamp ramp;
    ramp.reset (0.0f);
    const auto gains = rampGains (ramp, 256, -100.0f, true, 0);
    // From sample 144 the −100 dB target gives exactly zero gain, not just a tiny gain.
    for (int i = 144; i < 256; ++i)
        ASSERT_EQ (gains[(size_t) i], 0.0f);
}
} // namespace
