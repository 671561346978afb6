#pragma once

#include <array>
#include <atomic>

#include "engine/linking/LearnDeposit.h"

// Publish-and-retire for learn deposits, without a lock on either side. The message
// thread keeps one deposit with room ready per side; an audio thread takes it for its
// deposit, and whoever takes a deposit out of an entry (collection, reset) retires it.
// Retired deposits are freed by the message thread's next replenish, so neither audio
// thread ever allocates or frees one.
class LearnDepositHandOver
{
public:
    enum Side { vocalSide = 0, instSide = 1 };

    // A small deposit per side is made at once, for a learn that ends before the message
    // thread ever made a spare.
    LearnDepositHandOver();
    ~LearnDepositHandOver();
    LearnDepositHandOver (const LearnDepositHandOver&) = delete;
    LearnDepositHandOver& operator= (const LearnDepositHandOver&) = delete;

    // Audio thread: the ready deposit of this side, else the small one kept for that case;
    // when both are gone a new one only where allocation is allowed (offline), else null.
    LearnDeposit* takeSpare (Side side, bool mayAllocate);

    // Any thread, lock-free; null is ignored.
    void retire (LearnDeposit* deposit) noexcept;

    // Message thread: frees what was retired and makes the missing spares.
    void replenish();
    // Message thread: frees what was retired.
    void freeRetired() noexcept;
    // Message thread: the side's spare gets room for at least `entries` entries; a learn that
    // has grown towards the room of its spare gets a roomier one before it needs it.
    void ensureRoom (Side side, size_t entries);

    // For tests: whether a retired deposit waits to be freed.
    bool hasRetired() const noexcept { return retired.load() != nullptr; }

    static constexpr size_t fallbackEntries = 2048; // over three minutes; longer learns are kept coarser

private:
    std::array<std::atomic<LearnDeposit*>, 2> spares { { nullptr, nullptr } };
    std::array<std::atomic<LearnDeposit*>, 2> fallbacks { { nullptr, nullptr } };
    std::array<std::atomic<size_t>, 2> spareRoom { { 0, 0 } }; // room of the spare last placed
    std::atomic<LearnDeposit*> retired { nullptr };

    static void freeChain (LearnDeposit* first) noexcept;
    void placeSpare (Side side, size_t entries);
    void makeMissingFallbacks();
};
