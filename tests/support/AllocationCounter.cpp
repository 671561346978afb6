/*
 * Replaces the global new and delete with malloc and free wrappers that count calls only while a
 * flag is set. start() zeroes both counters before raising the flag, and stopping lowers it and
 * reads the totals. Relaxed atomics are enough because only the totals are read, after counting
 * has stopped.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
    std::atomic<bool> counting { false };
    std::atomic<long> allocations { 0 };
    std::atomic<long> frees { 0 };

    void* countedAllocate (std::size_t size)
    {
        if (counting.load (std::memory_order_relaxed))
            allocations.fetch_add (1, std::memory_order_relaxed);
        // operator new must return a distinct pointer even for size 0, so 0 becomes 1, and a
        // failed malloc throws bad_alloc as operator new must.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }

    void countedFree (void* p) noexcept
    {
        // Deleting null does nothing and is not counted.
        if (p != nullptr && counting.load (std::memory_order_relaxed))
            frees.fetch_add (1, std::memory_order_relaxed);
        std::free (p);
    }
}

namespace allocationcounter
{
    void start()
    {
        allocations = 0;
        frees = 0;
        counting = true;
    }

    Counts stopCounting()
    {
        counting = false;
        return { allocations.load(), frees.load() };
    }

    long stop()
    {
        const auto counts = stopCounting();
        return counts.allocations + counts.frees;
    }

    long freesCounted() { return frees.load(); }
}

void* operator new (std::size_t size) { return countedAllocate (size); }
void* operator new[] (std::size_t size) { return countedAllocate (size); }
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }
