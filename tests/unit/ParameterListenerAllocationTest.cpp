// The parameter listener runs on the host's audio thread during automation: there it may
// neither allocate nor post a message (posting locks the message queue).
#include "engine/KestruneProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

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
TEST (AudioThreadParameterChangeThreaded, RecordsWithoutAllocatingOrPosting)
{
    KestruneProcessor p;
    p.sections[2].locked = true;
    const juce::String ids[] = { "offset_A", "offset_C", "instOffset", "targetLufs", "role", "section" };

    long counted = -1;
    std::thread audio ([&]
    {
        allocations = 0;
        counting = true;
        for (const auto& id : ids)
            p.parameterChanged (id, 1.0f);
        counting = false;
        counted = allocations.load();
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
