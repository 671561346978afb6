/*
 * Works out gated integrated loudness block by block in fixed memory. allocate sizes the bins and
 * two Fenwick trees, which are keyed loudest bin first. add puts each block into the exact list
 * and, if the block passes the absolute gate, into the running sums, its bin and both trees.
 * integratedLufs reads either the exact list or the bins.
 */
#include "engine/meters/RunningLoudnessGate.h"

#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"

#include <algorithm>
#include <cmath>
#include <limits>

void RunningLoudnessGate::allocate()
{
    binSums.assign (numBins, 0.0);
    binMins.assign (numBins, 0.0);
    binMaxs.assign (numBins, 0.0);
    binCounts.assign (numBins, 0);
    treeSums.assign (numBins + 1, 0.0);
    treeCounts.assign (numBins + 1, 0);
    firstBlocks.reserve (exactBlocks);
    clear();
}

void RunningLoudnessGate::clear() noexcept
{
    // If no block passed the absolute gate since the last clear, no bin or tree slot has changed,
    // so the fills can be skipped. Mins and maxes are never refilled, because add overwrites them
    // whenever a bin's count is zero.
    const bool binsTouched = absCount > 0;
    absSum = 0.0;
    absCount = 0;
    firstBlocks.clear();
    exact = true;
    if (! binsTouched)
        return;

    std::fill (binSums.begin(), binSums.end(), 0.0);
    std::fill (binCounts.begin(), binCounts.end(), 0);
    std::fill (treeSums.begin(), treeSums.end(), 0.0);
    std::fill (treeCounts.begin(), treeCounts.end(), 0);
}

int RunningLoudnessGate::binOf (double energy) noexcept
{
    // Example: a block at -23 LUFS gives (-23 + 70) / 0.02 = 2350. Anything quieter than -70 lands
    // in bin 0, and anything at or above +10 lands in bin 3999.
    const double position = (energyToLufs (energy) + 70.0) / binWidthLu;
    return std::clamp (static_cast<int> (position), 0, numBins - 1);
}

void RunningLoudnessGate::add (double blockEnergy) noexcept
{
    if (! isAllocated())
        return;

    // Once 6000 blocks are held, exact stays false until clear, so the 6001st block switches the
    // reading to the bins.
    exact = exact && firstBlocks.size() < exactBlocks;
    if (exact)
        firstBlocks.push_back (blockEnergy);

    if (! std::isfinite (blockEnergy) || blockEnergy < absoluteGateEnergy())
        return;

    absSum += blockEnergy;
    ++absCount;

    const int bin = binOf (blockEnergy);
    const auto b = static_cast<size_t> (bin);

    if (binCounts[b] == 0)
        binMins[b] = binMaxs[b] = blockEnergy;
    else
    {
        binMins[b] = std::min (binMins[b], blockEnergy);
        binMaxs[b] = std::max (binMaxs[b], blockEnergy);
    }

    binSums[b] += blockEnergy;
    binCounts[b] += 1;

    // Tree index numBins - bin puts bin 3999 at index 1 and bin 0 at index 4000.
    for (int i = numBins - bin; i <= numBins; i += i & -i)
    {
        treeSums[static_cast<size_t> (i)] += blockEnergy;
        treeCounts[static_cast<size_t> (i)] += 1;
    }
}

RunningLoudnessGate::Totals RunningLoudnessGate::totalsAboveBin (int bin) const noexcept
{
    Totals totals;

    // The prefix up to numBins - 1 - bin covers only bins bin+1 to 3999. For bin 3999 the walk
    // starts at 0 and returns nothing.
    for (int i = numBins - 1 - bin; i > 0; i -= i & -i)
    {
        totals.sum += treeSums[static_cast<size_t> (i)];
        totals.count += static_cast<double> (treeCounts[static_cast<size_t> (i)]);
    }

    return totals;
}

float RunningLoudnessGate::integratedLufs() const noexcept
{
    if (exact)
        return integratedLufsOfRange (firstBlocks, 0, static_cast<int> (firstBlocks.size()));

    return binnedLufs();
}

float RunningLoudnessGate::binnedLufs() const noexcept
{
    if (absCount == 0)
        return static_cast<float> (kNoLevelDb);

    const double absMean = absSum / static_cast<double> (absCount);
    const double gate = relativeGateEnergy (absMean);
    const int gateBin = binOf (gate);
    auto above = totalsAboveBin (gateBin);

    // The share of the gate's own bin above the gate, as if its blocks were spread evenly
    // between its extremes: exact when the gate lies outside them.
    const auto g = static_cast<size_t> (gateBin);
    if (binCounts[g] > 0 && binMaxs[g] >= gate)
    {
        const double spread = binMaxs[g] - binMins[g];
        // Example: bin extremes of 1.0 and 1.2 in energy, with the gate at 1.05, give a share of
        // 0.75.
        const double share = binMins[g] >= gate || spread <= 0.0 ? 1.0 : (binMaxs[g] - gate) / spread;
        above.sum += share * binSums[g];
        above.count += share * static_cast<double> (binCounts[g]);
    }

    // With nothing above the relative gate, the absolute-gated mean is the reading.
    const double mean = above.count > 0.0 ? above.sum / above.count : absMean;
    return static_cast<float> (energyToLufs (mean));
}
