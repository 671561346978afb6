/*
 * Computes gated loudness from 400 ms block energies in two passes. The blocks at or above the -70
 * LUFS absolute gate give a mean, a relative gate 10 LU below that mean follows from it, and the
 * result is the mean of the blocks that pass this relative gate. The histogram functions
 * approximate the same result from 0.1 LU bins of summed energies and counts, letting each bin's
 * centre stand in for the loudness of its blocks.
 */
#include "engine/meters/LoudnessGating.h"

#include "engine/meters/LevelConversions.h"

#include <algorithm>
#include <cmath>

namespace
{
    struct ClippedRange
    {
        size_t start = 0, end = 0;
    };

    // Keeps the range inside the vector and never reversed: with size 10, [-3, 4) becomes [0, 4)
    // and [8, 5) becomes the empty [8, 8).
    ClippedRange clipRange (const std::vector<double>& energies, int start, int end)
    {
        const auto size = static_cast<long long> (energies.size());
        const auto s = std::clamp (static_cast<long long> (start), 0LL, size);
        const auto e = std::clamp (static_cast<long long> (end), s, size);
        return { static_cast<size_t> (s), static_cast<size_t> (e) };
    }
}

double absoluteGateEnergy()
{
    // Computed once, on the first call.
    static const double gate = lufsToEnergy (-70.0);
    return gate;
}

double relativeGateEnergy (double absoluteGatedMean)
{
    const double absLufs = energyToLufs (absoluteGatedMean);
    // The relative gate never drops below the absolute gate. A silent mean converts to -120 LUFS
    // and so yields the absolute gate.
    return std::max (std::pow (10.0, (absLufs - 10.0 + 0.691) / 10.0), absoluteGateEnergy());
}

GateResult computeRelativeGate (const std::vector<double>& energies, int start, int end)
{
    const auto range = clipRange (energies, start, end);
    const double absGate = absoluteGateEnergy();
    double sum = 0.0;
    size_t count = 0;

    for (size_t i = range.start; i < range.end; ++i)
    {
        if (energies[i] >= absGate)
        {
            sum += energies[i];
            ++count;
        }
    }

    if (count == 0)
        return {};

    GateResult gate;
    gate.valid = true;
    gate.absMean = sum / static_cast<double> (count);
    gate.relGate = relativeGateEnergy (gate.absMean);
    return gate;
}

float meanLufsAboveGate (const std::vector<double>& energies, int start, int end, const GateResult& gate)
{
    const auto range = clipRange (energies, start, end);
    double sum = 0.0;
    size_t count = 0;

    for (size_t i = range.start; i < range.end; ++i)
    {
        if (energies[i] >= gate.relGate)
        {
            sum += energies[i];
            ++count;
        }
    }

    // If no block reaches the relative gate, the absolute-gated mean is reported instead.
    const double mean = count > 0 ? sum / static_cast<double> (count) : gate.absMean;
    return static_cast<float> (energyToLufs (mean));
}

float integratedLufsOfRange (const std::vector<double>& energies, int start, int end)
{
    const auto gate = computeRelativeGate (energies, start, end);
    return gate.valid ? meanLufsAboveGate (energies, start, end, gate) : static_cast<float> (kNoLevelDb);
}

namespace loudnesshistogram
{
    int binForLufs (double lufs)
    {
        // The negated comparison also sends NaN to -1. Loud blocks are clamped into the top bin,
        // e.g. +10 LUFS gives position 800 and so bin 799.
        if (! (lufs >= lowestLufs))
            return -1;

        const double position = (lufs - lowestLufs) / binWidthLu;
        return position >= numBins - 1 ? numBins - 1 : static_cast<int> (position);
    }

    double binCentreLufs (int bin)
    {
        return (bin + 0.5) * binWidthLu + lowestLufs;
    }

    float gatedLufs (const std::vector<double>& sums, const std::vector<int32_t>& counts)
    {
        const size_t bins = std::min (sums.size(), counts.size());
        double totalSum = 0.0;
        long long totalCount = 0;

        for (size_t k = 0; k < bins; ++k)
        {
            totalSum += sums[k];
            totalCount += counts[k];
        }

        if (totalCount <= 0)
            return static_cast<float> (kNoLevelDb);

        const double meanEnergy = totalSum / static_cast<double> (totalCount);
        // The gate comes from the mean of every binned block. When the bins are filled through
        // binForLufs they only hold blocks of at least -70 LUFS, so this mean is the
        // absolute-gated mean.
        const double relativeGateLufs = energyToLufs (meanEnergy) - 10.0;
        double gatedSum = 0.0;
        long long gatedCount = 0;

        for (size_t k = 0; k < bins; ++k)
        {
            // A whole bin passes or fails by its centre, e.g. bin 0 counts as -69.95 LUFS.
            if (binCentreLufs (static_cast<int> (k)) >= relativeGateLufs)
            {
                gatedSum += sums[k];
                gatedCount += counts[k];
            }
        }

        // Bins above the gate may all be empty; the whole mean stands in then.
        if (gatedCount <= 0)
            return static_cast<float> (energyToLufs (meanEnergy));

        return static_cast<float> (energyToLufs (gatedSum / static_cast<double> (gatedCount)));
    }
}
