// The chart's plot: shading of the excluded frames, the curves, grids, target line,
// footer readouts and trim handles.
#include "ui/LearnHistoryChart.h"

#include "ui/Fonts.h"
#include "ui/PolylineDecimation.h"

#include <cmath>

namespace
{
    const juce::Colour grey { 0xff7e7f83 };
    const juce::Colour insideColour { 0xff78ffd6 };
    const juce::Colour outsideColour { 0xff3e846f };
    const juce::Colour gatedColour { juce::Colour (0xff9ca5b8).withAlpha (0.45f) };

    // A gated frame counts as gated wherever it lies. Only ungated frames are split by trim
    // position.
    enum class FrameClass { inside, outside, gated };

    struct Run
    {
        FrameClass kind;
        std::vector<juce::Point<float>> points;
    };

    // An empty point list gives an empty path.
    juce::Path pathThrough (const std::vector<juce::Point<float>>& points)
    {
        juce::Path path;
        for (size_t i = 0; i < points.size(); ++i)
        {
            if (i == 0)
                path.startNewSubPath (points[i]);
            else
                path.lineTo (points[i]);
        }
        return path;
    }

    // An empty clip skips the drawing. The saved state is restored afterwards, so neither the clip
    // nor the colour set by draw carries over to later painting.
    void fillWithin (juce::Graphics& g, const juce::Path& clip, const std::function<void()>& draw)
    {
        if (clip.isEmpty())
            return;
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (clip);
        draw();
    }

    // Empty rectangles are left out, so a list with no area gives an empty path.
    juce::Path pathOf (const std::vector<juce::Rectangle<float>>& rects)
    {
        juce::Path p;
        for (const auto& r : rects)
            if (! r.isEmpty())
                p.addRectangle (r);
        return p;
    }
}

// This uses the same frame-to-pixel-column origin and per-frame step as columnsOf, with the
// divisor at least 1.
std::vector<LevelSample> LearnHistoryChart::shownSamples (const LevelCurveSummary& summary, float pixelsPerUnit) const
{
    const auto geo = geometry();
    const double last = (double) juce::jmax<size_t> (summary.frameCount(), 2) - 1.0;
    return keepColumnExtremes (summary.samples(), (double) geo.plotX * pixelsPerUnit,
                               (double) geo.plotWidth * pixelsPerUnit / last);
}

std::vector<juce::Point<float>> LearnHistoryChart::pointsOf (const std::vector<LevelSample>& samples, size_t frames,
                                                             float offsetDb) const
{
    std::vector<juce::Point<float>> points;
    points.reserve (samples.size());
    for (const auto& s : samples)
    {
        // offsetDb moves the whole curve, which is how the gain overlay is drawn from the own
        // samples.
        const float v = s.level + offsetDb;
        if (std::isfinite (v))  // a missing or broken frame leaves a gap in the data, never a NaN point
            points.push_back ({ frameToX (s.frame, frames), valueToY (v) });
    }
    return points;
}

juce::Path LearnHistoryChart::polylineOf (const std::vector<LevelSample>& samples, size_t frames, float offsetDb) const
{
    return pathThrough (pointsOf (samples, frames, offsetDb));
}

juce::Path LearnHistoryChart::trimClip() const
{
    const auto geo = geometry();
    const float xs = trimStartX(), xe = trimEndX();
    juce::Path p;
    // The left edge, top and height are rounded to whole units, and the width is at least 1.
    // Example: both edges at 120.4 give a 1-unit clip at x 120, so the clip is never empty.
    p.addRectangle ((float) juce::roundToInt (xs), (float) juce::roundToInt (geo.plotTop),
                    juce::jmax (xe - xs, 1.0f), (float) juce::roundToInt (geo.plotHeight));
    return p;
}

juce::Path LearnHistoryChart::excludedClip() const
{
    const auto geo = geometry();
    const float xs = trimStartX(), xe = trimEndX();
    std::vector<juce::Rectangle<float>> rects;
    // There is one rectangle for each side the trim does not reach: none, one or two.
    if (xs > geo.plotX)
        rects.push_back ({ geo.plotX, geo.plotTop, xs - geo.plotX, geo.plotHeight });
    if (xe < geo.plotRight())
        rects.push_back ({ xe, geo.plotTop, geo.plotRight() - xe, geo.plotHeight });
    return pathOf (rects);
}

void LearnHistoryChart::paintOwnCurve (juce::Graphics& g, const std::vector<LevelSample>& samples) const
{
    const auto geo = geometry();
    const float xs = trimStartX(), xe = trimEndX();
    const auto frames = ownDb.size();
    // With fewer than two samples there is no segment to stroke and no area to close.
    if (samples.size() < 2)
        return;

    // The area is the curve closed down to the plot bottom under its last and first frames. It is
    // shaded under the excluded clip first and then under the trim clip.
    auto area = polylineOf (samples, frames, 0.0f);
    area.lineTo (frameToX (samples.back().frame, frames), geo.plotBottom());
    area.lineTo (frameToX (samples.front().frame, frames), geo.plotBottom());
    area.closeSubPath();

    const auto areaFill = [&] (juce::Colour c, float topAlpha, float bottomAlpha)
    {
        g.setGradientFill (juce::ColourGradient (c.withAlpha (topAlpha), 0.0f, geo.plotTop,
                                                 c.withAlpha (bottomAlpha), 0.0f, geo.plotBottom(), false));
        g.fillPath (area);
    };
    fillWithin (g, excludedClip(), [&] { areaFill (outsideColour, 0.18f, 0.01f); });
    fillWithin (g, trimClip(), [&] { areaFill (insideColour, 0.2f, 0.02f); });

    // Both trim edges count as inside.
    const auto classOf = [&] (const LevelSample& s, float x)
    {
        if (s.gated)
            return FrameClass::gated;
        return (x >= xs && x <= xe) ? FrameClass::inside : FrameClass::outside;
    };

    std::vector<Run> runs;
    juce::Point<float> previous;
    for (const auto& s : samples)
    {
        const juce::Point<float> point { frameToX (s.frame, frames), valueToY (s.level) };
        const auto kind = classOf (s, point.x);

        // Consecutive samples of one class extend the current run. A change of class starts a new
        // run that begins at the shared point, so the runs join without gaps.
        if (runs.empty())
        {
            runs.push_back ({ kind, { point } });
        }
        else if (kind == runs.back().kind)
        {
            runs.back().points.push_back (point);
        }
        else if (kind != FrameClass::gated && runs.back().kind != FrameClass::gated)
        {
            // Between inside and outside the segment is cut at the trim edge it crosses.
            const float edge = kind == FrameClass::inside ? xs : xe;
            // If x did not advance, t is 0 and the cut falls on the previous point. Example:
            // previous (100, 50), point (110, 70) and edge 104 give t = 0.4 and a cut at (104,
            // 58).
            const float t = point.x > previous.x ? (edge - previous.x) / (point.x - previous.x) : 0.0f;
            const juce::Point<float> cut { edge, previous.y + (point.y - previous.y) * juce::jlimit (0.0f, 1.0f, t) };
            runs.back().points.push_back (cut);
            runs.push_back ({ kind, { cut, point } });
        }
        else
        {
            // When either side is gated, the segment is not split: it is drawn with the earlier
            // run, and the new run starts at this point.
            runs.back().points.push_back (point);
            runs.push_back ({ kind, { point } });
        }
        previous = point;
    }

    // The stroke is 1.8 inside, 1.5 outside and 1.2 gated. Butt caps keep each run from reaching
    // past the shared point.
    for (const auto& run : runs)
    {
        const bool inside = run.kind == FrameClass::inside, gated = run.kind == FrameClass::gated;
        g.setColour (gated ? gatedColour : inside ? insideColour : outsideColour);
        g.strokePath (pathThrough (run.points), juce::PathStrokeType (gated ? 1.2f : inside ? 1.8f : 1.5f,
                                                                      juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

void LearnHistoryChart::paintCurveTwice (juce::Graphics& g, const juce::Path& curve, float thickness,
                                         juce::Colour inside, juce::Colour outside) const
{
    // Outlined once, filled under each clip: the same pixels as stroking twice.
    juce::Path outline;
    // The stroke is flattened with extra accuracy equal to the physical pixel scale, so its
    // outline is as fine as the screen.
    juce::PathStrokeType (thickness).createStrokedPath (outline, curve, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillTwice (g, outline, inside, outside);
}

void LearnHistoryChart::paintGrids (juce::Graphics& g) const
{
    const auto geo = geometry();

    // There is one vertical line for each full 5 seconds, drawn only when there is data and the
    // learn lasts more than 0.05 s.
    if (! ownDb.empty() && seconds > 0.05f)
    {
        // Bounded so that a corrupt learn length cannot stall the paint (20000 lines is 27 hours).
        const int lines = (int) juce::jmin (std::floor (seconds / 5.0f), 20000.0f);
        // Up to 256 lines are filled on every paint. More than that go through the cached image.
        if (lines <= maxTimeLinesDrawnDirectly)
            paintTimeLines (g, lines);
        else
            paintCachedTimeLines (g, lines);
    }

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // Horizontal lines fall on multiples of 6 dB strictly inside the display range. Example: -30
    // to -6 starts at ceil(-29.999 / 6) * 6 = -24 and draws -24, -18 and -12, but not -6.
    for (float level = std::ceil ((displayMin + 0.001f) / 6.0f) * 6.0f; level < displayMax - 0.001f; level += 6.0f)
    {
        if (level <= displayMin + 0.001f)
            continue;
        const float y = valueToY (level);
        g.drawLine (geo.plotX, y, geo.plotRight(), y, 0.8f);
    }
}

void LearnHistoryChart::paintTimeLines (juce::Graphics& g, int lines) const
{
    const auto geo = geometry();
    for (int k = 1; k <= lines; ++k)
    {
        // Line k sits at 5k seconds as a fraction of the learn, clamped to the plot. Example: 23 s
        // gives four lines, at 5, 10, 15 and 20 s.
        const float x = geo.plotX + geo.plotWidth * juce::jlimit (0.0f, 1.0f, 5.0f * (float) k / seconds);
        // Odd lines are fainter and thinner, so the line every 10 seconds stands out.
        const bool odd = (k % 2) == 1;
        g.setColour (juce::Colours::white.withAlpha (odd ? 0.025f : 0.06f));
        const float width = odd ? 0.6f : 0.8f;   // a straight line filled as a thin rectangle: cheap for long learns
        g.fillRect (juce::Rectangle<float> (x - width / 2.0f, geo.plotTop, width, geo.plotHeight));
    }
}

void LearnHistoryChart::paintCachedTimeLines (juce::Graphics& g, int lines) const
{
    // Thousands of lines for a learn of hours: drawn once per size, length and scale.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The image is redrawn only when the size, line count, length or pixel scale changes.
    const TimeGridKey key { getWidth(), getHeight(), lines, seconds, scale };
    const auto geo = geometry();   // the lines' ends stand up to half a unit past the plot
    // The area is widened by one unit on each side and snapped to whole units, so lines at the
    // plot's edges, which reach half a unit past it, fall inside the image.
    const auto area = juce::Rectangle<float> (geo.plotX, geo.plotTop, geo.plotWidth, geo.plotHeight).expanded (1.0f, 0.0f)
                          .getSmallestIntegerContainer().toFloat();
    if (timeGridImage.isNull() || ! (key == timeGridKey))
    {
        timeGridKey = key;
        // The image is in physical pixels and at least 1 by 1. The transform lets paintTimeLines
        // draw in component coordinates unchanged.
        timeGridImage = juce::Image (juce::Image::ARGB, juce::jmax (1, juce::roundToInt ((float) area.getWidth() * scale)),
                                     juce::jmax (1, juce::roundToInt ((float) area.getHeight() * scale)), true,
                                     juce::SoftwareImageType());
        juce::Graphics lineGraphics (timeGridImage);
        lineGraphics.addTransform (juce::AffineTransform::translation (-area.getPosition()).scaled (scale));
        paintTimeLines (lineGraphics, lines);
    }
    // JUCE draws an image with the opacity of the current colour. Resetting it keeps the alpha
    // left by the curves from fading the grid.
    g.setOpacity (1.0f);
    // The inverse scale and offset put each image pixel back on one physical pixel.
    g.drawImageTransformed (timeGridImage, juce::AffineTransform::scale (1.0f / scale).translated (area.getPosition()));
}

void LearnHistoryChart::paintFooter (juce::Graphics& g) const
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // The trim fractions are clamped to 0..1 and scaled to seconds. Example: 60 s with trim 0.25
    // to 0.75 shows Start 15.0s, Length 30.0s and End 45.0s; the length is floored at 0 if the end
    // is before the start.
    const float s0 = juce::jlimit (0.0f, 1.0f, trimStart) * seconds;
    const float s1 = juce::jlimit (0.0f, 1.0f, trimEnd) * seconds;

    g.setColour (grey);
    g.setFont (makeMonoFont (14.0f, juce::Font::bold));
    g.drawText ("Start " + juce::String (s0, 1) + "s", juce::Rectangle<float> (16.0f, h - 24.0f, 130.0f, 18.0f), juce::Justification::centredLeft, false);
    g.drawText ("Length " + juce::String (juce::jmax (s1 - s0, 0.0f), 1) + "s", juce::Rectangle<float> (w / 2.0f - 70.0f, h - 24.0f, 140.0f, 18.0f), juce::Justification::centred, false);
    g.drawText ("End " + juce::String (s1, 1) + "s", juce::Rectangle<float> (w - 146.0f, h - 24.0f, 130.0f, 18.0f), juce::Justification::centredRight, false);
}

void LearnHistoryChart::paintHandle (juce::Graphics& g, float x, bool dragged) const
{
    const auto geo = geometry();
    // paint marks the start handle as dragged when dragHandle is 1 and the end handle when it is
    // 2.
    g.setColour (juce::Colour (dragged ? 0xffe0922f : 0xff7cf2c8));
    g.drawLine (x, geo.plotTop, x, geo.plotBottom(), 2.0f);
    // These are small rounded tabs at the top and bottom ends of the handle line.
    g.fillRoundedRectangle (x - 3.0f, geo.plotTop - 3.0f, 6.0f, 8.0f, 2.5f);
    g.fillRoundedRectangle (x - 3.0f, geo.plotBottom() - 5.0f, 6.0f, 8.0f, 2.5f);
}

void LearnHistoryChart::paintMessage (juce::Graphics& g) const
{
    const auto geo = geometry();
    g.setColour (grey);
    // The monospace face has no Japanese glyphs.
    g.setFont (containsJapaneseText (message) ? makeJapaneseBoldFont (18.0f) : makeMonoFont (16.0f, juce::Font::bold));
    // The text is fitted into at most two lines, in a box whose width is never negative.
    g.drawFittedText (message, juce::Rectangle<float> (28.0f, geo.plotTop, juce::jmax (geo.plotWidth - 24.0f, 0.0f), geo.plotHeight).toNearestInt(),
                      juce::Justification::centred, 2);
}

void LearnHistoryChart::paintCurves (juce::Graphics& g, float pixelsPerUnit) const
{
    const juce::Colour partnerInside = juce::Colour (0xffc7ceda).withAlpha (0.45f);
    const juce::Colour partnerOutside = juce::Colour (0xff676b71).withAlpha (0.28f);
    const juce::Colour gainInside { 0xffe0922f };
    const juce::Colour gainOutside = juce::Colour (0xff8c5b1d).withAlpha (0.45f);

    // The partner curve is drawn only in vocal mode, as column bands when dense and otherwise as
    // an outlined polyline split by the trim clips.
    if (! instMode)
    {
        if (isDense (partnerSummary, pixelsPerUnit))
            fillColumns (g, columnsOf (partnerSummary, pixelsPerUnit), { ColumnFilter::any, partnerInside, partnerOutside, 0.0f, 0.6f },
                         pixelsPerUnit);
        else
            paintCurveTwice (g, polylineOf (shownSamples (partnerSummary, pixelsPerUnit), partnerDb.size(), 0.0f), 1.2f,
                             partnerInside, partnerOutside);
    }

    // The gain overlay is the own curve moved by gainOverlayDb, so it needs own data.
    const bool gainShown = gainOverlayShown && ! ownDb.empty();
    // The dense path draws the own envelope and gain bands and returns, skipping the polyline
    // drawing below.
    if (isDense (ownSummary, pixelsPerUnit))
    {
        const auto columns = columnsOf (ownSummary, pixelsPerUnit);
        paintOwnEnvelope (g, columns, pixelsPerUnit);
        if (gainShown)
            fillColumns (g, columns, { ColumnFilter::any, gainInside, gainOutside, gainOverlayDb, 0.8f }, pixelsPerUnit);
        return;
    }

    const auto own = shownSamples (ownSummary, pixelsPerUnit);
    paintOwnCurve (g, own);
    if (gainShown)
        paintCurveTwice (g, polylineOf (own, ownDb.size(), gainOverlayDb), 1.6f, gainInside, gainOutside);
}

void LearnHistoryChart::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto geo = geometry();

    g.setColour (juce::Colour (0xff181a1d));
    g.fillRoundedRectangle (bounds, 6.0f);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 6.0f, 1.0f);

    // The excluded region is darkened before the curves, so the curves are drawn on top of the
    // shade.
    fillWithin (g, excludedClip(), [&] { g.setColour (juce::Colours::black.withAlpha (0.52f)); g.fillRect (bounds); });

    // The summaries are brought up to date before the curves use them. The pixel scale sets how
    // many physical columns the plot has.
    syncSummaries();
    paintCurves (g, g.getInternalContext().getPhysicalPixelScaleFactor());

    paintGrids (g);

    // The message is shown only while there is no own data.
    if (ownDb.empty() && message.isNotEmpty())
        paintMessage (g);

    // The target line is drawn only when it lies strictly inside the display range with a 0.01 dB
    // margin, so it never sits on the plot's edge.
    if (targetShown && targetLufs > displayMin + 0.01f && targetLufs < displayMax - 0.01f)
    {
        const float y = valueToY (targetLufs);
        g.setColour (juce::Colour (0xffc7ceda).withAlpha (0.55f));
        g.drawLine (geo.plotX, y, geo.plotRight(), y, 1.2f);
    }

    // The header is painted after the plot, so it stays on top.
    paintHeader (g, layoutHeader());

    // The footer and handles appear only with data. The handles come last, so they sit on top of
    // everything.
    if (! ownDb.empty())
    {
        paintFooter (g);
        paintHandle (g, trimStartX(), dragHandle == 1);
        paintHandle (g, trimEndX(), dragHandle == 2);
    }
}
