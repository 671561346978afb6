#pragma once

#include <cmath>

// Normalised second-order section coefficients (a0 = 1).
struct KBiquadCoefficients
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
};

// One second-order section in transposed direct form II. A new section passes
// its input through unchanged.
struct KBiquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double z1 = 0.0, z2 = 0.0;

    void setCoefficients (const KBiquadCoefficients& c) noexcept
    {
        b0 = c.b0; b1 = c.b1; b2 = c.b2; a1 = c.a1; a2 = c.a2;
    }

    void clearState() noexcept { z1 = 0.0; z2 = 0.0; }

    double process (double x) noexcept
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Analogue prototypes of the two K-weighting stages. Custom weightings build
// their "Standard K" bands from the same numbers, so both agree exactly.
namespace kweighting
{
    inline constexpr double kPi = 3.14159265358979323846;

    inline constexpr double shelfFrequencyHz = 1681.974450955533;
    inline constexpr double shelfGainDb = 3.999843853973347;
    inline constexpr double shelfQ = 0.7071752369554196;
    inline constexpr double shelfVbExponent = 0.4996667741545416;

    inline constexpr double highPassFrequencyHz = 38.13547087602444;
    inline constexpr double highPassQ = 0.5003270373238773;
}

// Bilinear high shelf in the K-weighting form: Vb = Vh^vbExponent.
inline KBiquadCoefficients makeKShelfCoefficients (double sampleRate, double frequencyHz,
                                                   double gainDb, double q, double vbExponent)
{
    const double k = std::tan (kweighting::kPi * frequencyHz / sampleRate);
    const double vh = std::pow (10.0, gainDb / 20.0);
    const double vb = std::pow (vh, vbExponent);
    const double a0 = 1.0 + k / q + k * k;

    KBiquadCoefficients c;
    c.b0 = (vh + vb * k / q + k * k) / a0;
    c.b1 = 2.0 * (k * k - vh) / a0;
    c.b2 = (vh - vb * k / q + k * k) / a0;
    c.a1 = 2.0 * (k * k - 1.0) / a0;
    c.a2 = (1.0 - k / q + k * k) / a0;
    return c;
}

// Bilinear second-order high-pass with the numerator divided by a0 as well.
inline KBiquadCoefficients makeKHighPassCoefficients (double sampleRate, double frequencyHz, double q)
{
    const double k = std::tan (kweighting::kPi * frequencyHz / sampleRate);
    const double a0 = 1.0 + k / q + k * k;

    KBiquadCoefficients c;
    c.b0 = 1.0 / a0;
    c.b1 = -2.0 / a0;
    c.b2 = 1.0 / a0;
    c.a1 = 2.0 * (k * k - 1.0) / a0;
    c.a2 = (1.0 - k / q + k * k) / a0;
    return c;
}

inline KBiquadCoefficients makeKWeightingStage1 (double sampleRate)
{
    return makeKShelfCoefficients (sampleRate, kweighting::shelfFrequencyHz, kweighting::shelfGainDb,
                                   kweighting::shelfQ, kweighting::shelfVbExponent);
}

inline KBiquadCoefficients makeKWeightingStage2 (double sampleRate)
{
    return makeKHighPassCoefficients (sampleRate, kweighting::highPassFrequencyHz, kweighting::highPassQ);
}
