#pragma once

#include <array>
#include <cstdint>

struct SectionEvent
{
    int32_t sampleOffset = 0;
    int32_t section = 0;
};

struct OffsetEvent
{
    int32_t sampleOffset = 0;
    int32_t section = 0;
    float offsetDb = 0.0f;
};

// One block's automation points in a fixed array, so adding a point never allocates.
// A point at the same sample as the last one replaces it; past capacity the last
// entry is overwritten, so the newest point always survives.
template <typename Event, int Capacity = 64>
class AutomationQueue
{
public:
    void clear() noexcept { numEvents = 0; }

    void add (const Event& event) noexcept
    {
        if (numEvents > 0 && events[(size_t) numEvents - 1].sampleOffset == event.sampleOffset)
            events[(size_t) numEvents - 1] = event;
        else if (numEvents == Capacity)
            events[(size_t) Capacity - 1] = event;
        else
            events[(size_t) numEvents++] = event;
    }

    int size() const noexcept { return numEvents; }
    const Event& operator[] (int index) const noexcept { return events[(size_t) index]; }
    const Event* begin() const noexcept { return events.data(); }
    const Event* end() const noexcept { return events.data() + numEvents; }

    static constexpr int capacity = Capacity;

private:
    std::array<Event, Capacity> events {};
    int numEvents = 0;
};
