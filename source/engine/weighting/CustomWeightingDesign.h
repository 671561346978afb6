#pragma once

#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "engine/weighting/CustomWeightingFilter.h"

// Designs the six bands as bilinear-transformed sections at the given rate.
// Works on a sanitised copy, allocates nothing and may run on any thread.
CustomWeightingFilter designCustomWeightingFilter (const CustomWeightedRmsSettings& settings,
                                                   double sampleRate) noexcept;
