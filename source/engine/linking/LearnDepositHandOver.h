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

    LearnDepositHandOver() = default;
    ~LearnDepositHandOver();
    LearnDepositHandOver (const LearnDepositHandOver&) = delete;
    LearnDepositHandOver& operator= (const LearnDepositHandOver&) = delete;

    // Audio thread: the ready deposit of this side; a new one (allocating) only when the
    // message thread has not replenished since the last take.
    LearnDeposit* takeSpare (Side side);

    // Any thread, lock-free; null is ignored.
    void retire (LearnDeposit* deposit) noexcept;

    // Message thread: frees what was retired and makes the missing spares.
    void replenish();
    // Message thread: frees what was retired.
    void freeRetired() noexcept;

    // For tests: whether a retired deposit waits to be freed.
    bool hasRetired() const noexcept { return retired.load() != nullptr; }

private:
    std::array<std::atomic<LearnDeposit*>, 2> spares { { nullptr, nullptr } };
    std::atomic<LearnDeposit*> retired { nullptr };

    static void freeChain (LearnDeposit* first) noexcept;
};
