#pragma once

#include "engine/meters/KBiquad.h"

#include <array>
#include <cstdint>

// A designed custom weighting: one stage per band, each a cascade of at most
// sixteen second-order sections. Fixed size, so it can be copied into a meter
// on the audio thread without allocating.

using BiquadCoefficients = KBiquadCoefficients;

struct FilterStage
{
    static constexpr int maxSections = 16;

    bool enabled = false;
    int32_t sectionCount = 0;
    std::array<BiquadCoefficients, maxSections> sections {};

    // Appends a section; a full stage ignores further ones.
    void append (const BiquadCoefficients& section) noexcept;
};

struct CustomWeightingFilter
{
    static constexpr int numStages = 6;

    double sampleRate = 48000.0;
    std::array<FilterStage, numStages> stages {};

    // Magnitude of the whole chain in dB, clamped to -240..240; 0 dB when a
    // section is numerically unusable, -240 when the chain cancels the signal.
    double responseDbAt (double frequencyHz) const noexcept;
};

// Rates outside what the design handles fall back to 48 kHz or are clamped.
double sanitizeWeightingSampleRate (double sampleRate) noexcept;

// |B(e^-jw)| / |A(e^-jw)| of one section at w = 2*pi*f/fs.
double sectionMagnitudeAt (const BiquadCoefficients& section, double omega) noexcept;

// Multiplies `product` by every section magnitude of the stage; false (and the
// product left partial) when a section's magnitude is not finite.
bool multiplyByStageMagnitude (const FilterStage& stage, double omega, double& product) noexcept;
