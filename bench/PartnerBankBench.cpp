// An INST serving 1, 8 and 32 linked VOCALs, 8 of them learning at once, at 48 kHz stereo:
// the INST's block step as a multiple of real time, and the heap one partner bank takes.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> countingBytes { false };
std::atomic<long long> bytesAllocated { 0 };

void* countedAllocate (std::size_t size)
{
    if (countingBytes.load (std::memory_order_relaxed))
        bytesAllocated.fetch_add ((long long) size, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
void setRole (KestruneProcessor& processor, int role)
{
    auto* parameter = processor.parameters.getParameter ("role");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
    processor.handleUpdateNowIfNeeded();
}

void instServingVocals (benchmark::State& state)
{
    const int numVocals = (int) state.range (0);
    const int numLearning = std::min (numVocals, 8);
    constexpr int blockSize = 512;
    constexpr double rate = 48000.0;

    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor inst;
    setRole (inst, KestruneProcessor::roleInst);
    inst.setRateAndBufferSizeDetails (rate, blockSize);
    inst.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    juce::Random random (5);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (c, i, random.nextFloat() * 0.4f - 0.2f);
    juce::MidiBuffer midi;

    // Settle the INST's own meters so the first counted block only builds banks.
    for (int i = 0; i < 10; ++i)
    {
        buffer.makeCopyOf (source, true);
        inst.processBlock (buffer, midi);
    }

    std::vector<std::unique_ptr<KestruneProcessor>> vocals;
    for (int i = 0; i < numVocals; ++i)
    {
        vocals.push_back (std::make_unique<KestruneProcessor>());
        setRole (*vocals.back(), KestruneProcessor::roleVocal);
    }

    buffer.makeCopyOf (source, true);
    bytesAllocated = 0;
    countingBytes = true;
    inst.processBlock (buffer, midi); // adopts the partner list: one bank per VOCAL
    countingBytes = false;
    const double bytesPerBank = (double) bytesAllocated.load() / numVocals;

    for (int i = 0; i < numLearning; ++i)
        vocals[(size_t) i]->startSectionLearn (i % 16);

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        inst.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double samples = (double) state.iterations() * blockSize;
    state.SetItemsProcessed ((int64_t) samples);
    state.counters["xRealTime"] = benchmark::Counter (samples / rate, benchmark::Counter::kIsRate);
    state.counters["bankMiB"] = bytesPerBank / (1024.0 * 1024.0);
    state.counters["learning"] = numLearning;

    vocals.clear();
}
} // namespace

BENCHMARK (instServingVocals)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);
BENCHMARK_MAIN();
