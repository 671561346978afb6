/*
 * Gain smoothing for the processor's gain stages. smoothGainStep decides once per block whether a
 * new dB value jumps or follows a one-pole. decibelsToRampGain turns that dB value into a linear
 * factor. GainRamp turns the result into per-sample linear ramps. GainRamp keeps currentGain,
 * rampStep, rampRemaining and rampTarget between blocks, so a ramp started late in one block
 * finishes in the next. Every channel reads the same copied Segment, and advance moves the member
 * state on once per span.
 */
#include "engine/processor/GainSmoothing.h"

#include <cmath>

namespace
{
    constexpr float smootherTimeConstant = 0.03f;
    constexpr float jumpThresholdDb = 1.0e-4f;
}

GainStep smoothGainStep (float current, float target, bool reset, float blockSeconds)
{
    // NaN or infinite target resets to 0 (returned as the value) with jumped set.
    if (! std::isfinite (target))
        return { 0.0f, true };
    // Any difference above 1e-4 jumps, so only near-identical values take the one-pole path.
    if (! std::isfinite (current) || reset || std::abs (target - current) > jumpThresholdDb)
        return { target, true };

    // Example: a 10 ms block gives e = exp(-0.333) ≈ 0.717, closing about 28% of the gap.
    const float e = std::exp (-blockSeconds / smootherTimeConstant);
    return { current + (target - current) * (1.0f - e), false };
}

float decibelsToRampGain (float gainDb)
{
    // Written negated so NaN also lands here and yields 0.
    if (! (gainDb > -100.0f))
        return 0.0f;
    // Example: -6 dB gives 10^-0.3 ≈ 0.501; overflow to infinity falls back to 1.
    const float gain = std::pow (10.0f, gainDb * 0.05f);
    return std::isfinite (gain) ? gain : 1.0f;
}

//==============================================================================
void GainRamp::reset (float gainDb)
{
    currentGain = decibelsToRampGain (gainDb);
    rampStep = 0.0f;
    rampRemaining = 0;
    rampTarget = currentGain;
}

void GainRamp::apply (juce::AudioBuffer<float>& buffer, int numSamples, double sampleRate,
                      float newGainDb, bool jumped, int startSample)
{
    if (numSamples <= 0)
        return;

    const float target = decibelsToRampGain (newGainDb);

    if (! jumped)
    {
        // Small corrections: a pending ramp is retargeted, otherwise one linear ramp over the block.
        if (rampRemaining > 0)
            startRamp (target, rampRemaining);
        else
            startRamp (target, numSamples);
        applySpan (buffer, 0, numSamples);
        return;
    }

    // Samples before the jump keep the old gain; start is clamped into the block.
    const int start = juce::jlimit (0, numSamples - 1, startSample);
    applySpan (buffer, 0, start);
    // At 48 kHz the ramp is roundToInt(144.0) = 144 samples and may run past this block.
    const int length = sampleRate > 0.0 ? juce::roundToInt (sampleRate * rampSeconds) : 1;
    startRamp (target, std::max (1, length));
    applySpan (buffer, start, numSamples);
}

void GainRamp::startRamp (float target, int lengthSamples)
{
    rampTarget = target;
    // No ramp when nothing changes: a held gain of exactly one must not touch the samples.
    rampRemaining = target == currentGain ? 0 : lengthSamples;
    // Example: 1.0 to 0.5 over 144 samples gives a step of about -0.00347.
    rampStep = rampRemaining > 0 ? (target - currentGain) / (float) lengthSamples : 0.0f;
}

void GainRamp::applySpan (juce::AudioBuffer<float>& buffer, int start, int end)
{
    if (end <= start)
        return;

    // A cleared buffer is not multiplied, but advance still moves the ramp on.
    if (! buffer.hasBeenCleared())
    {
        // A copy, so each channel starts the span from the same gain.
        const Segment segment { currentGain, rampStep, rampRemaining, rampTarget };
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            applyToChannel (buffer.getWritePointer (channel), start, end, segment);
    }

    advance (end - start);
}

void GainRamp::applyToChannel (float* samples, int start, int end, Segment segment)
{
    int i = start;
    for (; i < end && segment.remaining > 0; ++i)
    {
        samples[i] *= segment.gain;
        segment.gain += segment.step;
        // The last ramp sample snaps to the exact target, dropping accumulated float error.
        if (--segment.remaining == 0)
            segment.gain = segment.target;
    }

    // Unity leaves samples bit-identical: no multiply at all.
    if (i < end && segment.gain != 1.0f)
        juce::FloatVectorOperations::multiply (samples + i, segment.gain, end - i);
}

void GainRamp::advance (int numSamples)
{
    // Accumulate exactly as the per-sample loop does, so a ramp split across blocks
    // continues from the very gain its last sample reached.
    const int rampSamples = std::min (numSamples, rampRemaining);
    for (int i = 0; i < rampSamples; ++i)
        currentGain += rampStep;
    rampRemaining -= rampSamples;
    if (rampRemaining == 0)
        currentGain = rampTarget;
}
