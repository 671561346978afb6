#pragma once

#include "engine/learning/LearnChunkPool.h"
#include "engine/learning/LearnEntryMerge.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// One learn's entries of one kind (block energies, frames or custom frames), appended on an
// audio thread one at a time. The first chunk is its own; more come from the processor's
// pool when the first fills, so appending never allocates, frees or copies. When the pool
// has nothing to give, the entries held so far merge in neighbouring pairs and from then on
// every stored entry stands for twice as many: the series keeps the whole learn, coarser.
template <typename T>
class LearnSeries
{
public:
    static constexpr size_t perChunk = LearnChunk::bytes / sizeof (T);

    LearnSeries() : first (std::make_unique<LearnChunk>()), tail (first.get()) {}

    ~LearnSeries()
    {
        auto* chunk = first->next;
        while (chunk != nullptr)
            delete std::exchange (chunk, chunk->next);
    }

    LearnSeries (const LearnSeries&) = delete;
    LearnSeries& operator= (const LearnSeries&) = delete;

    // Before the series is used.
    void drawFrom (LearnChunkPool* chunkPool) noexcept { pool = chunkPool; }

    void append (const T& entry) noexcept
    {
        if (stride == 1)
        {
            store (entry, 1);
            return;
        }
        addToPending (entry, 1);
    }

    // Audio thread: empty again; the chunks beyond the first go back to the pool.
    void clear() noexcept
    {
        if (auto* extra = std::exchange (first->next, nullptr))
        {
            if (pool != nullptr)
                pool->giveBack (extra);
            else
                while (extra != nullptr)
                    delete std::exchange (extra, extra->next);
        }
        tail = first.get();
        tailFill = 0;
        stored = 0;
        stride = 1;
        pendingWeight = 0;
    }

    // Entries, the partly merged last one included.
    size_t size() const noexcept { return stored + (pendingWeight > 0 ? 1 : 0); }
    bool empty() const noexcept { return size() == 0; }
    // How many appended entries one stored entry stands for (1 until the pool ran dry).
    int64_t entryStride() const noexcept { return stride; }

    // Calls visit (entry, weight) in order; weight is the number of appended entries merged in.
    template <typename Visit>
    void forEach (Visit&& visit) const
    {
        size_t left = stored;
        for (const auto* chunk = first.get(); chunk != nullptr && left > 0; chunk = chunk->next)
        {
            const auto n = std::min (left, perChunk);
            const auto* items = itemsOf (chunk);
            for (size_t i = 0; i < n; ++i)
                visit (items[i], stride);
            left -= n;
        }
        if (pendingWeight > 0)
            visit (pending, pendingWeight);
    }

private:
    static T* itemsOf (LearnChunk* chunk) noexcept { return std::launder (reinterpret_cast<T*> (chunk->storage)); }
    static const T* itemsOf (const LearnChunk* chunk) noexcept { return std::launder (reinterpret_cast<const T*> (chunk->storage)); }

    void addToPending (const T& entry, int64_t weight) noexcept
    {
        pending = pendingWeight == 0 ? entry : mergeLearnEntries (pending, pendingWeight, entry, weight);
        pendingWeight += weight;
        if (pendingWeight >= stride)
        {
            const auto full = pending;
            const auto fullWeight = pendingWeight;
            pendingWeight = 0;
            store (full, fullWeight);
        }
    }

    void store (const T& entry, int64_t weight) noexcept
    {
        if (tailFill == perChunk && ! advanceTail())
        {
            halveResolution();
            addToPending (entry, weight);
            return;
        }
        new (itemsOf (tail) + tailFill) T (entry);
        ++tailFill;
        ++stored;
    }

    bool advanceTail() noexcept
    {
        if (tail->next == nullptr)
        {
            auto* chunk = pool != nullptr ? pool->take() : nullptr;
            if (chunk == nullptr)
                return false;
            tail->next = chunk;
        }
        tail = tail->next;
        tailFill = 0;
        return true;
    }

    // Merges stored neighbours in place; an odd last one waits as the pending entry.
    void halveResolution() noexcept
    {
        LearnChunk* readChunk = first.get();
        LearnChunk* writeChunk = first.get();
        size_t readIndex = 0, writeIndex = 0, written = 0;

        const auto read = [&]
        {
            if (readIndex == perChunk)
            {
                readChunk = readChunk->next;
                readIndex = 0;
            }
            return itemsOf (readChunk)[readIndex++];
        };

        for (size_t i = 0; i < stored; i += 2)
        {
            const T a = read();
            if (i + 1 == stored)
            {
                pending = a;
                pendingWeight = stride;
                break;
            }
            const T merged = mergeLearnEntries (a, stride, read(), stride);
            if (writeIndex == perChunk)
            {
                writeChunk = writeChunk->next;
                writeIndex = 0;
            }
            itemsOf (writeChunk)[writeIndex++] = merged;
            ++written;
        }

        stored = written;
        tail = writeChunk;
        tailFill = writeIndex;
        stride *= 2;
    }

    std::unique_ptr<LearnChunk> first;
    LearnChunk* tail;
    size_t tailFill = 0;
    size_t stored = 0;
    int64_t stride = 1;
    T pending {};
    int64_t pendingWeight = 0;
    LearnChunkPool* pool = nullptr;
};

// Copies a series (and one more entry, such as an open frame) into a vector without growing
// it: when the room is short, neighbours merge into groups so that the copy fits. Returns the
// stride of the copy: how many appended entries one of its entries stands for.
template <typename T>
int64_t copyLearnSeries (const LearnSeries<T>& series, const T* extra, std::vector<T>& room)
{
    room.clear();
    const size_t entries = series.size() + (extra != nullptr ? 1 : 0);
    const size_t capacity = room.capacity();
    if (entries == 0 || capacity < 2)
        return series.entryStride();

    int64_t groups = 1;
    while ((entries + (size_t) groups - 1) / (size_t) groups + 1 > capacity && entries > capacity)
        groups *= 2;

    const int64_t target = series.entryStride() * groups;
    T group {};
    int64_t groupWeight = 0;
    const auto add = [&] (const T& entry, int64_t weight)
    {
        group = groupWeight == 0 ? entry : mergeLearnEntries (group, groupWeight, entry, weight);
        groupWeight += weight;
        if (groupWeight >= target)
        {
            room.push_back (group);
            groupWeight = 0;
        }
    };
    series.forEach (add);
    if (extra != nullptr)
        add (*extra, 1);
    if (groupWeight > 0)
        room.push_back (group);
    return target;
}

// Merges groups of `factor` neighbours in place (the last group may be smaller). No allocation.
template <typename T>
void coarsenLearnEntries (std::vector<T>& entries, int64_t factor)
{
    if (factor <= 1)
        return;
    size_t written = 0;
    for (size_t i = 0; i < entries.size(); i += (size_t) factor)
    {
        T group = entries[i];
        int64_t weight = 1;
        for (size_t j = i + 1; j < entries.size() && j < i + (size_t) factor; ++j, ++weight)
            group = mergeLearnEntries (group, weight, entries[j], 1);
        entries[written++] = group;
    }
    entries.resize (written);
}
