// An INST serving 1, 8 and 32 linked VOCALs, 8 of them learning at once, at 48 kHz stereo:
// the INST's block step as a multiple of real time, and the heap one partner bank takes
// (built on the message thread when a VOCAL joins). Then the cost on the INST's audio thread
// of taking over a new partner set when a VOCAL joins or leaves, and the heap one prepared
// instance takes.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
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

    // Joining builds the INST's bank for the VOCAL on this (the message) thread.
    std::vector<std::unique_ptr<KestruneProcessor>> vocals;
    bytesAllocated = 0;
    for (int i = 0; i < numVocals; ++i)
    {
        vocals.push_back (std::make_unique<KestruneProcessor>());
        countingBytes = true;
        setRole (*vocals.back(), KestruneProcessor::roleVocal);
        countingBytes = false;
    }
    const double bytesPerBank = (double) bytesAllocated.load() / numVocals;

    buffer.makeCopyOf (source, true);
    inst.processBlock (buffer, midi); // takes the partner set over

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
// The audio thread's side of a partner change: one VOCAL joins or leaves (in turn) an INST
// that serves `range(0)` others. Building the bank and freeing the replaced set happen on
// the message thread, outside the timed part.
void bankHandOverOnAudioThread (benchmark::State& state)
{
    const int numVocals = (int) state.range (0);
    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor inst, changing;
    setRole (inst, KestruneProcessor::roleInst);
    inst.setRateAndBufferSizeDetails (48000.0, 512);
    inst.prepareToPlay (48000.0, 512);

    std::vector<std::unique_ptr<KestruneProcessor>> vocals;
    for (int i = 0; i < numVocals; ++i)
    {
        vocals.push_back (std::make_unique<KestruneProcessor>());
        setRole (*vocals.back(), KestruneProcessor::roleVocal);
    }
    inst.partnerBanks.adoptPublished();

    bool joined = false;
    for (auto _ : state)
    {
        joined = ! joined;
        setRole (changing, joined ? KestruneProcessor::roleVocal : KestruneProcessor::roleNone);
        inst.pollDeferredUpdates();

        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (inst.partnerBanks.adoptPublished());
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
    state.counters["banks"] = (double) inst.partnerBanks.inUse().banks.size();
    inst.pollDeferredUpdates();
}

// Heap of one instance, constructed and prepared at 48 kHz, before any partner links.
void instanceMemory (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    double bytes = 0.0;
    for (auto _ : state)
    {
        bytesAllocated = 0;
        countingBytes = true;
        auto processor = std::make_unique<KestruneProcessor>();
        setRole (*processor, (int) state.range (0));
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        countingBytes = false;
        bytes = (double) bytesAllocated.load();
    }
    state.counters["instanceMiB"] = bytes / (1024.0 * 1024.0);
}
} // namespace

BENCHMARK (instServingVocals)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond);
BENCHMARK (bankHandOverOnAudioThread)->Arg (1)->Arg (8)->Arg (32)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (200);
BENCHMARK (instanceMemory)->Arg (KestruneProcessor::roleVocal)->Arg (KestruneProcessor::roleInst)->Iterations (1);
BENCHMARK_MAIN();
