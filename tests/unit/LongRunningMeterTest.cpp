// The meters that run as long as the instance (main and section meter) keep no block list:
// their integrated loudness comes from running gate sums, must read as the block-list
// computation does, and must never touch the heap however long the instance runs.
#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"
#include "engine/meters/LufsMeter.h"
#include "engine/meters/RunningLoudnessGate.h"
#include "engine/processor/KestruneProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ProcessorDriving.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>

namespace
{
struct BlockStreamCase
{
    const char* name;
    int blocks;
    std::function<double (int, std::mt19937&)> lufsOfBlock; // <= -1000: zero energy
};

double energyOf (double lufs) { return lufs <= -1000.0 ? 0.0 : lufsToEnergy (lufs); }

// Every prefix of the stream: the running gate against the gated loudness of the whole list.
// The first ten minutes of blocks read exactly as the list does; later readings come from
// the bins and stay within one bin width (0.02 LU) of it, even with half the blocks
// crowding the gate.
TEST (RunningLoudnessGate, ReadsAsTheBlockListAfterEveryBlock)
{
    constexpr int exact = (int) RunningLoudnessGate::exactBlocks;
    const BlockStreamCase cases[] = {
        { "steady", exact + 600, [] (int, std::mt19937&) { return -23.0; } },
        { "quiet verse then loud chorus moves the gate over the verse", exact + 3000,
          [] (int i, std::mt19937&) { return i < exact + 300 ? -38.0 : -12.0; } },
        { "steady noise-like blocks right where the gate settles", exact + 3000,
          [] (int i, std::mt19937& r) { return i % 2 == 0 ? -20.0 : -32.788 + std::normal_distribution<double> (0.0, 0.03) (r); } },
        { "random programme", exact + 3000,
          [] (int, std::mt19937& r) { return std::uniform_real_distribution<double> (-75.0, 5.0) (r); } },
        { "silence, sub-gate hiss and loud blocks above the top bin", exact + 700,
          [] (int i, std::mt19937&) { return i % 7 == 0 ? -1001.0 : i % 7 == 1 ? -72.0 : i % 7 == 2 ? 14.0 : -9.0; } },
        { "nothing above the absolute gate", exact + 200, [] (int i, std::mt19937&) { return i % 2 ? -1001.0 : -70.5; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::mt19937 random (1234);
        RunningLoudnessGate gate;
        gate.allocate();
        std::vector<double> energies;
        double worstBinned = 0.0;

        for (int i = 0; i < c.blocks; ++i)
        {
            energies.push_back (energyOf (c.lufsOfBlock (i, random)));
            gate.add (energies.back());
            const float expected = integratedLufsOfRange (energies, 0, (int) energies.size());
            if (i < exact)
                ASSERT_EQ (gate.integratedLufs(), expected) << "block " << i;
            else
                worstBinned = std::max (worstBinned, std::abs ((double) gate.integratedLufs() - expected));
        }
        EXPECT_LE (worstBinned, RunningLoudnessGate::binWidthLu);
        std::printf ("%s: largest binned difference %.6f LU\n", c.name, worstBinned);

        gate.clear();
        EXPECT_EQ (gate.integratedLufs(), -120.0f);
    }
}

// The same audio through a meter with a block list and one without: every reading agrees.
TEST (LufsMeter, MeterWithoutBlockListReadsAsTheOneWithIt)
{
    constexpr double rate = 48000.0;
    using namespace testsignals;
    const std::pair<const char*, juce::AudioBuffer<float>> signals[] = {
        { "sine", sine (2, rate, 20.0, 997.0, -18.0) },
        { "noise with level steps", concatenate ({ whiteNoise (2, rate, 6.0, -40.0, 1), whiteNoise (2, rate, 6.0, -12.0, 2),
                                                   silence (2, rate, 3.0), whiteNoise (2, rate, 6.0, -26.0, 3) }) },
        { "silence then a quiet tone", concatenate ({ silence (2, rate, 5.0), sine (2, rate, 10.0, 200.0, -60.0) }) },
    };

    for (const auto& [name, constSignal] : signals)
    {
        SCOPED_TRACE (name);
        auto signal = constSignal;
        LufsMeter withList, running;
        for (auto* meter : { &withList, &running })
        {
            meter->prepare (rate, 0.4);
            meter->framesEnabled = 0;
            meter->recordHistory = false;
        }
        running.keepNoBlockList();

        for (int pos = 0; pos < signal.getNumSamples(); pos += 1000)
        {
            auto view = slice (signal, pos, std::min (1000, signal.getNumSamples() - pos));
            withList.process (view);
            running.process (view);
            ASSERT_EQ (running.getIntegratedLufs(), withList.getIntegratedLufs()) << "at sample " << pos;
            ASSERT_EQ (running.getMomentaryLufs(), withList.getMomentaryLufs());
            ASSERT_EQ (running.getHistogramLufs(), withList.getHistogramLufs());
        }
        EXPECT_FALSE (withList.getBlockEnergies().empty());
        EXPECT_TRUE (running.getBlockEnergies().empty());

        running.reset();
        EXPECT_EQ (running.getIntegratedLufs(), -120.0f);
    }
}

// The always-running meters used to keep every 400 ms block: room for three hours was
// reserved, after which the audio thread reallocated. Run a VOCAL past that point (at a
// low rate, so it is quick) and count the heap operations of its blocks from 2.9 h on.
TEST (LongSessionAllocation, BlocksPastThreeHoursDoNotAllocate)
{
    constexpr double rate = 8000.0;
    constexpr int blockSize = 4096;
    KestruneProcessor processor;
    processordriving::setRole (processor, KestruneProcessor::roleVocal);
    processordriving::prepare (processor, rate, blockSize);

    const auto source = testsignals::sine (2, rate, (double) blockSize / rate, 500.0, -20.0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    const auto blocksFor = [&] (double hours) { return (int64_t) (hours * 3600.0 * rate / blockSize); };
    long allocations = 0;
    for (int64_t block = 0; block < blocksFor (3.2); ++block)
    {
        buffer.makeCopyOf (source, true);
        const bool counted = block >= blocksFor (2.9);
        if (counted)
            allocationcounter::start();
        processor.processBlock (buffer, midi);
        if (counted)
            allocations += allocationcounter::stop();
    }
    EXPECT_EQ (allocations, 0);

    // Still the right reading: a steady tone's section loudness is its momentary loudness.
    EXPECT_NEAR (processor.linkSlot->sectionLufs.load(), processor.vocalMomentaryLufs.load(), 0.01);
    EXPECT_GT (processor.linkSlot->sectionLufs.load(), -40.0f);
}
} // namespace
