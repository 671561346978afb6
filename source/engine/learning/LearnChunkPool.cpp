/*
 * Keeps learn chunks on two lock-free stacks, each linked through `next`. The message thread fills
 * the offered stack with keepOffered. The audio thread pops single chunks from it with take.
 * Chunks come back from any thread through giveBack onto the returned stack. keepOffered reuses
 * the returned chunks or frees them, and freeReturned frees them. The `offered` counter follows
 * the length of the offered stack.
 */
#include "engine/learning/LearnChunkPool.h"

#include <new>

LearnChunkPool::~LearnChunkPool()
{
    // Only chunks sitting on the two stacks are freed here. Chunks that were taken and never given
    // back are not reached.
    freeChain (offeredTop.exchange (nullptr));
    freeChain (returnedTop.exchange (nullptr));
}

LearnChunk* LearnChunkPool::take() noexcept
{
    auto* top = offeredTop.load (std::memory_order_acquire);
    // This pop reads top->next before the exchange, which relies on there being a single taker. On
    // failure, compare_exchange_weak reloads top and the loop retries.
    while (top != nullptr && ! offeredTop.compare_exchange_weak (top, top->next, std::memory_order_acq_rel, std::memory_order_acquire))
    {
    }

    if (top != nullptr)
    {
        // The counter changes after the pop, so offeredCount can briefly read one too high.
        offered.fetch_sub (1, std::memory_order_relaxed);
        // The chunk is detached so the caller gets one chunk, not the rest of the stack.
        top->next = nullptr;
        return top;
    }

    // With nothing offered, the audio thread gets null instead of allocating, unless allocation
    // was allowed.
    if (! allocationAllowed.load (std::memory_order_relaxed))
        return nullptr;
    try
    {
        return new LearnChunk(); // the plain form, so that it pairs with the delete that frees it
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
}

void LearnChunkPool::giveBack (LearnChunk* chain) noexcept
{
    if (chain == nullptr)
        return;
    auto* last = chain;
    // The tail is found so the whole chain is pushed with a single exchange.
    while (last->next != nullptr)
        last = last->next;
    push (returnedTop, chain, last);
}

void LearnChunkPool::keepOffered (int count)
{
    // What came back is offered again before anything new is made.
    auto* back = returnedTop.exchange (nullptr, std::memory_order_acquire);
    while (back != nullptr)
    {
        auto* chunk = back;
        back = back->next;
        chunk->next = nullptr;
        // Returned chunks refill the offered stack up to count, and any surplus is deleted.
        if (offered.load (std::memory_order_relaxed) < count)
        {
            push (offeredTop, chunk, chunk);
            offered.fetch_add (1, std::memory_order_relaxed);
        }
        else
        {
            delete chunk;
        }
    }

    // Only then are new chunks allocated. This new may throw, since keepOffered is not noexcept.
    while (offered.load (std::memory_order_relaxed) < count)
    {
        auto* chunk = new LearnChunk();
        push (offeredTop, chunk, chunk);
        offered.fetch_add (1, std::memory_order_relaxed);
    }
}

void LearnChunkPool::freeReturned() noexcept
{
    freeChain (returnedTop.exchange (nullptr, std::memory_order_acquire));
}

void LearnChunkPool::push (std::atomic<LearnChunk*>& top, LearnChunk* first, LearnChunk* last) noexcept
{
    // On failure, compare_exchange_weak writes the current top into last->next, so every retry is
    // relinked before it tries again.
    last->next = top.load (std::memory_order_relaxed);
    while (! top.compare_exchange_weak (last->next, first, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

void LearnChunkPool::freeChain (LearnChunk* chain) noexcept
{
    while (chain != nullptr)
    {
        auto* next = chain->next;
        delete chain;
        chain = next;
    }
}
