// A running INST learn measures for as long as the host plays without touching the heap
// on the audio thread.
#include "engine/KestruneProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> counting { false };
std::atomic<long> allocations { 0 };

void* countedAllocate (std::size_t size)
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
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
TEST (InstLearnAllocation, RunningLearnBlocksDoNotAllocate)
{
    constexpr int blockSize = 256;
    KestruneProcessor processor;
    processordriving::setRole (processor, KestruneProcessor::roleInst);
    processordriving::prepare (processor, 48000.0, blockSize);
    processor.instTargetUiOpen = true;

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (3);
    const auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
            processor.processBlock (buffer, midi);
        }
    };

    processor.toggleInstLearn();
    runBlocks (8);

    allocations = 0;
    counting = true;
    runBlocks (2000); // about ten seconds of learning
    counting = false;

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GT (processor.instAnalysisSeconds.load(), 10.0f);
}
} // namespace
