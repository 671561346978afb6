// Curves with more than two frames per pixel column: drawn as filled bands from each column's
// lowest to its highest level. Stroking such a curve frame by frame draws the same pixels, at a
// cost that grows with the learn's length.
#include "ui/LearnHistoryChart.h"

#include <cmath>

namespace
{
    const juce::Colour insideColour { 0xff78ffd6 };
    const juce::Colour outsideColour { 0xff3e846f };
    const juce::Colour gatedColour { juce::Colour (0xff9ca5b8).withAlpha (0.45f) };

    // The filter arrives as the integer value of ColumnFilter: 0 keeps every column, 1 keeps only
    // columns that are not wholly gated, and 2 keeps only wholly gated ones.
    bool wanted (bool gated, int filter)
    {
        return filter == 0 || (filter == 1 && ! gated) || (filter == 2 && gated);
    }
}

// Both sides are in physical pixels. For example, a plot 400 units wide at scale 2 has 800
// columns, so a curve of more than 1600 frames is drawn as bands.
bool LearnHistoryChart::isDense (const LevelCurveSummary& summary, float pixelsPerUnit) const
{
    return (float) summary.frameCount() > 2.0f * geometry().plotWidth * pixelsPerUnit;
}

std::vector<LearnHistoryChart::LevelColumn> LearnHistoryChart::columnsOf (const LevelCurveSummary& summary,
                                                                          float pixelsPerUnit) const
{
    const auto geo = geometry();
    // The divisor is at least 1, so an empty or one-frame summary cannot divide by zero. The first
    // frame maps to the plot's left edge and the last frame to its right edge, in physical pixels.
    const double last = (double) juce::jmax<size_t> (summary.frameCount(), 2) - 1.0;
    const double firstColumn = (double) geo.plotX * pixelsPerUnit, perFrame = (double) geo.plotWidth * pixelsPerUnit / last;

    std::vector<LevelColumn> columns;
    for (const auto& s : summary.samples())
    {
        // Only consecutive samples that fall in the same pixel column are merged into one entry.
        const int column = (int) std::floor (firstColumn + (double) s.frame * perFrame);
        if (columns.empty() || columns.back().column != column)
            columns.push_back ({ column, s.level, s.level, s.level, s.level, s.gated });
        auto& c = columns.back();
        c.lowest = juce::jmin (c.lowest, s.level);
        c.highest = juce::jmax (c.highest, s.level);
        c.last = s.level;
        // A single ungated sample is enough to make the whole column ungated.
        c.gated = c.gated && s.gated;
    }

    // Neighbours share the line that joins them: each reaches to its middle.
    for (size_t i = 1; i < columns.size(); ++i)
    {
        auto& a = columns[i - 1];
        auto& b = columns[i];
        // Columns with empty pixel columns between them are not joined.
        if (b.column != a.column + 1)
            continue;
        // Example: a.last is -20 and b.first is -10, so middle is -15. Both ranges grow to reach
        // -15, so the two bands touch with no vertical gap, as a line drawn between the two frames
        // would.
        const float middle = 0.5f * (a.last + b.first);
        a.lowest = juce::jmin (a.lowest, middle);
        a.highest = juce::jmax (a.highest, middle);
        b.lowest = juce::jmin (b.lowest, middle);
        b.highest = juce::jmax (b.highest, middle);
    }
    return columns;
}

void LearnHistoryChart::fillColumns (juce::Graphics& g, const std::vector<LevelColumn>& columns, const ColumnSpan& span,
                                     float pixelsPerUnit) const
{
    // One rectangle a column, cut at the trim edges: a polygon through thousands of columns
    // costs the renderer far more than the same pixels as rectangles.
    const auto geo = geometry();
    // The trim edges are in component units, while the columns are in physical pixels. x0 and x1
    // below divide by pixelsPerUnit to bring each column back to units.
    const float xs = trimStartX(), xe = trimEndX();
    const auto keep = [&] (const LevelColumn& c) { return wanted (c.gated, (int) span.filter); };

    // Built once: a gradient made per column costs an allocation and a colour table each.
    const auto fillFor = [&] (juce::Colour colour, float topAlpha, float bottomAlpha)
    {
        if (! span.gradient)
            return juce::FillType (colour);
        return juce::FillType (juce::ColourGradient (colour.withAlpha (topAlpha), 0.0f, geo.plotTop,
                                                     colour.withAlpha (bottomAlpha), 0.0f, geo.plotBottom(), false));
    };
    const auto insideFill = fillFor (span.inside, span.topAlpha, span.bottomAlpha);
    const auto outsideFill = fillFor (span.outside, span.outsideTopAlpha, span.outsideBottomAlpha);

    for (const auto& c : columns)
    {
        if (! keep (c))
            continue;
        // With toBottom, the rectangle runs from the column's highest level down to the plot
        // bottom. Otherwise it spans highest to lowest, moved by offsetDb and widened by
        // halfThickness on both sides.
        const float top = span.toBottom ? valueToY (c.highest) : valueToY (c.highest + span.offsetDb) - span.halfThickness;
        const float bottom = span.toBottom ? geo.plotBottom() : valueToY (c.lowest + span.offsetDb) + span.halfThickness;
        const float x0 = (float) c.column / pixelsPerUnit, x1 = (float) (c.column + 1) / pixelsPerUnit;

        const auto piece = [&] (float from, float to, bool within)
        {
            from = juce::jmax (from, x0);
            to = juce::jmin (to, x1);
            if (to <= from)
                return;
            g.setFillType (within ? insideFill : outsideFill);
            g.fillRect (juce::Rectangle<float> (from, top, to - from, bottom - top));
        };
        // Each piece is clamped to the column, so a column that straddles a trim edge is split.
        // Example: x0 = 100, x1 = 100.5, trim start at 100.2 and trim end past the column give an
        // outside piece from 100 to 100.2 and an inside piece from 100.2 to 100.5.
        piece (x0 - 1.0f, xs, false);
        piece (xs, xe, true);
        piece (xe, x1 + 1.0f, false);
    }
}

void LearnHistoryChart::fillTwice (juce::Graphics& g, const juce::Path& shape, juce::Colour inside, juce::Colour outside) const
{
    // The shape is filled once under the trim-range clip in `inside` and once under the clip left
    // and right of it in `outside`.
    if (shape.isEmpty())
        return;
    const auto within = [&] (const juce::Path& clip, juce::Colour colour)
    {
        // An empty clip is skipped and draws nothing. This happens, for example, to the excluded
        // clip when the trim covers the whole plot.
        if (clip.isEmpty())
            return;
        // Restoring the state after each pass keeps the second clip from being intersected with
        // the first.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (clip);
        g.setColour (colour);
        g.fillPath (shape);
    };
    within (trimClip(), inside);
    within (excludedClip(), outside);
}

void LearnHistoryChart::paintOwnEnvelope (juce::Graphics& g, const std::vector<LevelColumn>& columns, float pixelsPerUnit) const
{
    // There are three passes, each over the one before: the shaded area, then the ungated line
    // band, then the gated band. The two filters are exclusive, so each column's line band is
    // painted once.
    ColumnSpan area { ColumnFilter::any, insideColour, outsideColour };
    area.toBottom = true;
    area.gradient = true;
    area.topAlpha = 0.2f;
    area.bottomAlpha = 0.02f;
    area.outsideTopAlpha = 0.18f;
    area.outsideBottomAlpha = 0.01f;
    fillColumns (g, columns, area, pixelsPerUnit);

    // The unnamed fields are offsetDb 0 and halfThickness 0.9 units.
    fillColumns (g, columns, { ColumnFilter::ungated, insideColour, outsideColour, 0.0f, 0.9f }, pixelsPerUnit);
    fillColumns (g, columns, { ColumnFilter::gated, gatedColour, gatedColour, 0.0f, 0.6f }, pixelsPerUnit);
}
