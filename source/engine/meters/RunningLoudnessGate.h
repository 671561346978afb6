#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Gated integrated loudness of an endless stream of 400 ms block energies, in constant
// memory and at a cost per block that does not grow with the stream. For the first ten
// minutes the blocks are kept and gated exactly, as a learn's block list is. All along, the
// blocks above the absolute gate are also summed as they come and sorted into 0.02 LU bins
// that keep their energy sum, count and extremes; past ten minutes the reading comes from
// those. A bin that lies wholly on one side of the relative gate counts exactly; a bin the
// gate falls into counts in proportion to where the gate lies between its extremes.
class RunningLoudnessGate
{
public:
    static constexpr int numBins = 4000;          // -70 .. +10 LUFS; louder blocks share the top bin
    static constexpr double binWidthLu = 0.02;
    static constexpr size_t exactBlocks = 6000;   // ten minutes of blocks every 100 ms

    // Sizes the bins (not on the audio thread). Until then add() ignores blocks.
    void allocate();
    bool isAllocated() const noexcept { return ! binSums.empty(); }

    void clear() noexcept;
    void add (double blockEnergy) noexcept;

    // -120 when no block passed the absolute gate.
    float integratedLufs() const noexcept;

private:
    struct Totals
    {
        double sum = 0.0;
        double count = 0.0;
    };

    static int binOf (double energy) noexcept;
    Totals totalsAboveBin (int bin) const noexcept;
    float binnedLufs() const noexcept;

    std::vector<double> firstBlocks; // every block while fewer than exactBlocks came
    bool exact = true;

    double absSum = 0.0;
    int64_t absCount = 0;

    std::vector<double> binSums, binMins, binMaxs;
    std::vector<int64_t> binCounts;
    // Prefix trees indexed from the loudest bin down, so one walk gives "every bin above".
    std::vector<double> treeSums;
    std::vector<int64_t> treeCounts;
};
