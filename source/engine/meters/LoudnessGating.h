#pragma once

#include <cstdint>
#include <vector>

// Two-stage loudness gating over 400 ms block energies, and the 0.1 LU
// histogram that approximates it cheaply.

struct GateResult
{
    bool valid = false;
    double absMean = 0.0;   // mean energy of the blocks above the absolute gate
    double relGate = 0.0;   // energy a block needs to count for the result
};

// Energy of the -70 LUFS absolute gate.
double absoluteGateEnergy();

// Energy a block needs to count, 10 LU below the mean of the blocks above the absolute gate.
double relativeGateEnergy (double absoluteGatedMean);

// [start, end) is clipped to the vector; an empty range gives an invalid gate.
GateResult computeRelativeGate (const std::vector<double>& energies, int start, int end);

float meanLufsAboveGate (const std::vector<double>& energies, int start, int end, const GateResult& gate);

// Gated loudness of [start, end), or -120 when no block passes the absolute gate.
float integratedLufsOfRange (const std::vector<double>& energies, int start, int end);

namespace loudnesshistogram
{
    inline constexpr int numBins = 800;
    inline constexpr double lowestLufs = -70.0;
    inline constexpr double binWidthLu = 0.1;

    // Bin of a block's loudness, or -1 below -70 LUFS. Loud blocks share the top bin.
    int binForLufs (double lufs);

    double binCentreLufs (int bin);

    // Gated loudness of the blocks the bins hold, -120 when they hold none.
    float gatedLufs (const std::vector<double>& sums, const std::vector<int32_t>& counts);
}
