#pragma once

#include <cmath>
#include <limits>

// Shared level conversions: every meter reports loudness through these, so
// "no value" (-120) and the silence threshold mean the same thing everywhere.

inline constexpr double kNoLevelDb = -120.0;
inline constexpr double kSilentEnergy = 1.0e-12;

inline double energyToLufs (double meanEnergy)
{
    return meanEnergy <= kSilentEnergy ? kNoLevelDb : 10.0 * std::log10 (meanEnergy) - 0.691;
}

inline double energyToDb (double meanEnergy)
{
    return meanEnergy <= kSilentEnergy ? kNoLevelDb : 10.0 * std::log10 (meanEnergy);
}

inline double lufsToEnergy (double lufs)
{
    return std::pow (10.0, (lufs + 0.691) / 10.0);
}

// Nearest integer, halves away from zero. NaN gives 0 and the result is
// clamped to the int range, so a bad rate or duration can't overflow.
inline int roundHalfAwayFromZero (double x)
{
    if (! (x == x))
        return 0;

    const double r = std::round (x);

    if (r >= static_cast<double> (std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();

    if (r <= static_cast<double> (std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();

    return static_cast<int> (r);
}
