/*
 * Collects a level curve frame by frame into a bounded list of buckets and hands back the kept
 * samples for drawing. append counts every frame. When the next frame's bucket index would reach
 * maxBuckets, mergeNeighbours folds pairs of buckets together and doubles bucketFrames.
 * Bucket::add keeps each bucket's first, lowest, highest and last finite sample. samples walks the
 * buckets in order and emits each one's kept samples sorted by frame.
 */
#include "ui/LearnHistoryChartSummary.h"

#include <algorithm>
#include <cmath>

// The first sample fills all four slots. Later samples replace lowest or highest only on a
// strictly smaller or larger level, so a tie keeps the earlier frame; last always moves.
void LevelCurveSummary::Bucket::add (const LevelSample& s)
{
    if (empty)
    {
        empty = false;
        first = lowest = highest = last = s;
        return;
    }
    if (s.level < lowest.level)
        lowest = s;
    if (s.level > highest.level)
        highest = s;
    last = s;
}

// later must hold frames after this bucket's, since first stays and last is taken from later.
void LevelCurveSummary::Bucket::add (const Bucket& later)
{
    if (later.empty)
        return;
    if (empty)
    {
        *this = later;
        return;
    }
    if (later.lowest.level < lowest.level)
        lowest = later.lowest;
    if (later.highest.level > highest.level)
        highest = later.highest;
    last = later.last;
}

void LevelCurveSummary::clear()
{
    buckets.clear();
    bucketFrames = 1;
    frames = 0;
}

void LevelCurveSummary::mergeNeighbours()
{
    // Bucket i lands in i / 2. An odd count leaves the final merged bucket fed by one bucket only.
    std::vector<Bucket> merged ((buckets.size() + 1) / 2);
    for (size_t i = 0; i < buckets.size(); ++i)
        merged[i / 2].add (buckets[i]);
    buckets = std::move (merged);
    bucketFrames *= 2;
}

void LevelCurveSummary::append (float level, bool gated)
{
    // The frame is counted even when its level is not finite.
    const size_t frame = frames++;
    // Example: at bucketFrames 1 and frame 4096, 4096 / 1 reaches 4096, so the buckets merge to
    // 2048 of two frames each and the index becomes 2048; one merge always brings the index back
    // under the limit.
    if (frame / bucketFrames >= maxBuckets)
        mergeNeighbours();

    const size_t index = frame / bucketFrames;
    // Grown before the finiteness test, so a bucket holding only non-finite frames still exists,
    // stays empty and is skipped later.
    if (index >= buckets.size())
        buckets.resize (index + 1);
    if (std::isfinite (level))
        buckets[index].add (LevelSample { frame, level, gated });
}

std::vector<LevelSample> LevelCurveSummary::samples() const
{
    std::vector<LevelSample> out;
    // At most four samples per bucket and at most one per frame.
    out.reserve (std::min (frames, buckets.size() * 4));

    for (const auto& b : buckets)
    {
        if (b.empty)
            continue;
        LevelSample kept[] { b.first, b.lowest, b.highest, b.last };
        std::sort (std::begin (kept), std::end (kept), [] (const auto& x, const auto& y) { return x.frame < y.frame; });
        // Several slots can hold the same frame. After sorting, equal frames sit next to each
        // other, so comparing with the previous entry drops the repeats.
        for (size_t i = 0; i < 4; ++i)
            if (i == 0 || kept[i].frame != kept[i - 1].frame)
                out.push_back (kept[i]);
    }
    return out;
}
