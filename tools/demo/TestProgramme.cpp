/*
 * Synthesises a repeatable stereo programme sample by sample from a bass and kick shared by both
 * channels, an additive chord pad and a high-passed noise hi-hat. The chord changes every two
 * seconds through four chords, bass and kick restart every half second and the hat ticks between
 * kicks. The noise starts from a fixed state, so the same arguments always give the same samples;
 * the right channel differs only by a 0.3% pad detune and a louder hat.
 */
#include "TestProgramme.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr double twoPi = 6.283185307179586;

double noteHz (int midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

// C, A minor, F, G; one chord every two seconds.
const int chords[4][3] = { { 60, 64, 67 }, { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 } };

struct Noise
{
    std::uint32_t state = 0x2545F491u;

    double next()
    {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits (0..16777215) divided by 2^23 give 0 to just under 2, so the result lies
        // in [-1, 1).
        return static_cast<double> (state >> 8) / 8388608.0 - 1.0;
    }
};

double pad (double t, int chord, double detune)
{
    double sum = 0.0;

    for (int note : chords[chord])
        for (int harmonic = 1; harmonic <= 4; ++harmonic)
            sum += std::sin (twoPi * noteHz (note) * harmonic * detune * t) / (harmonic * harmonic);

    return 0.08 * sum;
}

double bass (double t, int chord)
{
    const double sinceNote = std::fmod (t, 0.5);
    // The bass sits 24 semitones under the chord root: C 60 becomes 36, about 65.4 Hz.
    return 0.3 * std::exp (-4.0 * sinceNote) * std::sin (twoPi * noteHz (chords[chord][0] - 24) * t);
}

double kick (double t)
{
    const double sinceBeat = std::fmod (t, 0.5);
    // The phase integrates a frequency of 50 + 60·e^(−30s) Hz, a sweep starting at 110 Hz and
    // falling toward 50 Hz.
    const double phase = twoPi * (50.0 * sinceBeat + 60.0 * (1.0 - std::exp (-30.0 * sinceBeat)) / 30.0);
    return 0.5 * std::exp (-12.0 * sinceBeat) * std::sin (phase);
}

double hiHatEnvelope (double t)
{
    // Adding 0.125 puts the envelope peaks at t = 0.125, 0.375, … so each tick falls between two
    // kicks.
    const double sinceTick = std::fmod (t + 0.125, 0.25);
    return 0.12 * std::exp (-60.0 * sinceTick);
}
} // namespace

TestProgramme makeTestProgramme (double sampleRate, double seconds)
{
    TestProgramme programme;
    programme.sampleRate = sampleRate;

    // The count is truncated: 48000 Hz for 2.5 s gives 120000 frames.
    const auto frames = static_cast<size_t> (sampleRate * seconds);
    programme.channels.assign (2, std::vector<float> (frames));

    Noise noise;
    double previousNoise = 0.0;

    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        // At t = 5 s the index is 2, the F chord; from 8 s the cycle starts again.
        const int chord = static_cast<int> (t / 2.0) % 4;

        const double white = noise.next();
        const double bright = white - previousNoise; // crude high-pass for the hi-hat
        previousNoise = white;
        const double hat = hiHatEnvelope (t) * bright;

        const double centre = bass (t, chord) + kick (t);
        programme.channels[0][i] = static_cast<float> (centre + pad (t, chord, 1.0) + 0.7 * hat);
        programme.channels[1][i] = static_cast<float> (centre + pad (t, chord, 1.003) + 1.0 * hat);
    }

    return programme;
}
