// The parameter listener runs on the host's audio thread during automation: there it may
// neither allocate nor post a message (posting locks the message queue).
#include "engine/processor/KestruneProcessor.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST (AudioThreadParameterChangeThreaded, RecordsWithoutAllocatingOrPosting)
{
    KestruneProcessor p;
    p.sections[2].locked = true;
    const juce::String ids[] = { "offset_A", "offset_C", "instOffset", "targetLufs", "role", "section" };

    long counted = -1;
    std::thread audio ([&]
    {
        allocationcounter::start();
        for (const auto& id : ids)
            p.parameterChanged (id, 1.0f);
        counted = allocationcounter::stop();
    });
    audio.join();

    EXPECT_EQ (counted, 0);
    EXPECT_FALSE (p.isUpdatePending());
    EXPECT_TRUE (p.deferredUpdatePending.load());
    EXPECT_EQ (p.offsetChangedMask.load(), 1u);
    EXPECT_EQ (p.lockedRevertMask.load(), 4u);
    EXPECT_TRUE (p.instOffsetChanged.load());
    EXPECT_TRUE (p.roleChanged.load());

    // The message thread's poll folds the changes in.
    p.pollDeferredUpdates();
    EXPECT_FALSE (p.deferredUpdatePending.load());
    EXPECT_EQ (p.offsetChangedMask.load(), 0u);
}
} // namespace
