/*
 * Seeded stereo noise is built once and shared by every case. A common block driver wraps the
 * signal's own channel pointers in a two-channel JUCE buffer, hands it to a per-meter lambda and
 * turns the iteration count into frames and a real-time rate. The custom-meter cases differ only
 * in their weighting settings, and each also reports how many filter sections its design enables.
 * The reference case runs the loudness meter with its history switched off.
 */
#include "engine/meters/CustomRmsMeter.h"
#include "engine/weighting/CustomWeightingDesign.h"
#include "engine/meters/LufsMeter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

// Custom weighted RMS throughput on 48 kHz stereo noise in 512-sample host
// blocks, reported as multiples of real time ("xRealTime"), next to the main
// loudness meter for reference.
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // Ten seconds at the rate above. The literal 48000 repeats sampleRate, so the two must change
    // together.
    constexpr int signalFrames = 10 * 48000;

    struct StereoSignal
    {
        std::vector<float> left, right;

        StereoSignal() : left (signalFrames), right (signalFrames)
        {
            // A fixed seed gives the same noise on every run. Left and right draw in turn from one
            // generator, so the channels differ, each within ±0.25.
            std::mt19937 rng (1);
            std::uniform_real_distribution<float> dist (-0.25f, 0.25f);
            for (size_t i = 0; i < left.size(); ++i)
            {
                left[i] = dist (rng);
                right[i] = dist (rng);
            }
        }
    };

    const StereoSignal& signal()
    {
        // Built on the first call, which comes from runBlocks before its timed loop, and then
        // shared by all cases.
        static const StereoSignal s;
        return s;
    }

    // Starts from the standard K settings, enables every band at +6 dB and gives bands 0 and 5 the
    // requested slope, so the settings must hold at least six bands.
    CustomWeightedRmsSettings everyBandAtMostSections (double passSlope)
    {
        auto s = makeStandardKCustomWeighting();
        for (auto& band : s.bands)
        {
            band.enabled = true;
            band.gainDb = 6.0;
        }
        s.bands[0].slopeDbPerOct = passSlope;
        s.bands[5].slopeDbPerOct = passSlope;
        return s;
    }

    template <typename Meter, typename ProcessFn>
    void runBlocks (benchmark::State& state, Meter& meter, ProcessFn&& process)
    {
        const auto& s = signal();
        int pos = 0;

        for (auto _ : state)
        {
            // The borrowing AudioBuffer constructor takes non-const pointers, while the lambdas
            // only receive the buffer by const reference.
            float* channels[] = { const_cast<float*> (s.left.data() + pos), const_cast<float*> (s.right.data() + pos) };
            process (meter, juce::AudioBuffer<float> (channels, 2, blockSize));
            benchmark::ClobberMemory();
            // Wraps to 0 when the block after next would run past the end. With 480000 frames, the
            // block at 479232 is the last one used, because 479232 + 1024 > 480000, and the final
            // 256 frames are never read.
            pos = pos + 2 * blockSize > signalFrames ? 0 : pos + blockSize;
        }

        // Seconds of audio processed. Marking the counter as a rate divides it by the measured
        // time, so a value of 100 means one hundred times faster than real time.
        const auto frames = (int64_t) state.iterations() * blockSize;
        state.SetItemsProcessed (frames);
        state.counters["xRealTime"] = benchmark::Counter ((double) frames / sampleRate, benchmark::Counter::kIsRate);
    }

    void BM_CustomRmsMeter (benchmark::State& state, CustomWeightedRmsSettings settings)
    {
        // The filter design is counted once, before timing, by summing sectionCount over the
        // enabled stages only.
        const auto sections = [&]
        {
            int n = 0;
            for (const auto& stage : designCustomWeightingFilter (settings, sampleRate).stages)
                n += stage.enabled ? stage.sectionCount : 0;
            return n;
        }();

        CustomRmsMeter meter;
        meter.prepare (sampleRate, settings, 1);
        meter.setRecordHistory (true);
        runBlocks (state, meter, [] (CustomRmsMeter& m, const juce::AudioBuffer<float>& b)
        {
            m.process (b);
            // The 3 s reading is taken after every block, and DoNotOptimize keeps it from being
            // dropped.
            benchmark::DoNotOptimize (m.getRmsDb (3.0));
        });
        state.counters["sections"] = sections;
    }

    void BM_MainLufsMeter (benchmark::State& state)
    {
        LufsMeter meter;
        meter.prepare (sampleRate, 3.0);
        // History recording is off here, whereas the custom meter above records it.
        meter.recordHistory = false;
        runBlocks (state, meter, [] (LufsMeter& m, const juce::AudioBuffer<float>& b) { m.process (b); });
    }
}

BENCHMARK_CAPTURE (BM_CustomRmsMeter, standard_k, makeStandardKCustomWeighting());
BENCHMARK_CAPTURE (BM_CustomRmsMeter, six_bands_96_db_per_oct, everyBandAtMostSections (96.0));
BENCHMARK_CAPTURE (BM_CustomRmsMeter, six_bands_most_sections_90_db_per_oct, everyBandAtMostSections (90.0));
BENCHMARK (BM_MainLufsMeter);

BENCHMARK_MAIN();
