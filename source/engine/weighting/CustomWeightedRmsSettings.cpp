/*
 * Compares weighting records field by field, builds the two factory sets, and forces any record
 * into range. The flat set reuses the Standard K bands with each band switched off, so switching a
 * band on again restores its Standard K values. Sanitizing replaces non-finite values with the
 * defaults before clamping.
 */
#include "engine/weighting/CustomWeightedRmsSettings.h"

#include <algorithm>
#include <cmath>

bool CustomWeightedRmsBand::operator== (const CustomWeightedRmsBand& other) const noexcept
{
    return enabled == other.enabled
        && type == other.type
        && frequencyHz == other.frequencyHz
        && gainDb == other.gainDb
        && q == other.q
        && slopeDbPerOct == other.slopeDbPerOct;
}

bool CustomWeightedRmsSettings::operator== (const CustomWeightedRmsSettings& other) const noexcept
{
    // Covers the schema version and all six bands, compared in order through std::array's
    // equality.
    return schemaVersion == other.schemaVersion && bands == other.bands;
}

namespace
{
    CustomWeightedRmsBand makeBand (bool enabled, int32_t type, double frequencyHz,
                                    double gainDb, double q, double slopeDbPerOct)
    {
        CustomWeightedRmsBand band;
        band.enabled = enabled;
        band.type = type;
        band.frequencyHz = frequencyHz;
        band.gainDb = gainDb;
        band.q = q;
        band.slopeDbPerOct = slopeDbPerOct;
        return band;
    }

    double finiteOr (double value, double fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }
}

CustomWeightedRmsSettings makeStandardKCustomWeighting()
{
    using B = CustomWeightedRmsBand;
    constexpr double butterworthQ = 0.7071067811865476;

    CustomWeightedRmsSettings s;
    s.schemaVersion = CustomWeightedRmsSettings::currentSchemaVersion;
    // Band order is high-pass, low-shelf, tilt, bell, high-shelf, low-pass. The four disabled
    // bands carry a gain of 0 dB.
    s.bands = { makeBand (true,  B::highPass,  38.13547087602444,  0.0,               0.5003270373238773, 12.0),
                makeBand (false, B::lowShelf,  120.0,              0.0,               butterworthQ,       12.0),
                makeBand (false, B::tilt,      500.0,              0.0,               butterworthQ,       12.0),
                makeBand (false, B::bell,      1000.0,             0.0,               1.0,                12.0),
                makeBand (true,  B::highShelf, 1681.974450955533,  3.999843853973347, 0.7071752369554196, 12.0),
                makeBand (false, B::lowPass,   18000.0,            0.0,               butterworthQ,       12.0) };
    return s;
}

CustomWeightedRmsSettings makeFlatCustomWeighting()
{
    auto s = makeStandardKCustomWeighting();
    for (auto& band : s.bands)
        band.enabled = false;
    return s;
}

void sanitizeCustomWeighting (CustomWeightedRmsSettings& settings) noexcept
{
    namespace L = CustomWeightingLimits;
    // The version is overwritten with the current one, whatever the record held.
    settings.schemaVersion = CustomWeightedRmsSettings::currentSchemaVersion;

    for (auto& band : settings.bands)
    {
        // Out-of-range types are clamped, so 9 becomes 5 (tilt) and -2 becomes 0 (high-pass).
        band.type = std::clamp (band.type, L::minType, L::maxType);
        // NaN or infinite frequencies become 1000 Hz before clamping. A finite 5 Hz becomes 20 Hz.
        band.frequencyHz = std::clamp (finiteOr (band.frequencyHz, L::defaultFrequencyHz), L::minFrequencyHz, L::maxFrequencyHz);
        band.gainDb = std::clamp (finiteOr (band.gainDb, L::defaultGainDb), L::minGainDb, L::maxGainDb);
        band.q = std::clamp (finiteOr (band.q, L::defaultQ), L::minQ, L::maxQ);

        // Clamped before rounding so that huge values cannot overflow the 0.1 grid.
        const auto slope = std::clamp (finiteOr (band.slopeDbPerOct, L::defaultSlope), L::minSlope, L::maxSlope);
        // For example, 12.34 becomes 123.4, rounds to 123, and is stored as 12.3. A slope of 200
        // is first clamped to 96.
        band.slopeDbPerOct = std::round (slope * 10.0) / 10.0;
    }
}
