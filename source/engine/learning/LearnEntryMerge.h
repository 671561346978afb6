#pragma once

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

#include <cstdint>

// How neighbouring learn entries combine when a history has to become coarser: block
// energies average by the raw entries each stands for, frames add up their samples.
inline double mergeLearnEntries (double a, int64_t weightA, double b, int64_t weightB) noexcept
{
    return (a * (double) weightA + b * (double) weightB) / (double) (weightA + weightB);
}

inline AnalysisFrame mergeLearnEntries (const AnalysisFrame& a, int64_t, const AnalysisFrame& b, int64_t) noexcept
{
    return { a.sum + b.sum, a.count + b.count };
}

inline CustomRmsFrame mergeLearnEntries (const CustomRmsFrame& a, int64_t, const CustomRmsFrame& b, int64_t) noexcept
{
    return { a.sum + b.sum, a.count + b.count, a.generation };
}
