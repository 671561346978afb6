// A host may save the state on a worker thread while the user switches between the A/B
// slots on the message thread: every saved state holds both set-ups, each in its own slot.
#include "engine/processor/KestruneProcessor.h"
#include "persistence/SectionTrees.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace processordriving;

namespace
{
constexpr float offsetInA = 3.0f, offsetInB = -5.0f;

// Section A's offset in the saved slot tree of that name.
float savedSlotOffset (const juce::ValueTree& applied, const char* slotName)
{
    StateSnapshot slot;
    readStateSnapshotTree ({ 0, 3.0f, 1, makeStandardKCustomWeighting() }, applied.getChildWithName (slotName), slot);
    return slot.offsets[0];
}

TEST (AbSlotSaveThreaded, SavesDuringSwitchesKeepEachSetUpInItsSlot)
{
    KestruneProcessor p;
    setOffsetDb (p, 0, offsetInA);
    p.switchAbSlot (1);
    setOffsetDb (p, 0, offsetInB);

    std::atomic<bool> switching { true };
    std::vector<juce::MemoryBlock> saved;
    std::thread worker ([&]
    {
        while (switching.load() || saved.size() < 20)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            saved.push_back (std::move (block));
        }
    });

    for (int i = 0; i < 200; ++i)
        p.switchAbSlot (i % 2);
    switching = false;
    worker.join();

    for (const auto& block : saved)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        ASSERT_NE (xml, nullptr);
        const auto applied = juce::ValueTree::fromXml (*xml).getChildWithName ("applied");
        ASSERT_TRUE (applied.isValid());
        EXPECT_FLOAT_EQ (savedSlotOffset (applied, "abSlotA"), offsetInA);
        EXPECT_FLOAT_EQ (savedSlotOffset (applied, "abSlotB"), offsetInB);
    }
}
} // namespace
