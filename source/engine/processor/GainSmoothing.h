#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

struct GainStep
{
    float value = 0.0f;
    bool jumped = false;
};

// One block of the gain smoother: changes above 1e-4 dB jump (the ramp shapes them),
// smaller ones follow a 30 ms one-pole. A non-finite value is treated as a reset to
// unity, so the output can never get stuck at silence.
GainStep smoothGainStep (float current, float target, bool reset, float blockSeconds);

// Linear gain of a dB value: 0 at or below -100 dB, 1 for anything not finite.
float decibelsToRampGain (float gainDb);

// Applies a gain that changes by 3 ms ramps. A ramp starts at a chosen sample and,
// when the block ends first, carries on in the next block instead of jumping.
class GainRamp
{
public:
    static constexpr double rampSeconds = 0.003;

    void reset (float gainDb);
    void apply (juce::AudioBuffer<float>& buffer, int numSamples, double sampleRate,
                float newGainDb, bool jumped, int startSample);

    float getCurrentGain() const noexcept { return currentGain; }
    bool isRamping() const noexcept { return rampRemaining > 0; }

private:
    struct Segment
    {
        float gain;
        float step;
        int remaining;
        float target;
    };

    void startRamp (float target, int lengthSamples);
    void applySpan (juce::AudioBuffer<float>& buffer, int start, int end);
    static void applyToChannel (float* samples, int start, int end, Segment segment);
    void advance (int numSamples);

    float currentGain = 1.0f;
    float rampStep = 0.0f;
    int rampRemaining = 0;
    float rampTarget = 1.0f;
};
