/*
 * Tests a chart of a learn's per-frame levels in several areas: trim-range arithmetic, the texts
 * of the display-range badge, which header candidate is chosen for a given width, trim-handle hit
 * tests and drags, and badge clicks and hover. Several tests read and set the chart's members
 * directly, among them ownDb, gateMask, trimStart, dragHandle, instMode and badgeHovered. Painting
 * tests render the component at several scales and compare pixels with positions from frameToX and
 * valueToY. One test checks that points appended one by one and the same data set at once paint
 * identical images.
 */
#include <gtest/gtest.h>

#include "SingleDragEvents.h"
#include "ui/Fonts.h"
#include "ui/LearnHistoryChart.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/Snapshot.h"

#include <cmath>
#include <limits>

namespace
{
    // Non-finite inputs for the range and level cases.
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinite = std::numeric_limits<float>::infinity();

    // Writes the levels straight into ownDb. For the trim arithmetic only the frame count matters,
    // since one frame is 1 / frames of the range.
    void giveFrames (LearnHistoryChart& chart, size_t frames, float level = -18.0f)
    {
        chart.ownDb.assign (frames, level);
    }
}

TEST (LearnHistoryChartMaths, SetTrimRangeOrdersClampsAndKeepsOneFrame)
{
    struct Row { const char* name; size_t frames; float a, b; float start, end; };
    // With 4 frames the range must span at least 0.25. So 0.9..0.95 becomes 0.75..1.0, the end
    // clamped to 1 and the start pushed back. With 10 frames, equal bounds of 0.5 widen by one
    // frame to 0.6. With no frames, NaN in both bounds, or out-of-range bounds, the result falls
    // back to 0 and 1.
    const Row rows[] = {
        { "4 frames: at least a quarter, pushed back from the end", 4, 0.9f, 0.95f, 0.75f, 1.0f },
        { "arguments are ordered", 4, 0.8f, 0.2f, 0.2f, 0.8f },
        { "no data: the whole learn", 0, 0.3f, 0.4f, 0.0f, 1.0f },
        { "clamped to 0..1", 10, -1.0f, 2.0f, 0.0f, 1.0f },
        { "equal bounds widen by one frame", 10, 0.5f, 0.5f, 0.5f, 0.6f },
        { "NaN start: from the beginning", 10, notANumber, 0.5f, 0.0f, 0.5f },
        { "infinite end: to the end", 10, 0.2f, infinite, 0.2f, 1.0f },
        { "both NaN: the whole learn", 10, notANumber, notANumber, 0.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LearnHistoryChart chart;
        giveFrames (chart, row.frames);
        chart.setTrimRange (row.a, row.b, true);
        EXPECT_NEAR (chart.trimStart, row.start, 1e-6f);
        EXPECT_NEAR (chart.trimEnd, row.end, 1e-6f);
        EXPECT_TRUE (chart.trimEnabled);
    }
}

TEST (LearnHistoryChartMaths, RangeTextsAndDisplayRange)
{
    struct Row { float min, max; const char* longText; const char* shortText; };
    // Whole values print without decimals. A span under 1 dB or a non-finite bound gives the
    // default -30..-6 badge texts.
    const Row rows[] = {
        { -30.02f, -6.0f, "RANGE -30 TO -6", "RANGE -30..-6" },
        { -12.5f, -6.0f, "RANGE -12.5 TO -6", "RANGE -12.5..-6" },
        { -48.0f, 0.0f, "RANGE -48 TO 0", "RANGE -48..0" },
        { -20.0f, -19.5f, "RANGE -30 TO -6", "RANGE -30..-6" },   // under 1 dB: the default
        { notANumber, -6.0f, "RANGE -30 TO -6", "RANGE -30..-6" },
        { -40.0f, infinite, "RANGE -30 TO -6", "RANGE -30..-6" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.longText);
        LearnHistoryChart chart;
        // A valid range is set first. The rejected rows then show the default -30..-6, not the
        // -60..-1 set here, so bad input resets the range instead of keeping the previous one.
        chart.setDisplayRange (-60.0f, -1.0f);
        chart.setDisplayRange (row.min, row.max);
        EXPECT_EQ (chart.formatRangeLong(), row.longText);
        EXPECT_EQ (chart.formatRangeShort(), row.shortText);
    }
}

namespace
{
    // Width the header needs for one candidate, from the loaded fonts.
    float neededWidth (bool inst, bool target, const juce::String& extra, const juce::String& badge)
    {
        // The test's own model of the header's width. The legend is the bracket pair's width in
        // the Japanese bold face, plus 20, plus the mode name in bold mono 11. Each further legend
        // entry adds a space, 20 and its label.
        const auto mono11 = makeMonoFont (11.0f, juce::Font::bold);
        const auto brackets = makeJapaneseBoldFont (11.0f);
        const auto w = [&] (const char* t) { return mono11.getStringWidthFloat (t); };

        float legend = brackets.getStringWidthFloat (juce::String (juce::CharPointer_UTF8 ("\xef\xbc\x88\xef\xbc\x89")))
                     + 20.0f + w (inst ? "INST" : "VOCAL");
        if (extra.isNotEmpty())
            legend += w (" ") + 20.0f + mono11.getStringWidthFloat (extra);
        if (inst && target)
            legend += w (" ") + 20.0f + w ("TARGET LUFS");
        if (! inst)
            legend += w (" ") + 20.0f + w ("INST");

        // The badge is its text in bold mono 10 plus 14. The title ends at "LEARN HISTORY" in bold
        // mono 16 plus 28. The total adds 16 and 12 more.
        const float badgeWidth = makeMonoFont (10.0f, juce::Font::bold).getStringWidthFloat (badge) + 14.0f;
        const float titleEnd = makeMonoFont (16.0f, juce::Font::bold).getStringWidthFloat ("LEARN HISTORY") + 28.0f;
        return titleEnd + 16.0f + 12.0f + legend + badgeWidth;
    }
}

TEST (LearnHistoryChartMaths, HeaderTakesTheFirstCandidateThatClearsTheTitle)
{
    const juce::String longRange = "RANGE -30 TO -6", shortRange = "RANGE -30..-6";
    struct Row
    {
        const char* name;
        bool inst, gain, target;
        juce::String fitExtra, fitBadge;     // the candidate the width is made for
        float extraWidth;                    // added to that candidate's need
        juce::String extra, badge;           // what the header takes
    };
    // Each row sizes the chart to the exact need of one candidate plus extraWidth. With +1 px that
    // candidate must be chosen. With a negative width nothing fits, and the mode's last candidate
    // is taken. For vocal that is the short badge, but INST without the gain overlay ends with the
    // long badge.
    const Row rows[] = {
        { "vocal, roomy", false, false, false, {}, longRange, 1.0f, {}, longRange },
        { "vocal, short badge", false, false, false, {}, shortRange, 1.0f, {}, shortRange },
        { "vocal, too narrow: the last candidate", false, false, false, {}, shortRange, -40.0f, {}, shortRange },
        { "vocal gain, long label", false, true, false, "VOCAL+TOTAL GAIN", longRange, 1.0f, "VOCAL+TOTAL GAIN", longRange },
        { "vocal gain, short label", false, true, false, "VOCAL+TOTAL", longRange, 1.0f, "VOCAL+TOTAL", longRange },
        { "vocal gain, short label and badge", false, true, false, "VOCAL+TOTAL", shortRange, 1.0f, "VOCAL+TOTAL", shortRange },
        { "inst gain with target, short label", true, true, true, "INST+TOTAL", longRange, 1.0f, "INST+TOTAL", longRange },
        { "inst without gain keeps the long badge when crowded", true, false, true, {}, shortRange, -60.0f, {}, longRange },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LearnHistoryChart chart;
        chart.instMode = row.inst;
        chart.gainOverlayShown = row.gain;
        chart.targetShown = row.target;
        // Rounded up so the chart is never narrower than the width the model asks for.
        const int width = (int) std::ceil (neededWidth (row.inst, row.target, row.fitExtra, row.fitBadge) + row.extraWidth);
        chart.setSize (width, 200);

        const auto layout = chart.layoutHeader();
        EXPECT_EQ (layout.legendExtra, row.extra);
        EXPECT_EQ (layout.badgeText, row.badge);
        // The badge always sits 8 px from the top, is 16 px tall, and ends about 16 px from the
        // chart's right edge.
        EXPECT_EQ (layout.badgeBounds.getY(), 8);
        EXPECT_EQ (layout.badgeBounds.getHeight(), 16);
        EXPECT_NEAR ((float) layout.badgeBounds.getRight(), (float) width - 16.0f, 1.0f);
    }
}

namespace
{
    // A 432 x 200 chart: the plot runs from x 16 to x 416 (400 px).
    struct TrimHandleFixture : ::testing::Test
    {
        // Records every reported trim range and every range click, so tests can count what was
        // reported and when.
        TrimHandleFixture()
        {
            chart.setSize (432, 200);
            chart.setOnTrimChanged ([this] (float s, float e) { reports.push_back ({ s, e }); });
            chart.onRangeClicked = [this] { ++rangeClicks; };
        }

        // Goes through setData, the way the editor supplies a learn. trimEditable decides whether
        // the handles can be grabbed.
        void feed (size_t frames, float start, float end, bool enabled = true)
        {
            LearnChartData data;
            data.ownDb.assign (frames, -18.0f);
            data.partnerDb.assign (frames, -20.0f);
            data.learnSeconds = 12.0f;
            data.trimStart = start;
            data.trimEnd = end;
            data.trimEditable = enabled;
            chart.setData (data);
        }

        // A press, two drag steps and a release. Trim changes are reported only on release, never
        // during the drag.
        void drag (float fromX, float toX)
        {
            const juce::Point<float> from { fromX, 100.0f }, to { toX, 100.0f };
            const auto reportsBefore = reports.size();
            uitest::mouseDown (chart, from);
            uitest::dragStep (chart, { (fromX + toX) / 2.0f, 100.0f }, from, uitest::leftButton());
            uitest::dragStep (chart, to, from, uitest::leftButton());
            EXPECT_EQ (reports.size(), reportsBefore) << "nothing is reported during the drag";
            uitest::mouseUp (chart, to);
        }

        LearnHistoryChart chart;
        std::vector<std::pair<float, float>> reports;
        int rangeClicks = 0;
    };
}

TEST_F (TrimHandleFixture, StartHandleStopsOneFrameBeforeTheEnd)
{
    // Eight frames make one frame 0.125.
    feed (8, 0.0f, 1.0f);
    // Dragging the start handle past the right edge stops at 1 - 0.125 = 0.875. The chart holds no
    // handle once the mouse is released.
    drag (16.0f, 430.0f);
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_FLOAT_EQ (reports[0].first, 0.875f);
    EXPECT_FLOAT_EQ (reports[0].second, 1.0f);
    EXPECT_EQ (chart.dragHandle, 0);

    // The start handle is now at x 16 + 0.875 x 400 = 366. The end handle at 416 cannot go left of
    // 366 + 50 px, so the end stays at 1.0.
    drag (416.0f, 0.0f);   // the end handle, pushed against the start
    ASSERT_EQ (reports.size(), 2u);
    EXPECT_FLOAT_EQ (reports[1].second, 1.0f) << "the end cannot come closer than one frame";
}

TEST_F (TrimHandleFixture, APressBetweenCloseHandlesTakesTheStartHandle)
{
    feed (32, 0.5f, 0.53125f);                  // one frame apart: handles at x 216 and 228.5
    // x 222.25 lies exactly midway between the handles, and the tie goes to the start handle (1).
    uitest::mouseDown (chart, { 222.25f, 100.0f });
    EXPECT_EQ (chart.dragHandle, 1);
    uitest::mouseUp (chart, { 222.25f, 100.0f });
    ASSERT_EQ (reports.size(), 1u) << "a release reports even when the handle did not move";

    // At x 224 the end handle (2) is nearer: 4.5 px away against 8. Pressing 8 px left of the
    // start handle still grabs it (1), while 8.5 px away grabs nothing (0).
    EXPECT_EQ (chart.handleAt (224.0f), 2);
    EXPECT_EQ (chart.handleAt (216.0f - 8.0f), 1);
    EXPECT_EQ (chart.handleAt (216.0f - 8.5f), 0);
}

TEST_F (TrimHandleFixture, LockedTrimCannotBeGrabbed)
{
    // Trim is not editable. A drag from the start handle at x 16 + 0.25 x 400 = 116 moves nothing
    // and reports nothing.
    feed (8, 0.25f, 0.75f, false);
    drag (116.0f, 300.0f);
    EXPECT_TRUE (reports.empty());
    EXPECT_FLOAT_EQ (chart.trimStart, 0.25f);
}

TEST_F (TrimHandleFixture, BadgeClickCountsAfterAPressOnThePlot)
{
    feed (8, 0.0f, 1.0f);
    // The badge's bounds come from the same header layout that paint uses.
    const auto badge = chart.layoutHeader().badgeBounds.toFloat();

    uitest::mouseDown (chart, { 200.0f, 100.0f });          // on the plot, far from both handles
    EXPECT_EQ (chart.dragHandle, 0);
    // A click on the badge is judged where the mouse is released. The press can start on the plot,
    // and the trim is not reported.
    uitest::mouseUp (chart, badge.getCentre());
    EXPECT_EQ (rangeClicks, 1);
    EXPECT_TRUE (reports.empty());

    uitest::mouseDown (chart, { 200.0f, 100.0f });
    uitest::mouseUp (chart, { 200.0f, 100.0f });             // released off the badge
    EXPECT_EQ (rangeClicks, 1);

    // Hovering over the badge sets badgeHovered and makes the badge's tooltip the component's
    // tooltip. Moving off the badge clears both.
    uitest::move (chart, badge.getCentre());
    EXPECT_TRUE (chart.badgeHovered);
    EXPECT_EQ (chart.getTooltip(), chart.badgeTooltip);
    uitest::move (chart, { 200.0f, 100.0f });
    EXPECT_FALSE (chart.badgeHovered);
    EXPECT_TRUE (chart.getTooltip().isEmpty());
}

namespace
{
    // A rough test for the counted curve's teal: green above 150 and red below 150.
    bool looksTeal (juce::Colour c) { return c.getGreen() > 150 && c.getRed() < 150; }
}

TEST (LearnHistoryChartPaint, BrokenLevelsLeaveGapsAndAShortGateMaskGatesNothingPastItsEnd)
{
    LearnHistoryChart chart;
    chart.setSize (432, 200);
    // Frames 1, 3 and 5 hold NaN, minus infinity and plus infinity among valid -18 dB levels.
    chart.ownDb = { -18.0f, notANumber, -18.0f, -infinite, -18.0f, infinite, -18.0f, -18.0f, -18.0f };
    // The mask covers frames 0 and 1 only, so frames 2 to 8 count as not gated.
    chart.gateMask = { true, true };            // shorter than the levels
    chart.setSeconds (9.0f);

    const auto image = uitest::renderComponent (chart);
    uitest::saveArtefact (image, "chart-broken-levels");

    // The curve runs straight at -18 dB across the broken frames, in the counted colour.
    const float y = chart.valueToY (-18.0f);
    for (size_t frame : { 3u, 5u, 7u })
    {
        const float x = chart.frameToX (frame, chart.ownDb.size());
        EXPECT_TRUE (looksTeal (uitest::pixelAt (image, x, y))) << "frame " << frame;
    }
    // A frame inside the mask is drawn in the gated grey, not teal.
    EXPECT_FALSE (looksTeal (uitest::pixelAt (image, chart.frameToX (0, 9) + 10.0f, y)));
}

namespace
{
    struct LongLearn
    {
        std::vector<float> own, partner;
        std::vector<bool> gated;
    };

    // A three-hour programme whose level jumps every frame, with a long gated pause in the middle.
    LongLearn makeLongLearn (size_t frames)
    {
        LongLearn learn;
        // A fixed seed, so every chart built from it sees the same levels.
        juce::Random random (7);
        for (size_t i = 0; i < frames; ++i)
        {
            // For 27000 frames the pause covers frames 13500 to 14849, at -90 dB and gated.
            const bool pause = i >= frames / 2 && i < frames / 2 + frames / 20;
            // The programme's level ranges over -27..-9 dB, and the partner's over -20..-14 dB.
            learn.own.push_back (pause ? -90.0f : -27.0f + 18.0f * random.nextFloat());
            learn.partner.push_back (-20.0f + 6.0f * random.nextFloat());
            learn.gated.push_back (pause);
        }
        return learn;
    }

    // The plot background is dark in all three channels, so anything brighter counts as drawn.
    bool isBackground (juce::Colour c) { return c.getRed() < 40 && c.getGreen() < 40 && c.getBlue() < 40; }
}

TEST (LearnHistoryChartPaint, ALongLearnBuiltFrameByFrameLooksAsTheSameLearnSetAtOnce)
{
    const auto learn = makeLongLearn (27000);
    LearnChartData data;
    data.ownDb = learn.own;
    data.partnerDb = learn.partner;
    data.gateMask = learn.gated;

    for (const float scale : { 0.5f, 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        LearnHistoryChart whole, live;
        for (auto* chart : { &whole, &live })
        {
            chart->setSize (620, 240);
            chart->setDisplayRange (-48.0f, -6.0f);
        }
        whole.setData (data);
        // The empty chart is painted once before the appends, so the appended points must update
        // whatever that first paint kept.
        uitest::renderComponent (live, scale);   // painted while it grows, as during a learn
        for (size_t i = 0; i < learn.own.size(); ++i)
            live.appendPoint (learn.own[i], learn.partner[i], learn.gated[i]);

        const auto expected = uitest::renderComponent (whole, scale), actual = uitest::renderComponent (live, scale);
        // The images must match exactly, with no pixel differing between the incremental chart and
        // the one set at once.
        int differing = 0;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (int x = 0; x < expected.getWidth(); ++x)
                differing += expected.getPixelAt (x, y) != actual.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (differing, 0);
    }
}

TEST (LearnHistoryChartPaint, ALongLearnShowsEveryFramesLevelAndItsGatedPause)
{
    const auto learn = makeLongLearn (27000);
    LearnChartData data;
    data.ownDb = learn.own;
    data.gateMask = learn.gated;
    // The INST chart with an editable trim of 0.25..0.75, so the handles and trim shading are
    // drawn over the curve as well.
    data.trimEditable = true;
    data.trimStart = 0.25f;
    data.trimEnd = 0.75f;
    LearnHistoryChart chart;
    chart.instMode = true;
    chart.setSize (620, 240);
    chart.setDisplayRange (-48.0f, -6.0f);
    chart.setData (data);

    for (const float scale : { 1.0f, 2.0f })
    {
        const auto image = uitest::renderComponent (chart, scale);
        uitest::saveArtefact (image, "chart-long-learn-x" + juce::String (scale, 1));

        // Every 37th frame: its level is drawn in its pixel column or a neighbour (a summary
        // bucket can straddle two columns), in the curve's colours.
        int missed = 0;
        for (size_t i = 0; i < learn.own.size(); i += 37)
        {
            // Gated frames are left to the pause check below.
            if (learn.gated[i])
                continue;
            const float x = chart.frameToX (i, learn.own.size()), y = chart.valueToY (learn.own[i]);
            bool drawn = false;
            // Allows one device pixel on either side, which is 1 / scale in component coordinates.
            for (const float dx : { 0.0f, -1.0f / scale, 1.0f / scale })
                drawn = drawn || ! isBackground (uitest::pixelAt (image, x + dx, y, scale));
            missed += drawn ? 0 : 1;
        }
        EXPECT_EQ (missed, 0) << "scale " << scale;

        // The pause sits at the bottom in the gated grey, not teal.
        const auto pause = uitest::pixelAt (image, chart.frameToX (27000 / 2 + 600, 27000), chart.valueToY (-90.0f) - 0.5f, scale);
        EXPECT_FALSE (isBackground (pause)) << "scale " << scale;
        EXPECT_FALSE (looksTeal (pause)) << "scale " << scale;
    }
}

TEST (LearnHistoryChartPaint, TheTimeGridOfALongLearnShadesThePlotAsOneDrawnLineByLine)
{
    // 256 lines are drawn one by one, 257 come from the kept image: the plot's shade must match.
    const auto meanGreyOfPlot = [] (float seconds, float scale)
    {
        LearnHistoryChart chart;
        chart.setSize (620, 240);
        // One hundred frames, every one gated.
        chart.ownDb.assign (100, -100.0f);   // a curve at the very bottom, out of the way,
        chart.gateMask.assign (100, true);   // drawn last in a translucent colour
        chart.setSeconds (seconds);
        const auto image = uitest::renderComponent (chart, scale);
        // The plot's edges come from the chart's own geometry. The insets keep samples off the
        // plot's borders.
        const auto geo = chart.geometry();
        double sum = 0.0;
        int count = 0;
        for (float y = geo.plotTop + 10.0f; y < geo.plotBottom() - 10.0f; y += 3.0f)
            for (float x = geo.plotX + 2.0f; x < geo.plotRight() - 2.0f; x += 1.0f / scale)
            {
                sum += uitest::pixelAt (image, x, y, scale).getBrightness();
                ++count;
            }
        return sum / count;
    };

    for (const float scale : { 1.0f, 2.0f })
        EXPECT_NEAR (meanGreyOfPlot (1285.0f, scale), meanGreyOfPlot (1280.0f, scale), 0.004) << "scale " << scale;
}
