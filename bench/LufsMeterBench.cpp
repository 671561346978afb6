/*
 * A 30 s seeded stereo noise signal is built once, in planar and interleaved form. Both the
 * loudness meter and libebur128 read it in 512-frame blocks and start a new measurement each time
 * it loops. The meter reads the planar arrays through JUCE buffers that borrow their pointers, and
 * libebur128 is given offsets into the interleaved copy of the same samples. A shared helper turns
 * the iteration count into frames, bytes and a real-time rate for both, and the meter runs in two
 * configurations that differ in window length and history recording.
 */
#include "engine/meters/LufsMeter.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <random>
#include <vector>

// Loudness metering throughput on 48 kHz stereo noise in 512-sample host
// blocks: this meter next to libebur128 adding the same frames with
// momentary, short-term and integrated measurement on (values not read).
namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int signalSeconds = 30;
    // 30 × 48000 = 1,440,000 frames.
    constexpr int signalFrames = signalSeconds * 48000;

    struct StereoSignal
    {
        std::vector<float> left, right, interleaved;

        StereoSignal()
        {
            std::mt19937 rng (1);
            std::uniform_real_distribution<float> dist (-0.25f, 0.25f);
            left.resize (signalFrames);
            right.resize (signalFrames);
            // Cast to size_t before doubling, so the product is computed in the vector's size
            // type.
            interleaved.resize (2 * static_cast<size_t> (signalFrames));

            for (size_t i = 0; i < static_cast<size_t> (signalFrames); ++i)
            {
                left[i] = dist (rng);
                right[i] = dist (rng);
                // Frames are laid out as left then right, the order libebur128 expects for two
                // channels.
                interleaved[2 * i] = left[i];
                interleaved[2 * i + 1] = right[i];
            }
        }
    };

    const StereoSignal& signal()
    {
        static const StereoSignal s;
        return s;
    }

    void setThroughput (benchmark::State& state)
    {
        const auto frames = static_cast<int64_t> (state.iterations()) * blockSize;
        state.SetItemsProcessed (frames);
        // Frames × 2 channels × 4 bytes: each 512-frame block counts as 4096 bytes.
        state.SetBytesProcessed (frames * 2 * static_cast<int64_t> (sizeof (float)));
        state.counters["xRealTime"] = benchmark::Counter (static_cast<double> (frames) / sampleRate,
                                                          benchmark::Counter::kIsRate);
    }

    // A measurement is restarted each time the 30 s signal loops, as the
    // processor does at section changes, so block lists stay song-sized.
    void BM_LufsMeter (benchmark::State& state, double windowSeconds, bool recordHistory)
    {
        const auto& s = signal();
        LufsMeter meter;
        meter.prepare (sampleRate, windowSeconds);
        meter.recordHistory = recordHistory;
        int pos = 0;

        for (auto _ : state)
        {
            float* channels[] = { const_cast<float*> (s.left.data() + pos),
                                  const_cast<float*> (s.right.data() + pos) };
            const juce::AudioBuffer<float> block (channels, 2, blockSize);
            meter.process (block);
            benchmark::ClobberMemory();
            pos += blockSize;

            // The position is advanced first, then the next block is checked for fit. 1,440,000 /
            // 512 = 2812.5, so the block at 1,439,232 is the last one; the next position,
            // 1,439,744, plus 512 exceeds the end and wraps, leaving 256 frames unread.
            if (pos + blockSize > signalFrames)
            {
                pos = 0;
                meter.reset();
            }
        }

        setThroughput (state);
    }

    void BM_Ebur128 (benchmark::State& state)
    {
        const auto& s = signal();
        const int mode = EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I;
        ebur128_state* st = ebur128_init (2, static_cast<unsigned long> (sampleRate), mode);
        int pos = 0;

        for (auto _ : state)
        {
            // The offset is doubled because each interleaved frame holds two floats.
            ebur128_add_frames_float (st, s.interleaved.data() + 2 * static_cast<size_t> (pos), blockSize);
            benchmark::ClobberMemory();
            pos += blockSize;

            if (pos + blockSize > signalFrames)
            {
                pos = 0;
                // Destroying and re-initialising the state is the restart here. It happens inside
                // the timed loop, as the meter's reset does.
                ebur128_destroy (&st);
                st = ebur128_init (2, static_cast<unsigned long> (sampleRate), mode);
            }
        }

        // Frees the state left over from the last loop, wrapped or not.
        ebur128_destroy (&st);
        setThroughput (state);
    }
}

// Captures the window length in seconds and whether history is recorded.
BENCHMARK_CAPTURE (BM_LufsMeter, main_3s_window, 3.0, false);
BENCHMARK_CAPTURE (BM_LufsMeter, learn_400ms_with_history, 0.4, true);
BENCHMARK (BM_Ebur128);

BENCHMARK_MAIN();
