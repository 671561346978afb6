/*
 * Evaluates designed weighting chains: each section's magnitude comes from its coefficients on the
 * unit circle, stages multiply their sections, and responseDbAt multiplies the enabled stages and
 * converts the product to dB. The same sample-rate sanitising used in design is reapplied here, so
 * an out-of-range rate stored in the filter still gives a defined answer.
 */
#include "engine/weighting/CustomWeightingFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>

void FilterStage::append (const BiquadCoefficients& section) noexcept
{
    // Past maxSections the section is dropped and sectionCount stays at 16.
    if (sectionCount < maxSections)
        sections[(size_t) sectionCount++] = section;
}

double sanitizeWeightingSampleRate (double sampleRate) noexcept
{
    // 4000 becomes 8000, 1e6 becomes 768000, and NaN becomes 48000.
    return std::isfinite (sampleRate) ? std::clamp (sampleRate, 8000.0, 768000.0) : 48000.0;
}

double sectionMagnitudeAt (const BiquadCoefficients& s, double omega) noexcept
{
    // z is e^(-jω), and the denominator's leading coefficient is taken as 1.
    const auto z = std::polar (1.0, -omega);
    const auto numerator = s.b0 + s.b1 * z + s.b2 * z * z;
    const auto denominator = 1.0 + s.a1 * z + s.a2 * z * z;
    return std::abs (numerator / denominator);
}

bool multiplyByStageMagnitude (const FilterStage& stage, double omega, double& product) noexcept
{
    for (int i = 0; i < stage.sectionCount; ++i)
    {
        const auto m = sectionMagnitudeAt (stage.sections[(size_t) i], omega);

        if (! std::isfinite (m))
            return false;

        product *= m;
    }

    return true;
}

double CustomWeightingFilter::responseDbAt (double frequencyHz) const noexcept
{
    constexpr double floorDb = -240.0, ceilingDb = 240.0;
    const auto fs = sanitizeWeightingSampleRate (sampleRate);
    // A non-finite frequency is read as 1000 Hz; the upper bound stays just below Nyquist.
    const auto f = std::clamp (std::isfinite (frequencyHz) ? frequencyHz : 1000.0, 0.0, 0.499999 * fs);
    const auto omega = 2.0 * kweighting::kPi * f / fs;

    double product = 1.0;

    for (const auto& stage : stages)
    {
        if (! stage.enabled)
            continue;

        if (! multiplyByStageMagnitude (stage, omega, product))
            return 0.0;
    }

    // A zero or non-finite product would have no usable logarithm.
    if (! std::isfinite (product) || product <= 0.0)
        return floorDb;

    return std::clamp (20.0 * std::log10 (product), floorDb, ceilingDb);
}
