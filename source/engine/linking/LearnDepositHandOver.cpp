/*
 * Keeps deposits ready for the audio threads and frees used ones later on the message thread.
 * Every slot is an atomic pointer emptied by exchange, so each deposit has one owner at a time.
 * Retired deposits form a lock-free stack that replenish or freeRetired takes whole and deletes.
 */
#include "engine/linking/LearnDepositHandOver.h"

#include <algorithm>

LearnDepositHandOver::LearnDepositHandOver()
{
    makeMissingFallbacks();
}

LearnDepositHandOver::~LearnDepositHandOver()
{
    // Spares, fallbacks and the retired chain are all deleted here; empty slots delete nothing.
    for (auto* slots : { &spares, &fallbacks })
        for (auto& spare : *slots)
            delete spare.exchange (nullptr);
    freeChain (retired.exchange (nullptr));
}

LearnDeposit* LearnDepositHandOver::takeSpare (Side side, bool mayAllocate)
{
    // The roomy spare comes first; the small fallback only covers a learn that ends before the
    // message thread has replenished.
    if (auto* spare = spares[(size_t) side].exchange (nullptr, std::memory_order_acquire))
        return spare;
    if (auto* fallback = fallbacks[(size_t) side].exchange (nullptr, std::memory_order_acquire))
        return fallback;
    return mayAllocate ? LearnDeposit::makeWithRoom().release() : nullptr;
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
    makeMissingFallbacks();

    for (auto side : { vocalSide, instSide })
        if (spares[(size_t) side].load (std::memory_order_relaxed) == nullptr)
            placeSpare (side, LearnDeposit::reservedBlocks);
}

void LearnDepositHandOver::ensureRoom (Side side, size_t entries)
{
    const bool missing = spares[(size_t) side].load (std::memory_order_relaxed) == nullptr;
    // A spare that is absent or smaller than asked is replaced with half again the asked room,
    // never less than the standard: 8000 entries give 12000, 1000 give 6000.
    if (missing || spareRoom[(size_t) side].load (std::memory_order_relaxed) < entries)
        placeSpare (side, std::max (entries + entries / 2, LearnDeposit::reservedBlocks));
}

// Only the message thread places spares, so the one it takes out here is its own to free.
void LearnDepositHandOver::placeSpare (Side side, size_t entries)
{
    auto fresh = LearnDeposit::makeWithRoom (entries);
    // The room is recorded before the spare is published, so ensureRoom compares against the spare
    // now in place.
    spareRoom[(size_t) side].store (entries, std::memory_order_relaxed);
    delete spares[(size_t) side].exchange (fresh.release(), std::memory_order_acq_rel);
}

void LearnDepositHandOver::makeMissingFallbacks()
{
    for (auto& fallback : fallbacks)
    {
        if (fallback.load (std::memory_order_relaxed) != nullptr)
            continue;
        auto fresh = LearnDeposit::makeWithRoom (fallbackEntries);
        LearnDeposit* expected = nullptr;
        // If the slot is no longer empty, fresh is still owned by the unique_ptr and deleted on
        // leaving the scope.
        if (fallback.compare_exchange_strong (expected, fresh.get(), std::memory_order_release, std::memory_order_relaxed))
            fresh.release();
    }
}

void LearnDepositHandOver::freeChain (LearnDeposit* first) noexcept
{
    while (first != nullptr)
    {
        // The link is read before the deposit holding it is deleted.
        auto* next = first->nextRetired;
        delete first;
        first = next;
    }
}
