#pragma once

#include <array>
#include <cstdint>

// The user's six-band weighting chain for the custom weighted RMS, plus its
// factory sets and the rules that make any stored or typed record usable.

struct CustomWeightedRmsBand
{
    enum Type : int32_t
    {
        highPass = 0,
        lowShelf = 1,
        bell = 2,
        highShelf = 3,
        lowPass = 4,
        tilt = 5
    };

    bool enabled = false;
    int32_t type = bell;
    double frequencyHz = 1000.0;
    double gainDb = 0.0;
    double q = 0.7071067811865476;
    double slopeDbPerOct = 12.0;

    bool operator== (const CustomWeightedRmsBand& other) const noexcept;
    bool operator!= (const CustomWeightedRmsBand& other) const noexcept { return ! (*this == other); }
};

struct CustomWeightedRmsSettings
{
    static constexpr int32_t currentSchemaVersion = 1;
    static constexpr int numBands = 6;

    int32_t schemaVersion = currentSchemaVersion;
    std::array<CustomWeightedRmsBand, numBands> bands {};

    // Exact comparison of every field; a NaN anywhere makes records unequal.
    bool operator== (const CustomWeightedRmsSettings& other) const noexcept;
    bool operator!= (const CustomWeightedRmsSettings& other) const noexcept { return ! (*this == other); }
};

namespace CustomWeightingLimits
{
    constexpr int32_t minType = 0, maxType = 5;
    constexpr double defaultFrequencyHz = 1000.0, minFrequencyHz = 20.0, maxFrequencyHz = 20000.0;
    constexpr double defaultGainDb = 0.0, minGainDb = -24.0, maxGainDb = 24.0;
    constexpr double defaultQ = 0.7071067811865476, minQ = 0.1, maxQ = 10.0;
    constexpr double defaultSlope = 12.0, minSlope = 0.0, maxSlope = 96.0;
}

// "Standard K": the BS.1770 high-pass (band 1) and high-shelf pre-filter (band 5).
CustomWeightedRmsSettings makeStandardKCustomWeighting();

// "Flat": "Standard K" with every band switched off.
CustomWeightedRmsSettings makeFlatCustomWeighting();

// In place: schema version 1, every value finite and inside its range,
// slope on a 0.1 dB/oct grid. `enabled` is left as it is.
void sanitizeCustomWeighting (CustomWeightedRmsSettings& settings) noexcept;
