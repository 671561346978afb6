#pragma once

#include <cstddef>
#include <vector>

// One frame of a level curve as the chart draws it.
struct LevelSample
{
    size_t frame = 0;
    float level = 0.0f;
    bool gated = false;

    bool operator== (const LevelSample& other) const
    {
        return frame == other.frame && level == other.level && gated == other.gated;
    }
};

// A level curve summarised in buckets of 2^k consecutive frames, each keeping its first, lowest,
// highest and last finite frame. While the curve fits, a bucket holds one frame and nothing is
// lost; past that, neighbouring buckets merge, so that a paint walks a bounded number of samples
// however long the learn. Appending a frame costs O(1) amortised. Frames that are not finite
// numbers are counted but kept out.
class LevelCurveSummary
{
public:
    static constexpr size_t maxBuckets = 4096;

    void clear();
    void append (float level, bool gated);

    size_t frameCount() const noexcept { return frames; }
    size_t framesPerBucket() const noexcept { return bucketFrames; }

    // The kept samples in frame order, without repeats.
    std::vector<LevelSample> samples() const;

private:
    struct Bucket
    {
        bool empty = true;
        LevelSample first, lowest, highest, last;

        void add (const LevelSample&);
        void add (const Bucket&);
    };

    void mergeNeighbours();

    std::vector<Bucket> buckets;
    size_t bucketFrames = 1;
    size_t frames = 0;
};
