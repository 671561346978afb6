#pragma once

#include <atomic>
#include <cstddef>

// A fixed-size piece of learn storage. Series of block energies and frames grow by whole
// chunks, so a learn of any length never reallocates or copies what it already holds.
struct LearnChunk
{
    static constexpr size_t bytes = 16384 - 16;

    LearnChunk* next = nullptr;
    alignas (16) unsigned char storage[bytes];
};

// Chunks for one processor's learns. The message thread offers chunks ahead of need and
// frees what comes back; the processor's audio thread is the only one that takes, so the
// offered stack needs no protection against reuse. Chunks go back from any thread.
class LearnChunkPool
{
public:
    LearnChunkPool() = default;
    ~LearnChunkPool();
    LearnChunkPool (const LearnChunkPool&) = delete;
    LearnChunkPool& operator= (const LearnChunkPool&) = delete;

    // Audio thread (the one taker). Null when nothing is offered, unless allocation is
    // allowed (offline rendering has no deadline).
    LearnChunk* take() noexcept;
    void allowAllocation (bool allowed) noexcept { allocationAllowed.store (allowed, std::memory_order_relaxed); }

    // Any thread, lock-free: a chain linked through `next`; null is ignored.
    void giveBack (LearnChunk* chain) noexcept;

    // Message thread: frees what came back, then offers chunks until `count` wait.
    void keepOffered (int count);
    // Message thread: frees what came back.
    void freeReturned() noexcept;

    int offeredCount() const noexcept { return offered.load (std::memory_order_relaxed); }

private:
    std::atomic<LearnChunk*> offeredTop { nullptr };
    std::atomic<LearnChunk*> returnedTop { nullptr };
    std::atomic<int> offered { 0 };
    std::atomic<bool> allocationAllowed { false };

    static void push (std::atomic<LearnChunk*>& top, LearnChunk* first, LearnChunk* last) noexcept;
    static void freeChain (LearnChunk* chain) noexcept;
};
