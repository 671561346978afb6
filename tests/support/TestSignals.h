#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

// Deterministic test signals as JUCE buffers.
namespace testsignals
{
    float dbToGain (double db);

    int samplesFor (double seconds, double sampleRate);

    // The same sine on every channel.
    juce::AudioBuffer<float> sine (int channels, double sampleRate, double seconds,
                                   double frequencyHz, double levelDb);

    // Independent uniform white noise per channel, reproducible from the seed.
    juce::AudioBuffer<float> whiteNoise (int channels, double sampleRate, double seconds,
                                         double levelDb, uint32_t seed);

    juce::AudioBuffer<float> silence (int channels, double sampleRate, double seconds);

    // Pieces end to end; all must have the same channel count.
    juce::AudioBuffer<float> concatenate (const std::vector<juce::AudioBuffer<float>>& pieces);

    // Channel `channel` of `source` replaces that channel of `target` (same length).
    void copyChannel (juce::AudioBuffer<float>& target, int channel,
                      const juce::AudioBuffer<float>& source, int sourceChannel);

    // Interleaved samples of the first `channels` channels.
    std::vector<float> interleave (const juce::AudioBuffer<float>& buffer, int channels);

    // A view of samples [start, start + length) without copying.
    juce::AudioBuffer<float> slice (juce::AudioBuffer<float>& buffer, int start, int length);
}
