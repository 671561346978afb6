#include "ui/PolylineDecimation.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Half a component unit: one pixel at the largest zoom.
    float columnOf (const juce::Point<float>& p) { return std::floor (p.x * 2.0f); }

    void keepColumn (const std::vector<juce::Point<float>>& points, size_t first, size_t end,
                     std::vector<juce::Point<float>>& out)
    {
        if (end - first <= 4)
        {
            out.insert (out.end(), points.begin() + (std::ptrdiff_t) first, points.begin() + (std::ptrdiff_t) end);
            return;
        }

        const auto byY = [] (const juce::Point<float>& a, const juce::Point<float>& b) { return a.y < b.y; };
        const auto begin = points.begin() + (std::ptrdiff_t) first, stop = points.begin() + (std::ptrdiff_t) end;
        size_t kept[] = { first, (size_t) (std::min_element (begin, stop, byY) - points.begin()),
                          (size_t) (std::max_element (begin, stop, byY) - points.begin()), end - 1 };
        std::sort (std::begin (kept), std::end (kept));

        for (size_t i = 0; i < 4; ++i)
            if (i == 0 || kept[i] != kept[i - 1])
                out.push_back (points[kept[i]]);
    }
}

std::vector<juce::Point<float>> decimatePerPixelColumn (const std::vector<juce::Point<float>>& points)
{
    std::vector<juce::Point<float>> out;
    out.reserve (std::min (points.size(), (size_t) 8192));

    size_t columnStart = 0;
    for (size_t i = 1; i <= points.size(); ++i)
    {
        if (i < points.size() && columnOf (points[i]) == columnOf (points[columnStart]))
            continue;
        keepColumn (points, columnStart, i, out);
        columnStart = i;
    }
    return out;
}
