/*
 * Reduces a frame-ordered sample list to the lowest and highest samples of each pixel column by
 * walking runs of consecutive samples that share a column.
 */
#include "ui/PolylineDecimation.h"

#include <cmath>

namespace
{
    void keepColumn (const std::vector<LevelSample>& samples, size_t first, size_t end, std::vector<LevelSample>& out)
    {
        if (end - first <= 2)
        {
            out.insert (out.end(), samples.begin() + (std::ptrdiff_t) first, samples.begin() + (std::ptrdiff_t) end);
            return;
        }

        // Ties keep the earliest index, because only strict comparisons move lowest or highest.
        size_t lowest = first, highest = first;
        for (size_t i = first + 1; i < end; ++i)
        {
            if (samples[i].level < samples[lowest].level)
                lowest = i;
            if (samples[i].level > samples[highest].level)
                highest = i;
        }

        // Pushing the smaller index first keeps the two kept samples in frame order; a flat column
        // yields a single sample.
        out.push_back (samples[std::min (lowest, highest)]);
        if (lowest != highest)
            out.push_back (samples[std::max (lowest, highest)]);
    }
}

std::vector<LevelSample> keepColumnExtremes (const std::vector<LevelSample>& samples, double firstColumn,
                                             double columnsPerFrame)
{
    const auto columnOf = [&] (const LevelSample& s) { return std::floor (firstColumn + (double) s.frame * columnsPerFrame); };

    std::vector<LevelSample> out;
    out.reserve (samples.size());

    size_t columnStart = 0;
    // The loop runs up to size() inclusive so that the final run is flushed; an empty input never
    // enters the loop and yields an empty output.
    for (size_t i = 1; i <= samples.size(); ++i)
    {
        if (i < samples.size() && columnOf (samples[i]) == columnOf (samples[columnStart]))
            continue;
        keepColumn (samples, columnStart, i, out);
        columnStart = i;
    }
    return out;
}
