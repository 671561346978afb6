/*
 * Moves each slot's state byte only by compare-and-exchange. The writer claims a free slot, fills
 * it, publishes its index and frees the design it replaced. The reader takes the published index,
 * claims that slot, copies it out and frees it.
 */
#include "engine/weighting/CascadeExchange.h"

namespace
{
    bool claim (std::atomic<uint8_t>& state, uint8_t from, uint8_t to) noexcept
    {
        auto expected = from;
        return state.compare_exchange_strong (expected, to, std::memory_order_acq_rel, std::memory_order_relaxed);
    }
}

bool CascadeExchange::tryWrite (const Payload& payload) noexcept
{
    int32_t index = -1;

    // The search starts at the slot after the last one written, so slots are used in turn.
    for (int32_t i = 0; i < 3 && index < 0; ++i)
    {
        const auto candidate = (nextWriteIndex + i) % 3;

        if (claim (slots[(size_t) candidate].state, slotFree, slotWriting))
            index = candidate;
    }

    if (index < 0)
        return false;

    auto& slot = slots[(size_t) index];
    slot.payload = payload;
    // The state is stored before the index is exchanged, so a reader that sees the index finds the
    // slot published.
    slot.state.store (slotPublished, std::memory_order_release);

    const auto previous = publishedIndex.exchange (index, std::memory_order_acq_rel);

    // The replaced design was never taken by the reader: free it, unless the
    // reader claimed it in the meantime.
    if (previous >= 0)
        claim (slots[(size_t) previous].state, slotPublished, slotFree);

    nextWriteIndex = (index + 1) % 3;
    return true;
}

bool CascadeExchange::tryRead (Payload& payload) noexcept
{
    const auto index = publishedIndex.exchange (-1, std::memory_order_acq_rel);

    if (index < 0)
        return false;

    auto& slot = slots[(size_t) index];

    // Fails when the slot has left the published state, for example after a newer write freed it
    // as replaced between the exchange and this claim.
    if (! claim (slot.state, slotPublished, slotReading))
        return false;

    payload = slot.payload;
    slot.state.store (slotFree, std::memory_order_release);
    return true;
}

void CascadeExchange::clear() noexcept
{
    for (auto& slot : slots)
        slot.state.store (slotFree, std::memory_order_relaxed);

    publishedIndex.store (-1, std::memory_order_release);
    nextWriteIndex = 0;
}
