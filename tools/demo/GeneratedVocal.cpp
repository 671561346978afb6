/*
 * Synthesises a stereo test vocal sample by sample. A melody stepping every half second drives a
 * phase accumulator with slight vibrato, eight decaying harmonics form the voice, and a syllable
 * envelope scales it before it is written identically to both channels.
 */
#include "GeneratedVocal.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

// One note every half second: C major / A minor / F / G arpeggios an octave below the pad.
const int melody[16] = { 60, 64, 67, 64, 57, 60, 64, 60, 53, 57, 60, 57, 55, 59, 62, 59 };

double noteHz (int midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0); }
} // namespace

TestProgramme makeGeneratedVocal (double sampleRate, double seconds, double levelDb)
{
    TestProgramme vocal;
    vocal.sampleRate = sampleRate;
    const auto frames = static_cast<size_t> (sampleRate * seconds);
    vocal.channels.assign (2, std::vector<float> (frames));

    const double gain = std::pow (10.0, levelDb / 20.0);
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = static_cast<double> (i) / sampleRate;
        // At t = 1.2 s this picks melody[2] = 67, and minus 12 gives 55, about 196 Hz; the melody
        // loops every 8 s.
        const int note = melody[static_cast<int> (t / 0.5) % 16] - 12;
        const double vibrato = 1.0 + 0.006 * std::sin (twoPi * 5.5 * t);
        // Wrapping at 64 whole turns keeps the sine of every integer harmonic continuous.
        phase = std::fmod (phase + twoPi * noteHz (note) * vibrato / sampleRate, twoPi * 64.0);

        double voice = 0.0;
        for (int harmonic = 1; harmonic <= 8; ++harmonic)
            voice += std::sin (harmonic * phase) / (harmonic * std::sqrt ((double) harmonic));

        const double syllable = 0.55 + 0.45 * std::pow (std::sin (twoPi * t), 2.0);
        const auto sample = static_cast<float> (gain * syllable * voice);
        vocal.channels[0][i] = sample;
        vocal.channels[1][i] = sample;
    }
    return vocal;
}
