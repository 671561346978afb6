// The cost of one 100 ms block while a section learn runs for hours: a learning VOCAL on
// its own, and an INST serving 8 learning VOCALs, at 0, 10, 60 and 180 minutes of learn.
// The message thread's poll runs between blocks, outside the timed part, as it would every
// 20 ms in a host. Run at 8 kHz stereo so that hours of audio are quick to fill; the work
// per 400 ms loudness block and per 100 ms frame does not depend on the rate.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 8000.0;
constexpr int blockSize = 800; // 100 ms
constexpr int learningVocals = 8;

void setRole (KestruneProcessor& processor, int role)
{
    auto* parameter = processor.parameters.getParameter ("role");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
    processor.handleUpdateNowIfNeeded();
}

void prepare (KestruneProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
}

// One processor that is fed blocks; the others only ask for learns.
struct LearnSession
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    std::unique_ptr<KestruneProcessor> fed = std::make_unique<KestruneProcessor>();
    std::vector<std::unique_ptr<KestruneProcessor>> vocals;
    juce::AudioBuffer<float> source { 2, blockSize }, buffer { 2, blockSize };
    juce::MidiBuffer midi;
    juce::Random random { 17 };
    int64_t learnBlocks = 0;

    explicit LearnSession (bool servingInst)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                source.setSample (c, i, random.nextFloat() * 0.4f - 0.2f);

        setRole (*fed, servingInst ? KestruneProcessor::roleInst : KestruneProcessor::roleVocal);
        prepare (*fed);
        for (int i = 0; servingInst && i < learningVocals; ++i)
        {
            vocals.push_back (std::make_unique<KestruneProcessor>());
            setRole (*vocals.back(), KestruneProcessor::roleVocal);
            prepare (*vocals.back());
        }

        for (int i = 0; i < 10; ++i) // partner banks, the section's debounce
            step();

        if (servingInst)
            for (auto& vocal : vocals)
                vocal->toggleLearnCurrentSection();
        else
            fed->toggleLearnCurrentSection();
        learnBlocks = 0;
    }

    ~LearnSession()
    {
        vocals.clear();
    }

    void poll()
    {
        fed->pollDeferredUpdates();
        for (auto& vocal : vocals)
            vocal->pollDeferredUpdates();
    }

    // Programme-like: the level wanders over 30 dB from block to block.
    double step()
    {
        buffer.makeCopyOf (source, true);
        buffer.applyGain (juce::Decibels::decibelsToGain (-30.0f * random.nextFloat()));
        const auto start = std::chrono::steady_clock::now();
        fed->processBlock (buffer, midi);
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ++learnBlocks;
        poll();
        return seconds;
    }

    void runUntilMinutes (double minutes)
    {
        const auto target = (int64_t) (minutes * 60.0 * rate / blockSize);
        while (learnBlocks < target)
            step();
    }
};

LearnSession& session (bool servingInst)
{
    static auto vocal = std::make_unique<LearnSession> (false);
    static auto inst = std::make_unique<LearnSession> (true);
    return servingInst ? *inst : *vocal;
}

void blockAfterLearnMinutes (benchmark::State& state, bool servingInst)
{
    auto& s = session (servingInst);
    s.runUntilMinutes ((double) state.range (0));

    for (auto _ : state)
        state.SetIterationTime (s.step());

    state.counters["learnMinutes"] = (double) s.learnBlocks * blockSize / rate / 60.0;
    // What the learn itself has measured so far, read from the side's entry.
    const auto& entry = servingInst ? s.vocals.front()->linkSlot->instEntries[0] : s.fed->linkSlot->vocalEntries[0];
    state.counters["measuredMinutes"] = entry.seconds.load() / 60.0;
}

void learningVocalBlock (benchmark::State& state) { blockAfterLearnMinutes (state, false); }
void instServing8LearningVocalsBlock (benchmark::State& state) { blockAfterLearnMinutes (state, true); }
} // namespace

// In this order: each session only moves forward. Each point measures 600 blocks (60 s).
BENCHMARK (learningVocalBlock)->Arg (0)->Arg (10)->Arg (60)->Arg (180)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (600);
BENCHMARK (instServing8LearningVocalsBlock)->Arg (0)->Arg (10)->Arg (60)->Arg (180)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (600);
BENCHMARK_MAIN();
