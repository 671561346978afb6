#pragma once

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

#include <cstdint>

// How neighbouring learn entries combine when a history has to become coarser. A group of
// 400 ms block energies keeps its first block: the blocks kept are still true 400 ms blocks,
// so gating over them sees the same spread of levels (an average of neighbours would flatten
// it and shift the gated result). Frames add up their samples, which loses nothing a window
// over them needs.
inline double mergeLearnEntries (double first, int64_t, double, int64_t) noexcept
{
    return first;
}

inline AnalysisFrame mergeLearnEntries (const AnalysisFrame& a, int64_t, const AnalysisFrame& b, int64_t) noexcept
{
    return { a.sum + b.sum, a.count + b.count };
}

inline CustomRmsFrame mergeLearnEntries (const CustomRmsFrame& a, int64_t, const CustomRmsFrame& b, int64_t) noexcept
{
    return { a.sum + b.sum, a.count + b.count, a.generation };
}
