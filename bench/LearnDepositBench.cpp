// The audio thread's share of a learn deposit: copying a learn of 1, 5 and 10 minutes
// (48 kHz stereo) into a deposit the message thread made ready, against copying it into
// newly allocated vectors as a deposit without room must do.
#include "engine/learning/LearnRecording.h"
#include "engine/linking/LearnDeposit.h"
#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double rate = 48000.0;

// Runs both meters on minutes × 600 blocks of 4800 frames, that is 100 ms at 48 kHz, so one minute
// yields 600 blocks.
struct LearnedMeters
{
    explicit LearnedMeters (int minutes)
    {
        // chunks is declared before recording, so the pool exists when the recording draws from it
        // and is destroyed after it.
        chunks.allowAllocation (true);
        recording.drawFrom (&chunks);
        lufs.prepare (rate, 0.4);
        lufs.recordInto (&recording.blocks, &recording.frames);
        rms.prepare (rate, makeStandardKCustomWeighting(), 1);
        rms.recordInto (&recording.customFrames);

        juce::AudioBuffer<float> block (2, 4800);
        // A fixed seed keeps the recorded learn identical between runs.
        juce::Random random (5);
        for (int b = 0; b < minutes * 600; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (c, i, random.nextFloat() - 0.5f);
            lufs.process (block);
            rms.process (block);
        }
    }

    LearnChunkPool chunks;
    LearnRecording recording;
    LufsMeter lufs;
    CustomRmsMeter rms;
};

void depositWithRoom (benchmark::State& state)
{
    const LearnedMeters meters ((int) state.range (0));
    // Sized to the same minutes × 600 count and made before the timed loop, so only the copy is
    // measured.
    const auto deposit = LearnDeposit::makeWithRoom ((size_t) state.range (0) * 600);
    for (auto _ : state)
    {
        // The call matches the one without room except for the final flag.
        deposit->fillFrom (meters.recording, meters.lufs, &meters.rms, 1.0f, false);
        benchmark::DoNotOptimize (deposit->frames->data());
    }
}

void depositWithoutRoom (benchmark::State& state)
{
    const LearnedMeters meters ((int) state.range (0));
    for (auto _ : state)
    {
        // A fresh deposit each iteration, so building it and everything fillFrom puts into it are
        // timed.
        LearnDeposit deposit;
        deposit.fillFrom (meters.recording, meters.lufs, &meters.rms, 1.0f, true);
        benchmark::DoNotOptimize (deposit.frames->data());
    }
}
} // namespace

BENCHMARK (depositWithRoom)->Arg (1)->Arg (5)->Arg (10)->Unit (benchmark::kMicrosecond);
BENCHMARK (depositWithoutRoom)->Arg (1)->Arg (5)->Arg (10)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
