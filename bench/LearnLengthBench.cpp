// The cost of one 100 ms block while a section learn runs for hours: a learning VOCAL (its
// INST is linked but not fed here), and an INST serving 8 learning VOCALs, at 0, 10, 60 and 180 minutes of learn.
// The message thread's poll runs between blocks, outside the timed part, as it would every
// 20 ms in a host. Run at 8 kHz stereo so that hours of audio are quick to fill; the work
// per 400 ms loudness block and per 100 ms frame does not depend on the rate.
#include "engine/processor/KestruneProcessor.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 8000.0;
constexpr int blockSize = 800; // 100 ms
constexpr int learningVocals = 8;

// The block's own processor time: the figures hold on a busy machine too.
double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1e-9;
}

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

// One processor that is fed blocks; its partners (learning VOCALs, or the VOCAL's INST) are not.
struct LearnSession
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    std::unique_ptr<KestruneProcessor> fed = std::make_unique<KestruneProcessor>();
    std::vector<std::unique_ptr<KestruneProcessor>> partners;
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
        for (int i = 0; i < (servingInst ? learningVocals : 1); ++i)
        {
            partners.push_back (std::make_unique<KestruneProcessor>());
            setRole (*partners.back(), servingInst ? KestruneProcessor::roleVocal : KestruneProcessor::roleInst);
            prepare (*partners.back());
        }

        for (int i = 0; i < 10; ++i) // partner banks, the section's debounce
            step();

        if (servingInst)
            for (auto& partner : partners)
                partner->toggleLearnCurrentSection();
        else
            fed->toggleLearnCurrentSection();
        learnBlocks = 0;
    }

    ~LearnSession()
    {
        partners.clear();
    }

    void poll()
    {
        fed->pollDeferredUpdates();
        for (auto& partner : partners)
            partner->pollDeferredUpdates();
    }

    // Programme-like: the level wanders over 30 dB from block to block.
    double step()
    {
        buffer.makeCopyOf (source, true);
        buffer.applyGain (juce::Decibels::decibelsToGain (-30.0f * random.nextFloat()));
        const auto start = threadCpuSeconds();
        fed->processBlock (buffer, midi);
        const auto seconds = threadCpuSeconds() - start;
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

// One session at a time: an INST joining would cancel (and then serve) the other one's learn.
LearnSession& session (bool servingInst)
{
    static std::unique_ptr<LearnSession> current;
    static bool currentServesInst = false;
    if (current == nullptr || currentServesInst != servingInst)
    {
        current.reset();
        current = std::make_unique<LearnSession> (servingInst);
        currentServesInst = servingInst;
    }
    return *current;
}

void blockAfterLearnMinutes (benchmark::State& state, bool servingInst)
{
    auto& s = session (servingInst);
    s.runUntilMinutes ((double) state.range (0));

    for (auto _ : state)
        state.SetIterationTime (s.step());

    state.counters["learnMinutes"] = (double) s.learnBlocks * blockSize / rate / 60.0;
    // What the learn itself has measured so far, read from the side's entry.
    const auto& entry = servingInst ? s.partners.front()->linkSlot->instEntries[0] : s.fed->linkSlot->vocalEntries[0];
    state.counters["measuredMinutes"] = entry.seconds.load() / 60.0;
}

void learningVocalBlock (benchmark::State& state) { blockAfterLearnMinutes (state, false); }
void instServing8LearningVocalsBlock (benchmark::State& state) { blockAfterLearnMinutes (state, true); }
} // namespace

// In this order: each session only moves forward. Each point measures 600 blocks (60 s).
BENCHMARK (learningVocalBlock)->Arg (0)->Arg (10)->Arg (60)->Arg (180)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (600);
BENCHMARK (instServing8LearningVocalsBlock)->Arg (0)->Arg (10)->Arg (60)->Arg (180)->Unit (benchmark::kMicrosecond)->UseManualTime()->Iterations (600);
BENCHMARK_MAIN();
