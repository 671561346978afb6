// Steady-state blocks must not touch the heap: an allocation or a free on the audio thread
// can block on the allocator's lock and cause a dropout.
#include "engine/processor/KestruneProcessor.h"
#include "support/LockstepPair.h"
#include "support/ProcessorDriving.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>


namespace
{
struct AllocationCase
{
    int role;
    int blockSize;
};

class ProcessBlockAllocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P (ProcessBlockAllocation, SteadyStateBlocksDoNotAllocate)
{
    const auto param = GetParam();
    KestruneProcessor processor;
    auto* role = processor.parameters.getParameter ("role");
    role->setValueNotifyingHost (role->convertTo0to1 ((float) param.role));
    processor.setRateAndBufferSizeDetails (48000.0, param.blockSize);
    processor.prepareToPlay (48000.0, param.blockSize);

    juce::AudioBuffer<float> buffer (2, param.blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const auto fill = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < param.blockSize; ++i)
                buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
    };

    for (int i = 0; i < 200; ++i) // warm-up: first frames, blocks and ramps
    {
        fill();
        processor.processBlock (buffer, midi);
    }

    long total = 0;
    for (int i = 0; i < 2000; ++i) // about 20 s at 512 samples
    {
        fill();
        processor.beginBlock();
        processor.addSectionPoint (i % param.blockSize, (float) (i % 3) / 15.0f);
        processor.addOffsetPoint (1, 10, 0.6f);
        allocationcounter::start();
        processor.processBlock (buffer, midi);
        total += allocationcounter::stop();
    }
    EXPECT_EQ (total, 0);
}

INSTANTIATE_TEST_SUITE_P (Roles, ProcessBlockAllocation,
                          ::testing::Values (AllocationCase { KestruneProcessor::roleNone, 512 },
                                             AllocationCase { KestruneProcessor::roleVocal, 64 },
                                             AllocationCase { KestruneProcessor::roleVocal, 512 },
                                             AllocationCase { KestruneProcessor::roleInst, 512 }));

// A linked INST and VOCAL with a learned section: their partner lookups, learn counters and
// gain stage run every block and must not allocate once the learn has been collected.
TEST (ProcessBlockAllocationLinked, LinkedPairWithLearnedSectionDoesNotAllocate)
{
    constexpr int blockSize = 512;
    KestruneProcessor inst, vocal;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::setRole (vocal, KestruneProcessor::roleVocal);
    processordriving::prepare (inst, 48000.0, blockSize);
    processordriving::prepare (vocal, 48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (11);
    const auto runBoth = [&]
    {
        long counted = 0;
        for (auto* processor : { &inst, &vocal })
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
            allocationcounter::start();
            processor->processBlock (buffer, midi);
            counted += allocationcounter::stop();
        }
        return counted;
    };

    for (int i = 0; i < 100; ++i) // partner banks, first frames, the section's debounce
        runBoth();
    vocal.toggleLearnCurrentSection();
    for (int i = 0; i < 300; ++i)
        runBoth();
    vocal.toggleLearnCurrentSection();
    for (int i = 0; i < 50; ++i)
        runBoth();
    ASSERT_TRUE (vocal.sections[0].frozen.load());
    ASSERT_EQ (inst.partnerCount.load(), 1);

    long total = 0;
    for (int i = 0; i < 2000; ++i)
        total += runBoth();
    EXPECT_EQ (total, 0);
    EXPECT_TRUE (vocal.sections[0].frozen.load());
}
//==============================================================================
// A whole section learn, from MATCH TO INST to the collected result, and a second learn of
// the same section replacing the first: neither audio thread allocates or frees. The
// buttons are pressed and the message thread's poll runs between blocks, outside the count.
// Partners joining and leaving are the next test.
struct LearnStage
{
    const char* name;
    std::function<void (KestruneProcessor& vocal)> beforeBlocks;
    int blocks;
};

TEST (ProcessBlockAllocationLinked, SectionLearnFromStartToCollectionTouchesNoHeap)
{
    processordriving::LockstepPair pair;
    pair.instSignal = processordriving::makeSine (220.0, -10.0f, pair.sampleRate);
    pair.vocalSignal = processordriving::makeSine (700.0, -18.0f, pair.sampleRate);
    pair.run (100); // partner bank, first frames, the section's debounce
    ASSERT_EQ (pair.inst.partnerCount.load(), 1);

    const auto press = [] (KestruneProcessor& vocal) { vocal.toggleLearnCurrentSection(); };
    const auto poll = [] (KestruneProcessor& vocal) { vocal.pollDeferredUpdates(); };
    const LearnStage stages[] = {
        { "first learn", press, 300 }, { "first collection", press, 4 }, { "message thread", poll, 10 },
        { "second learn", press, 300 }, { "second collection", press, 4 },
    };

    const auto counted = [] (KestruneProcessor& processor, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        allocationcounter::start();
        processor.processBlock (buffer, midi);
        const auto counts = allocationcounter::stopCounting();
        const char* side = processor.getRole() == KestruneProcessor::roleInst ? "INST" : "VOCAL";
        EXPECT_EQ (counts.allocations, 0) << side;
        EXPECT_EQ (counts.frees, 0) << side;
    };

    for (const auto& stage : stages)
    {
        SCOPED_TRACE (stage.name);
        stage.beforeBlocks (pair.vocal);
        pair.run (stage.blocks, counted);
    }

    ASSERT_TRUE (pair.vocal.sections[0].frozen.load());
    EXPECT_GT (pair.vocal.sections[0].analysisSeconds.load(), 3.0f);
    EXPECT_GT (pair.vocal.sections[0].gainDb.load(), 5.0f);
    pair.vocal.pollDeferredUpdates();
    EXPECT_FALSE (pair.vocal.linkSlot->deposits.hasRetired()); // freed on the message thread
}
} // namespace

namespace
{
// VOCALs join, leave and change role on the message thread while the INST plays: the INST's
// audio thread takes each new partner set over without touching the heap, also when a VOCAL
// it measures for leaves; the sets it replaced are freed by the message thread's poll.
TEST (ProcessBlockAllocationLinked, PartnersJoiningAndLeavingDoNotTouchTheHeap)
{
    constexpr int blockSize = 512;
    using Vocals = std::vector<std::unique_ptr<KestruneProcessor>>;
    KestruneProcessor inst;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::prepare (inst, 48000.0, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (13);
    long allocations = 0, frees = 0;
    const auto instBlocks = [&] (int count, bool counted)
    {
        for (int i = 0; i < count; ++i)
        {
            for (int c = 0; c < 2; ++c)
                for (int s = 0; s < blockSize; ++s)
                    buffer.setSample (c, s, random.nextFloat() * 0.5f - 0.25f);
            if (counted)
                allocationcounter::start();
            inst.processBlock (buffer, midi);
            if (counted)
            {
                allocations += allocationcounter::stop();
                frees += allocationcounter::freesCounted();
            }
        }
    };
    const auto addVocals = [] (Vocals& vocals, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            vocals.push_back (std::make_unique<KestruneProcessor>());
            processordriving::setRole (*vocals.back(), KestruneProcessor::roleVocal);
        }
    };

    struct Change
    {
        const char* name;
        std::function<void (Vocals&)> apply;
        size_t banksAfter;
    };
    const Change changes[] = {
        { "a VOCAL joins", [&] (Vocals& v) { addVocals (v, 1); }, 1 },
        { "it drops its role", [] (Vocals& v) { processordriving::setRole (*v[0], KestruneProcessor::roleNone); }, 0 },
        { "it takes the VOCAL role again", [] (Vocals& v) { processordriving::setRole (*v[0], KestruneProcessor::roleVocal); }, 1 },
        { "a project with four more loads", [&] (Vocals& v) { addVocals (v, 4); }, 5 },
        { "a VOCAL the INST measures for leaves",
          [&] (Vocals& v)
          {
              v[2]->startSectionLearn (3);
              instBlocks (10, false); // the INST's bank measures for it
              ASSERT_TRUE (v[2]->linkSlot->instEntries[3].learning.load());
              v.erase (v.begin() + 2);
          },
          4 },
        { "all leave", [] (Vocals& v) { v.clear(); }, 0 },
    };

    instBlocks (50, false);
    Vocals vocals;
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        change.apply (vocals);
        allocations = frees = 0;
        instBlocks (20, true);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (frees, 0);
        const auto& banks = inst.partnerBanks.inUse().banks;
        EXPECT_EQ ((size_t) std::count_if (banks.begin(), banks.end(), [] (const auto& b) { return b != nullptr; }), change.banksAfter);
        EXPECT_EQ (inst.partnerBanks.inUse().slots.size(), change.banksAfter);
        inst.pollDeferredUpdates();
    }
}
} // namespace
