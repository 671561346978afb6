#pragma once

#include "engine/weighting/CustomWeightingFilter.h"

#include <array>
#include <atomic>
#include <cstdint>

// Lock-free hand-over of a designed weighting from one writer thread (the
// message thread) to one reader thread (the audio thread). Three slots: one
// published, one possibly being read, so the writer always finds a free one.
// A published design is read at most once; a newer write replaces an unread one.
class CascadeExchange
{
public:
    struct Payload
    {
        CustomWeightingFilter filter;
        int64_t generation = 0;
    };

    bool tryWrite (const Payload& payload) noexcept;
    bool tryRead (Payload& payload) noexcept;

    // Forgets everything; only while neither side is using the exchange.
    void clear() noexcept;

private:
    enum SlotState : uint8_t { slotFree = 0, slotWriting = 1, slotPublished = 2, slotReading = 3 };

    struct Slot
    {
        Payload payload;
        std::atomic<uint8_t> state { slotFree };
    };

    std::array<Slot, 3> slots;
    std::atomic<int32_t> publishedIndex { -1 };
    int32_t nextWriteIndex = 0; // writer thread only
};
