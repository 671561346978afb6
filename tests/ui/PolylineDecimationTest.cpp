/*
 * Checks the column decimation of a level polyline and the bounded per-frame level summary.
 * keepColumnExtremes gets samples numbered by frame. For each screen column it must return only
 * that column's lowest and highest sample, in frame order. LevelCurveSummary is fed one frame at a
 * time. Past its bucket limit it merges frames into buckets, but the extremes, the last frame and
 * strictly rising frame numbers must survive. Frames whose level is not finite still count toward
 * the frame total but leave no sample.
 */
#include <gtest/gtest.h>

#include "ui/LearnHistoryChartSummary.h"
#include "ui/PolylineDecimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    using Samples = std::vector<LevelSample>;

    // Numbers the levels by position, so the first is frame 0, with the third field false for
    // every sample.
    Samples framesAt (std::initializer_list<float> levels)
    {
        Samples out;
        for (const auto level : levels)
            out.push_back ({ out.size(), level, false });
        return out;
    }
}

TEST (PolylineDecimation, EachColumnKeepsItsLowestAndHighestInFrameOrder)
{
    // A columnsPerFrame below one puts several frames into one column. In "columns split", frames
    // 0 to 2 sit at 0, 1/3 and 2/3 and fall in column 0, which keeps frame 0 (-1, high) and frame
    // 2 (-3, low). Frames 3 to 5 fall in column 1, which keeps frame 3 (-4) and frame 5 (-6).
    struct Row { const char* name; Samples in; double columnsPerFrame; Samples out; };
    const Row rows[] = {
        { "empty", {}, 1.0, {} },
        { "one frame a column: all kept", framesAt ({ -5, -7, -1 }), 1.0, framesAt ({ -5, -7, -1 }) },
        { "two in a column are kept", framesAt ({ -5, -9 }), 0.5, framesAt ({ -5, -9 }) },
        { "a crowded column keeps its extremes", framesAt ({ -5, -6, -9, -5.5f, -1, -4 }), 0.1,
          { { 2, -9.0f, false }, { 4, -1.0f, false } } },
        { "a flat column keeps one", framesAt ({ -5, -5, -5, -5 }), 0.1, { { 0, -5.0f, false } } },
        { "columns split where the frames cross them", framesAt ({ -1, -2, -3, -4, -5, -6 }), 1.0 / 3.0,
          { { 0, -1.0f, false }, { 2, -3.0f, false }, { 3, -4.0f, false }, { 5, -6.0f, false } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The expected rows show that a flat column keeps only its first frame, and that a crowded
        // column keeps low then high in frame order rather than min-then-max order.
        EXPECT_EQ (keepColumnExtremes (row.in, 0.0, row.columnsPerFrame), row.out);
    }
}

TEST (LevelCurveSummary, KeepsEveryFrameWhileItFitsThenEachBucketsExtremesAndEnds)
{
    LevelCurveSummary summary;
    // Fills exactly maxBuckets frames, so nothing merges yet. Levels cycle through seven values
    // and every fifth frame sets the flag; frame 10 has level -20 + 3 = -17 and the flag set, as
    // the next checks expect.
    for (size_t i = 0; i < LevelCurveSummary::maxBuckets; ++i)
        summary.append (-20.0f + (float) (i % 7), i % 5 == 0);

    auto kept = summary.samples();
    ASSERT_EQ (kept.size(), LevelCurveSummary::maxBuckets);
    EXPECT_EQ (kept[10], (LevelSample { 10, -17.0f, true }));

    // One more frame: pairs merge, and a bucket of two keeps both.
    summary.append (-3.0f, false);
    // One frame past the limit doubles the bucket width. Each bucket of two distinct frames keeps
    // both as its low and high, so all maxBuckets + 1 frames are still returned.
    EXPECT_EQ (summary.framesPerBucket(), 2u);
    kept = summary.samples();
    EXPECT_EQ (kept.size(), LevelCurveSummary::maxBuckets + 1);

    // Ten times longer: bounded, ordered, and the loudest and quietest frames are still there.
    for (size_t i = 0; i < 9 * LevelCurveSummary::maxBuckets; ++i)
        summary.append (i == 20000 ? -1.0f : i == 30000 ? -60.0f : -20.0f + (float) (i % 7), false);
    kept = summary.samples();
    // After ten times as many frames, the output must stay within four times the bucket limit
    // while remaining strictly increasing in frame.
    EXPECT_LE (kept.size(), 4 * LevelCurveSummary::maxBuckets);
    EXPECT_EQ (summary.frameCount(), 10 * LevelCurveSummary::maxBuckets + 1);
    for (size_t i = 1; i < kept.size(); ++i)
        ASSERT_LT (kept[i - 1].frame, kept[i].frame);
    const auto has = [&] (float level) { return std::any_of (kept.begin(), kept.end(), [&] (const auto& s) { return s.level == level; }); };
    EXPECT_TRUE (has (-1.0f));
    EXPECT_TRUE (has (-60.0f));
    // The newest frame must always be present, so the curve reaches the end of the recorded span.
    EXPECT_EQ (kept.back().frame, summary.frameCount() - 1);
}

TEST (LevelCurveSummary, BrokenFramesCountButAreNotKept)
{
    LevelCurveSummary summary;
    // NaN and negative infinity occupy frames 1 and 2. The kept samples retain their original
    // indices 0 and 3, so the gap shows in the frame numbers.
    for (const auto level : { -18.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -12.0f })
        summary.append (level, false);

    EXPECT_EQ (summary.frameCount(), 4u);
    EXPECT_EQ (summary.samples(), (Samples { { 0, -18.0f, false }, { 3, -12.0f, false } }));
}
