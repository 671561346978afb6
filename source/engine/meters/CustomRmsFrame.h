#pragma once

#include <cstdint>

// One 100 ms frame of custom-weighted energy, tagged with the weighting
// generation that produced it: frames of another generation must not be
// mixed into a measurement.
struct CustomRmsFrame
{
    double sum = 0.0;
    int32_t count = 0;
    uint64_t generation = 0;
};
