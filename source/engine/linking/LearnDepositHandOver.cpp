#include "engine/linking/LearnDepositHandOver.h"

LearnDepositHandOver::~LearnDepositHandOver()
{
    for (auto& spare : spares)
        delete spare.exchange (nullptr);
    freeChain (retired.exchange (nullptr));
}

LearnDeposit* LearnDepositHandOver::takeSpare (Side side)
{
    if (auto* spare = spares[(size_t) side].exchange (nullptr, std::memory_order_acquire))
        return spare;
    return new LearnDeposit();
}

void LearnDepositHandOver::retire (LearnDeposit* deposit) noexcept
{
    if (deposit == nullptr)
        return;

    // Only ever emptied as a whole, so pushing needs no protection against reuse.
    auto* head = retired.load (std::memory_order_relaxed);
    do
        deposit->nextRetired = head;
    while (! retired.compare_exchange_weak (head, deposit, std::memory_order_release, std::memory_order_relaxed));
}

void LearnDepositHandOver::freeRetired() noexcept
{
    freeChain (retired.exchange (nullptr, std::memory_order_acquire));
}

void LearnDepositHandOver::replenish()
{
    freeRetired();

    for (auto& spare : spares)
    {
        if (spare.load (std::memory_order_relaxed) != nullptr)
            continue;

        auto fresh = LearnDeposit::makeWithRoom();
        LearnDeposit* expected = nullptr;
        if (spare.compare_exchange_strong (expected, fresh.get(), std::memory_order_release, std::memory_order_relaxed))
            fresh.release();
    }
}

void LearnDepositHandOver::freeChain (LearnDeposit* first) noexcept
{
    while (first != nullptr)
    {
        auto* next = first->nextRetired;
        delete first;
        first = next;
    }
}
