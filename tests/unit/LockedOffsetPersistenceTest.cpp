// A locked section holds its offset. Until the held value has been written back to the
// host, the host's parameter may show something else; a save or an undo step taken in
// that window must keep the held value.
#include "engine/processor/KestruneProcessor.h"

#include <gtest/gtest.h>

namespace
{
void setOffset (KestruneProcessor& processor, int section, float db)
{
    auto* parameter = processor.parameters.getParameter (KestruneProcessor::makeOffsetParameterId (section));
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (db));
}

TEST (LockedOffsetPersistence, SavedStateAndSnapshotKeepTheHeldOffset)
{
    KestruneProcessor processor;
    setOffset (processor, 0, 3.0f);
    processor.handleUpdateNowIfNeeded();
    processor.setSectionLocked (0, true);
    ASSERT_FLOAT_EQ (processor.getEffectiveSectionOffsetDb (0), 3.0f);

    setOffset (processor, 0, -5.0f); // the host moves it; the write-back is still pending
    EXPECT_FLOAT_EQ (processor.captureSnapshot().offsets[0], 3.0f);

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    KestruneProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_FLOAT_EQ (restored.getSectionOffsetDb (0), 3.0f);
    EXPECT_TRUE (restored.sections[0].locked.load());
}
} // namespace
