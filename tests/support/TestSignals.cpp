/*
 * Builds deterministic audio buffers for the tests and reshapes existing buffers. Every generator
 * takes its length from samplesFor and its level from dbToGain, so durations and amplitudes follow
 * the same rounding and dB rule everywhere. The remaining functions combine or rearrange buffers
 * without generating any samples.
 */
#include "TestSignals.h"

#include <cmath>
#include <random>

namespace testsignals
{
    float dbToGain (double db)
    {
        // Amplitude from decibels as 10^(db/20): 0 dB gives 1.0, -20 dB gives 0.1 and -6 dB about
        // 0.501.
        return static_cast<float> (std::pow (10.0, db / 20.0));
    }

    int samplesFor (double seconds, double sampleRate)
    {
        // Rounds to the nearest sample instead of truncating, so 0.5 s at 44100 Hz gives exactly
        // 22050, and a product landing a hair below a whole number still gives that number.
        return static_cast<int> (std::lround (seconds * sampleRate));
    }

    juce::AudioBuffer<float> sine (int channels, double sampleRate, double seconds,
                                   double frequencyHz, double levelDb)
    {
        const int n = samplesFor (seconds, sampleRate);
        const double amplitude = dbToGain (levelDb);
        juce::AudioBuffer<float> buffer (channels, n);

        for (int i = 0; i < n; ++i)
        {
            // The phase comes from the absolute index rather than a running sum, so no rounding
            // error builds up; at 1000 Hz and 48000 Hz, every 48 samples make one full cycle.
            const double phase = 2.0 * juce::MathConstants<double>::pi * frequencyHz * i / sampleRate;
            const auto value = static_cast<float> (amplitude * std::sin (phase));

            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, i, value);
        }

        return buffer;
    }

    juce::AudioBuffer<float> whiteNoise (int channels, double sampleRate, double seconds,
                                         double levelDb, uint32_t seed)
    {
        const int n = samplesFor (seconds, sampleRate);
        const float amplitude = dbToGain (levelDb);
        std::mt19937 rng (seed);
        std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
        juce::AudioBuffer<float> buffer (channels, n);

        // Filled channel by channel, so channel 0 takes the first n draws and channel 1 the next
        // n. The same seed with a different length therefore changes every channel after the
        // first.
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                buffer.setSample (c, i, amplitude * dist (rng));

        return buffer;
    }

    juce::AudioBuffer<float> silence (int channels, double sampleRate, double seconds)
    {
        juce::AudioBuffer<float> buffer (channels, samplesFor (seconds, sampleRate));
        buffer.clear();
        return buffer;
    }

    juce::AudioBuffer<float> concatenate (const std::vector<juce::AudioBuffer<float>>& pieces)
    {
        int total = 0;
        // An empty list gives a buffer with no channels and no samples.
        const int channels = pieces.empty() ? 0 : pieces.front().getNumChannels();

        for (const auto& p : pieces)
        {
            jassert (p.getNumChannels() == channels);
            total += p.getNumSamples();
        }

        juce::AudioBuffer<float> result (channels, total);
        int pos = 0;

        for (const auto& p : pieces)
        {
            for (int c = 0; c < channels; ++c)
                result.copyFrom (c, pos, p, c, 0, p.getNumSamples());

            pos += p.getNumSamples();
        }

        return result;
    }

    void copyChannel (juce::AudioBuffer<float>& target, int channel,
                      const juce::AudioBuffer<float>& source, int sourceChannel)
    {
        jassert (target.getNumSamples() == source.getNumSamples());
        target.copyFrom (channel, 0, source, sourceChannel, 0, target.getNumSamples());
    }

    std::vector<float> interleave (const juce::AudioBuffer<float>& buffer, int channels)
    {
        const int n = buffer.getNumSamples();
        // The stride is the caller's channel count, not the buffer's: sample i of channel c goes
        // to i * channels + c, so channels must not exceed the buffer's count.
        std::vector<float> out (static_cast<size_t> (n * channels));

        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                out[static_cast<size_t> (i * channels + c)] = buffer.getSample (c, i);

        return out;
    }

    juce::AudioBuffer<float> slice (juce::AudioBuffer<float>& buffer, int start, int length)
    {
        // This constructor refers to the source's memory from start onward, so writes through the
        // slice change the source, and the slice can only be used while the source lives
        // unresized.
        return juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                         start, length);
    }
}
