// A VOCAL instance's whole block step at 48 kHz stereo, every meter of the role running.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
void processVocalBlocks (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    constexpr double rate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor processor;
    auto* role = processor.parameters.getParameter ("role");
    // setValueNotifyingHost takes a normalised value, so the role number is converted into the
    // parameter's 0 to 1 range first.
    role->setValueNotifyingHost (role->convertTo0to1 ((float) KestruneProcessor::roleVocal));
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    // The rate and block size are set before prepareToPlay, so the processor is prepared for
    // exactly the block size each pass feeds it.
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    // The fixed seed gives the same noise on every run, with samples between -0.2 and 0.2.
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (c, i, random.nextFloat() * 0.4f - 0.2f);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // processBlock works in place, so the source is copied back each pass. Without the copy,
        // each block would process the previous block's output.
        buffer.makeCopyOf (source, true);
        processor.beginBlock();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    // kIsRate divides by the elapsed time. For example, 1000 passes of 512 samples hold 512000
    // samples, or about 10.7 s of audio. If that audio took 0.1 s to process, the counter reads
    // about 107 times real time.
    state.counters["xRealTime"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
}
} // namespace

// Runs with blocks of 64 and 512 samples.
BENCHMARK (processVocalBlocks)->Arg (64)->Arg (512);
BENCHMARK_MAIN();
