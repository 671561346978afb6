// A running INST learn measures for as long as the host plays without touching the heap
// on the audio thread.
#include "engine/processor/KestruneProcessor.h"
#include "support/ProcessorDriving.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>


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

    allocationcounter::start();
    runBlocks (2000); // about ten seconds of learning
    EXPECT_EQ (allocationcounter::stop(), 0);
    EXPECT_GT (processor.instAnalysisSeconds.load(), 10.0f);
}
} // namespace
