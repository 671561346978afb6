#pragma once

#include <cstdint>

// One 100 ms frame of K-weighted energy: the channel-summed squares of the
// filtered samples and how many samples they cover.
struct AnalysisFrame
{
    double sum = 0.0;
    int32_t count = 0;
};
