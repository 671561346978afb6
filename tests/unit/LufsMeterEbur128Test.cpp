/*
 * Runs the meter and libebur128 side by side over the same synthetic signals, fed in irregular
 * chunks. After every chunk the momentary and short-term readings must agree within 0.001 dB once
 * a rate-dependent offset is added to the meter's value. Integrated loudness is compared about
 * every half second of audio and again at the end. Only the first two channels are interleaved for
 * the reference, matching what the meter measures.
 */
#include "engine/meters/LufsMeter.h"
#include "support/TestSignals.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// libebur128 keeps its high-pass numerator un-normalised (1, -2, 1); this
// meter divides it by a0 and so reads lower by a fixed, rate-dependent amount.
namespace
{
    // Derives the gap as 20·log10(1 + k/q + k²), with k = tan(pi·f/rate). k shrinks as the rate
    // rises, so the offset is different for each rate and is smaller at 96 kHz than at 44.1 kHz.
    double highPassNumeratorOffsetDb (double rate)
    {
        const double k = std::tan (juce::MathConstants<double>::pi * 38.13547087602444 / rate);
        const double q = 0.5003270373238773;
        return 20.0 * std::log10 (1.0 + k / q + k * k);
    }

    // Lets unique_ptr release the state through ebur128_destroy, which takes the address of a
    // pointer; the local parameter st is what gets passed.
    struct Ebur128Deleter
    {
        void operator() (ebur128_state* st) const { ebur128_destroy (&st); }
    };

    using Ebur128 = std::unique_ptr<ebur128_state, Ebur128Deleter>;

    using SignalMaker = std::function<juce::AudioBuffer<float> (double rate)>;

    // One comparison run: a label for SCOPED_TRACE, the sample rate given to both meters, and a
    // maker that builds the signal at that rate.
    struct OracleCase
    {
        const char* name;
        double rate;
        SignalMaker make;
    };

    // Six segments at widely spaced levels, 13 s in all. They include digital silence and a -80 dB
    // stretch, so the gated readings drop below the absolute gate and come back up.
    juce::AudioBuffer<float> levelSteps (double rate)
    {
        using namespace testsignals;
        return concatenate ({ silence (2, rate, 1.0),
                              whiteNoise (2, rate, 3.0, -12.0, 21),
                              whiteNoise (2, rate, 3.0, -30.0, 22),
                              sine (2, rate, 2.0, 100.0, -50.0),
                              whiteNoise (2, rate, 2.0, -80.0, 23),
                              sine (2, rate, 2.0, 3000.0, -6.0) });
    }

    // Left carries a 5 kHz sine at -15 dB and right carries independent noise at -25 dB, so the
    // two channels have different energies and each must be weighted on its own.
    juce::AudioBuffer<float> distinctChannels (double rate)
    {
        auto buffer = testsignals::sine (2, rate, 8.0, 5000.0, -15.0);
        testsignals::copyChannel (buffer, 1, testsignals::whiteNoise (1, rate, 8.0, -25.0, 31), 0);
        return buffer;
    }

    // Three channels with a full-scale sine on the third. Only channels 0 and 1 are interleaved
    // for the reference, so the meter must ignore the third channel to match.
    juce::AudioBuffer<float> threeChannels (double rate)
    {
        auto buffer = testsignals::whiteNoise (3, rate, 6.0, -20.0, 41);
        testsignals::copyChannel (buffer, 2, testsignals::sine (1, rate, 6.0, 1000.0, 0.0), 0);
        return buffer;
    }

    // Static, so the list is built once. Each maker receives the case's own rate, which lets one
    // maker such as levelSteps serve several rates.
    const std::vector<OracleCase>& oracleCases()
    {
        using namespace testsignals;
        static const std::vector<OracleCase> cases {
            { "sine 1 kHz stereo 44.1k", 44100.0, [] (double r) { return sine (2, r, 8.0, 1000.0, -20.0); } },
            { "sine 1 kHz stereo 48k",   48000.0, [] (double r) { return sine (2, r, 8.0, 1000.0, -20.0); } },
            { "sine 1 kHz stereo 96k",   96000.0, [] (double r) { return sine (2, r, 8.0, 1000.0, -20.0); } },
            { "noise stereo 48k",        48000.0, [] (double r) { return whiteNoise (2, r, 8.0, -18.0, 11); } },
            { "mono sine 60 Hz 96k",     96000.0, [] (double r) { return sine (1, r, 6.0, 60.0, -10.0); } },
            { "level steps 44.1k",       44100.0, levelSteps },
            { "level steps 96k",         96000.0, levelSteps },
            { "distinct channels 48k",   48000.0, distinctChannels },
            { "three channels 44.1k",    44100.0, threeChannels },
        };
        return cases;
    }

    // An infinite or very low reference value only requires the meter to read below -100 too,
    // because an offset-corrected comparison near silence carries no meaning. Otherwise the offset
    // is added to the meter's value and 0.001 dB is allowed.
    void expectSameLoudness (double meterLufs, double oracleLufs, double offset, const char* what, int position)
    {
        if (std::isinf (oracleLufs) || oracleLufs < -100.0)
        {
            EXPECT_LT (meterLufs, -100.0) << what << " at sample " << position;
            return;
        }

        EXPECT_NEAR (meterLufs + offset, oracleLufs, 0.001) << what << " at sample " << position;
    }
}

TEST (LufsMeterEbur128, MatchesReferenceImplementation)
{
    // Covers 1 sample, values on either side of 100 ms at 48 kHz (4799, 4800), and odd lengths.
    // The sizes are cycled so block boundaries fall at varied offsets inside chunks.
    const std::vector<int> chunkSizes { 512, 1, 4799, 4800, 10000, 333, 2048 };

    for (const auto& c : oracleCases())
    {
        SCOPED_TRACE (c.name);
        auto signal = c.make (c.rate);
        const int measured = std::min (signal.getNumChannels(), 2);
        const auto interleaved = testsignals::interleave (signal, measured);
        const double offset = highPassNumeratorOffsetDb (c.rate);

        LufsMeter meter;
        // A 3 s window makes getWindowLufs cover the same span as libebur128's short-term
        // loudness.
        meter.prepare (c.rate, 3.0);
        Ebur128 oracle (ebur128_init (static_cast<unsigned> (measured), static_cast<unsigned long> (c.rate),
                                      EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I));
        // ASSERT returns from the whole test if init failed, before the state is used.
        ASSERT_NE (oracle, nullptr);

        int nextIntegratedCheck = 0;

        for (int pos = 0, chunk = 0; pos < signal.getNumSamples(); ++chunk)
        {
            // Picks sizes by chunk index modulo 7; for example, chunk 8 uses 1 sample. The last
            // chunk is trimmed to whatever remains.
            const int n = std::min (chunkSizes[static_cast<size_t> (chunk) % chunkSizes.size()],
                                    signal.getNumSamples() - pos);
            auto view = testsignals::slice (signal, pos, n);
            meter.process (view);
            // pos·measured is the offset of frame pos in the interleaved data, so both meters
            // receive the same samples.
            ASSERT_EQ (ebur128_add_frames_float (oracle.get(), interleaved.data() + static_cast<size_t> (pos * measured),
                                                 static_cast<size_t> (n)), EBUR128_SUCCESS);
            pos += n;

            double momentary = 0.0, shortTerm = 0.0;
            ebur128_loudness_momentary (oracle.get(), &momentary);
            ebur128_loudness_shortterm (oracle.get(), &shortTerm);
            expectSameLoudness (meter.getMomentaryLufs(), momentary, offset, "momentary", pos);
            expectSameLoudness (meter.getWindowLufs(), shortTerm, offset, "short-term", pos);

            // nextIntegratedCheck advances by rate/2 after each check, for example 22050 at 44.1
            // kHz. The final chunk is always checked even when it falls short of the next mark.
            if (pos >= nextIntegratedCheck || pos == signal.getNumSamples())
            {
                double integrated = 0.0;
                ebur128_loudness_global (oracle.get(), &integrated);
                expectSameLoudness (meter.getIntegratedLufs(), integrated, offset, "integrated", pos);
                nextIntegratedCheck += static_cast<int> (c.rate / 2);
            }

            // Stops at the first failing chunk, so one divergence does not repeat as a failure for
            // every later chunk.
            if (HasFailure())
                return;
        }
    }
}
