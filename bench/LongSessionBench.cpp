// A VOCAL instance that has run for hours: the cost of one 100 ms block step at the start,
// from 8 minutes on (the most: the longest exactly gated lists), at 3 h and after 24 h. The always-running meters emit one 400 ms loudness block per step, so
// a cost that grew with the session would show here. Run at 8 kHz stereo so that a day of
// audio is quick to fill; the meters' work per loudness block does not depend on the rate.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double rate = 8000.0;
constexpr int blockSize = 800; // 100 ms

struct Session
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor processor;
    juce::AudioBuffer<float> source { 2, blockSize }, buffer { 2, blockSize };
    juce::MidiBuffer midi;
    juce::Random random { 9 };
    int64_t blocksDone = 0;

    Session()
    {
        auto* role = processor.parameters.getParameter ("role");
        role->setValueNotifyingHost (role->convertTo0to1 ((float) KestruneProcessor::roleVocal));
        processor.handleUpdateNowIfNeeded();
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                source.setSample (c, i, random.nextFloat() * 0.4f - 0.2f);
    }

    // Programme-like: the level wanders over 30 dB from block to block.
    void step()
    {
        buffer.makeCopyOf (source, true);
        buffer.applyGain (juce::Decibels::decibelsToGain (-30.0f * random.nextFloat()));
        processor.processBlock (buffer, midi);
        ++blocksDone;
    }

    void runUntil (double hours)
    {
        const auto target = (int64_t) (hours * 3600.0 * rate / blockSize);
        while (blocksDone < target)
            step();
    }
};

Session& session()
{
    static auto instance = std::make_unique<Session>();
    return *instance;
}

void vocalBlockAfterMinutes (benchmark::State& state)
{
    auto& s = session();
    s.runUntil ((double) state.range (0) / 60.0);

    for (auto _ : state)
        s.step();

    state.counters["sessionHours"] = (double) s.blocksDone * blockSize / rate / 3600.0;
}
} // namespace

// In this order: the session only moves forward. Each measures 1000 blocks (100 s).
BENCHMARK (vocalBlockAfterMinutes)->Arg (0)->Arg (8)->Arg (3 * 60)->Arg (24 * 60)->Unit (benchmark::kMicrosecond)->Iterations (1000);
BENCHMARK_MAIN();
