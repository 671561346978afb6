/*
 * Draws a learn's own and partner level history with a draggable trim range and a range badge.
 * Levels, gate flags and trim arrive through setData or appendPoint; the drawing summaries are
 * rebuilt by syncSummaries when out of step. Every position goes through geometry, and mouse
 * handlers map x back through its 16-pixel margins. Drags change the trim locally and report it
 * through onTrimChanged only on release.
 */
#include "ui/LearnHistoryChart.h"

#include "ui/Fonts.h"
#include "ui/NumberText.h"

#include <cmath>

namespace
{
    // The level range used when setDisplayRange gets a non-finite range or one under 1 dB;
    // handleReach is how many pixels a press may be from a trim line to grab it.
    constexpr float defaultDisplayMin = -30.0f, defaultDisplayMax = -6.0f;
    constexpr float handleReach = 8.0f;

    float finiteOr (float v, float fallback) { return std::isfinite (v) ? v : fallback; }

    // A learn length that is not a finite, non-negative number reads as no length.
    float sanitisedSeconds (float s) { return (std::isfinite (s) && s > 0.0f) ? s : 0.0f; }
}

LearnHistoryChart::LearnHistoryChart() = default;

LearnHistoryChart::Geometry LearnHistoryChart::geometry() const
{
    // Twenty pixels are reserved, then a header and footer of up to 24 each, the plot starting 10
    // below the header: a 200-high chart gives j 180 and a plot from 34, 132 high.
    const float j = (float) juce::jmax (getHeight() - 20, 0);
    const float header = juce::jmin (j, 24.0f);
    const float footer = juce::jmin (j - header, 24.0f);
    return { 16.0f, (float) juce::jmax (getWidth() - 32, 0), header + 10.0f, j - header - footer };
}

float LearnHistoryChart::trimStartX() const
{
    const auto geo = geometry();
    return geo.plotX + geo.plotWidth * juce::jlimit (0.0f, 1.0f, trimStart);
}

float LearnHistoryChart::trimEndX() const
{
    const auto geo = geometry();
    return geo.plotX + geo.plotWidth * juce::jlimit (0.0f, 1.0f, trimEnd);
}

float LearnHistoryChart::valueToY (float db) const
{
    const auto geo = geometry();
    // The 1e-6 floor avoids dividing by zero; levels outside the range are pinned to the plot's
    // top or bottom.
    const float fraction = (db - displayMin) / juce::jmax (displayMax - displayMin, 1.0e-6f);
    return geo.plotBottom() - geo.plotHeight * juce::jlimit (0.0f, 1.0f, fraction);
}

float LearnHistoryChart::frameToX (size_t index, size_t count) const
{
    const auto geo = geometry();
    // With one frame or none the divisor is still 1, so a lone frame sits at the left edge.
    const float last = (float) juce::jmax<size_t> (count, 2) - 1.0f;
    return geo.plotX + geo.plotWidth * (float) index / last;
}

bool LearnHistoryChart::isGated (size_t index) const
{
    // A mask shorter than the levels counts the frames it does not cover as not gated.
    return index < gateMask.size() && gateMask[index];
}

void LearnHistoryChart::setData (const LearnChartData& data)
{
    ownDb = data.ownDb;
    partnerDb = data.partnerDb;
    gateMask = data.gateMask;
    // New data invalidates the summaries so the next syncSummaries rebuilds them.
    summariesValid = false;
    repaint();

    const float newSeconds = sanitisedSeconds (data.learnSeconds);
    // Length changes of 0.05 s or less are ignored, as in setSeconds.
    if (std::abs (newSeconds - seconds) > 0.05f)
    {
        seconds = newSeconds;
        repaint();
    }
    setTrimRange (data.trimStart, data.trimEnd, data.trimEditable);
}

float LearnHistoryChart::minimumTrimWidth() const
{
    const auto frames = juce::jmax (ownDb.size(), partnerDb.size());
    // The trim must span at least one frame: 0.005 with 200 frames, the whole range with none.
    return frames == 0 ? 1.0f : 1.0f / (float) frames;
}

void LearnHistoryChart::setTrimRange (float a, float b, bool enabled)
{
    // A bound that is not a number stands for the whole learn on its side.
    a = finiteOr (a, 0.0f);
    b = finiteOr (b, 1.0f);

    // Reversed bounds are swapped, and widening past 1 is pushed back: with m 0.1 and both bounds
    // 0.95, the range becomes 0.9 to 1.
    float start = juce::jlimit (0.0f, 1.0f, juce::jmin (a, b));
    float end = juce::jlimit (0.0f, 1.0f, juce::jmax (a, b));
    const float m = minimumTrimWidth();
    end = juce::jmax (start + m, end);
    if (end > 1.0f)
    {
        end = 1.0f;
        start = juce::jmax (1.0f - m, 0.0f);
    }

    if (start == trimStart && end == trimEnd && enabled == trimEnabled)
        return;

    trimStart = start;
    trimEnd = end;
    trimEnabled = enabled;
    repaint();
}

void LearnHistoryChart::clear()
{
    ownDb.clear();
    partnerDb.clear();
    gateMask.clear();
    summariesValid = false;
    trimStart = 0.0f;
    trimEnd = 1.0f;
    trimEnabled = false;
    repaint();
}

void LearnHistoryChart::appendPoint (float ownLevelDb, float partnerLevelDb, bool gated)
{
    ownDb.push_back (juce::jlimit (-100.0f, 0.0f, ownLevelDb));
    partnerDb.push_back (juce::jlimit (-100.0f, 0.0f, partnerLevelDb));
    gateMask.push_back (gated);

    // While the summaries are current the frame is added to them in place; otherwise syncSummaries
    // rebuilds them later.
    if (summariesValid)
    {
        ownSummary.append (ownDb.back(), gated);
        partnerSummary.append (partnerDb.back(), false);
        summarisedGateFrames = gateMask.size();
    }
    repaint();
}

void LearnHistoryChart::syncSummaries()
{
    // A rebuild happens when the summaries are marked invalid or any of the three lengths differs
    // from what they were built from.
    if (summariesValid && ownSummary.frameCount() == ownDb.size() && partnerSummary.frameCount() == partnerDb.size()
        && summarisedGateFrames == gateMask.size())
        return;

    ownSummary.clear();
    partnerSummary.clear();
    for (size_t i = 0; i < ownDb.size(); ++i)
        ownSummary.append (ownDb[i], isGated (i));
    for (const auto level : partnerDb)
        partnerSummary.append (level, false);
    summarisedGateFrames = gateMask.size();
    summariesValid = true;
}

void LearnHistoryChart::setSeconds (float newSeconds)
{
    newSeconds = sanitisedSeconds (newSeconds);
    if (std::abs (newSeconds - seconds) <= 0.05f)
        return;
    seconds = newSeconds;
    repaint();
}

void LearnHistoryChart::setDisplayRange (float min, float max)
{
    if (! std::isfinite (min) || ! std::isfinite (max) || max - min < 1.0f)
    {
        min = defaultDisplayMin;
        max = defaultDisplayMax;
    }
    if (min == displayMin && max == displayMax)
        return;
    displayMin = min;
    displayMax = max;
    repaint();
}

void LearnHistoryChart::setGainOverlay (float gainDb, bool shown)
{
    // While hidden, a gain change alone causes no repaint; while shown, changes of 0.01 dB or less
    // are ignored.
    if (shown == gainOverlayShown && (! shown || std::abs (gainDb - gainOverlayDb) <= 0.01f))
        return;
    gainOverlayDb = gainDb;
    gainOverlayShown = shown;
    repaint();
}

void LearnHistoryChart::setOnTrimChanged (std::function<void (float, float)> callback)
{
    onTrimChanged = std::move (callback);
}

juce::String LearnHistoryChart::formatRangeLong() const
{
    return "RANGE " + formatShortNumber (displayMin) + " TO " + formatShortNumber (displayMax);
}

juce::String LearnHistoryChart::formatRangeShort() const
{
    return "RANGE " + formatShortNumber (displayMin) + ".." + formatShortNumber (displayMax);
}

int LearnHistoryChart::handleAt (float x) const
{
    // 0 means no handle, 1 the start, 2 the end; the nearer line within 8 pixels wins, the start
    // on a tie.
    if (! trimEnabled || ownDb.empty())
        return 0;

    const float ds = std::abs (x - trimStartX()), de = std::abs (x - trimEndX());
    if (ds > handleReach && de > handleReach)
        return 0;
    return ds <= de ? 1 : 2;
}

juce::Rectangle<int> LearnHistoryChart::getRangeBadgeBoundsInTopLevel() const
{
    return localAreaToGlobal (layoutHeader().badgeBounds);
}

void LearnHistoryChart::mouseDown (const juce::MouseEvent& e)
{
    // A press on the badge never starts a drag, even over a handle, so its release can count as a
    // badge click.
    dragHandle = layoutHeader().badgeBounds.toFloat().contains (e.position) ? 0 : handleAt (e.position.x);
    if (dragHandle != 0)
        repaint();
}

void LearnHistoryChart::mouseDrag (const juce::MouseEvent& e)
{
    if (dragHandle == 0)
        return;

    const float span = (float) getWidth() - 32.0f;
    // Each handle stops one minimum width short of the other.
    const float f = span <= 0.0f ? 0.0f : juce::jlimit (0.0f, 1.0f, (e.position.x - 16.0f) / span);
    const float m = minimumTrimWidth();

    if (dragHandle == 1)
        trimStart = juce::jmax (0.0f, juce::jmin (f, trimEnd - m));
    else
        trimEnd = juce::jmin (1.0f, juce::jmax (f, trimStart + m));
    repaint();
}

void LearnHistoryChart::mouseUp (const juce::MouseEvent& e)
{
    const int released = dragHandle;
    dragHandle = 0;

    // A release with no drag is a click and reaches onRangeClicked only when it lands on the
    // badge.
    if (released == 0)
    {
        if (layoutHeader().badgeBounds.toFloat().contains (e.position) && onRangeClicked)
            onRangeClicked();
        return;
    }

    repaint();
    if (onTrimChanged)
        onTrimChanged (trimStart, trimEnd);
}

void LearnHistoryChart::updateBadgeHover (bool over)
{
    if (over == badgeHovered)
        return;
    badgeHovered = over;
    repaint();
}

void LearnHistoryChart::mouseMove (const juce::MouseEvent& e)
{
    const bool overBadge = layoutHeader().badgeBounds.toFloat().contains (e.position);
    updateBadgeHover (overBadge);
    setTooltip (overBadge ? badgeTooltip : plotTooltip);

    if (overBadge)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else if (handleAt (e.position.x) != 0)
        setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void LearnHistoryChart::mouseExit (const juce::MouseEvent&)
{
    updateBadgeHover (false);
}
