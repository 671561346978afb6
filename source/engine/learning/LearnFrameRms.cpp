/*
 * Measures windowed RMS over learn frames, each of which holds a sum of squared samples and a
 * sample count. The window length W, in samples, is the largest frame count times the RMS time
 * times 10. trailingWindow adds frames backwards from a frame until W samples are covered, taking
 * only a share of the frame that overshoots. The averaging functions average the per-window dB
 * values over a trim range and skip quiet windows. The curve functions give one dB value per frame
 * for the chart. Custom variants clamp the RMS time to 0.5–10 s; the K-weighted ones only replace
 * non-finite times.
 */
#include "engine/learning/LearnFrameRms.h"

#include "engine/learning/LearnEvaluation.h"
#include "engine/meters/LevelConversions.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float noLevel = (float) kNoLevelDb;
    constexpr double quietestWindowEnergy = 1.0e-7; // -70 dB: quieter windows don't count

    // Keeps llround in range whatever the frame counts and RMS time.
    int64_t roundWindowSamples (double samples)
    {
        // The result is at least 1, so a window always covers some samples.
        return std::max<int64_t> (1, std::llround (std::min (samples, 1.0e15)));
    }

    float rmsTimeOrDefault (float seconds)
    {
        return std::isfinite (seconds) ? seconds : 3.0f;
    }

    float clampedRmsTime (float seconds)
    {
        return std::clamp (rmsTimeOrDefault (seconds), 0.5f, 10.0f);
    }

    int64_t samplesOf (int32_t count)
    {
        // A negative count adds no samples.
        return std::max<int32_t> (0, count);
    }

    template <typename Frame>
    int64_t largestCount (const std::vector<Frame>& frames, int first, int last)
    {
        int64_t largest = 0;
        // The bounds are clipped to the vector, so a range past the end is safe.
        for (int k = std::max (0, first); k < std::min (last, (int) frames.size()); ++k)
            largest = std::max<int64_t> (largest, frames[(size_t) k].count);
        return largest;
    }

    struct WindowTotal
    {
        double sum = 0.0;
        int64_t samples = 0;
    };

    // The trailing window of W samples ending at frame j, reaching back no further
    // than frame `oldest`. Whole frames newest first; the oldest frame that
    // overshoots W contributes its share. sumOf picks which energy a frame adds.
    template <typename Frame, typename SumOf>
    WindowTotal trailingWindow (const std::vector<Frame>& frames, int oldest, int j, int64_t W, SumOf sumOf)
    {
        WindowTotal total;

        // The walk stops at `oldest` even if W is not yet filled, so early windows are shorter
        // than W.
        for (int k = j; k >= oldest && total.samples < W; --k)
        {
            const auto& frame = frames[(size_t) k];
            const double sum = sumOf (frame);
            const int64_t count = samplesOf (frame.count);

            // For example, with W 1000 and 900 samples so far, a frame of 480 samples adds 100/480
            // of its sum, and samples become exactly 1000.
            if (count > 0 && total.samples + count > W)
            {
                total.sum += sum * (double) (W - total.samples) / (double) count;
                total.samples = W;
            }
            else
            {
                total.sum += sum;
                total.samples += count;
            }
        }

        return total;
    }

    // Negative or non-finite energy can't come from a square; it counts as silence.
    double nonNegativeSum (const AnalysisFrame& frame)
    {
        return std::isfinite (frame.sum) && frame.sum > 0.0 ? frame.sum : 0.0;
    }

    double meanOf (const WindowTotal& window)
    {
        return window.samples > 0 ? window.sum / (double) window.samples : 0.0;
    }

    struct DbAverage
    {
        double total = 0.0;
        int count = 0;

        void add (double meanEnergy)
        {
            if (std::isfinite (meanEnergy) && meanEnergy >= quietestWindowEnergy)
            {
                // The average is taken over dB values, not over energies.
                total += 10.0 * std::log10 (meanEnergy);
                ++count;
            }
        }

        // If no window passes the threshold, the result is the no-level value.
        float result() const { return count > 0 ? (float) (total / count) : noLevel; }
    };
}

int64_t windowSamplesForFrames (const std::vector<AnalysisFrame>& frames, int first, int last, float seconds)
{
    const int64_t largest = largestCount (frames, first, last);
    if (largest <= 0)
        return 0;

    // For example, a largest count of 4800 and 3 s give 4800 × 3 × 10 = 144000 samples.
    return roundWindowSamples ((double) largest * (double) rmsTimeOrDefault (seconds) * 10.0);
}

float averageWindowedRmsDb (const std::vector<AnalysisFrame>& frames, float start, float end, float seconds)
{
    const auto range = trimToIndexRange ((int) frames.size(), start, end);
    if (range.size() <= 0)
        return noLevel;

    const int64_t W = windowSamplesForFrames (frames, range.first, range.last, seconds);
    if (W <= 0)
        return noLevel;

    DbAverage average;
    for (int j = range.first; j < range.last; ++j)
        average.add (meanOf (trailingWindow (frames, range.first, j, W, nonNegativeSum)));

    return average.result();
}

float averageCustomWindowedRmsDb (const std::vector<CustomRmsFrame>& frames, float start, float end,
                                  float seconds, int count)
{
    // count limits the frames to the entries both sides share.
    const int n = std::min (count, (int) frames.size());
    if (n <= 0)
        return noLevel;

    const float s = std::clamp (std::isfinite (start) ? start : 0.0f, 0.0f, 1.0f);
    const float e = std::clamp (std::isfinite (end) ? end : 1.0f, 0.0f, 1.0f);
    // Start is floored and end is ceiled, with at least one entry; for example, n 10 with 0.25 to
    // 0.75 gives frames 2 to 8.
    const int first = std::min (n - 1, (int) std::floor ((float) n * std::min (s, e)));
    const int last = std::max (first + 1, std::min (n, (int) std::ceil ((float) n * std::max (s, e))));

    const int64_t W = roundWindowSamples (10.0 * (double) largestCount (frames, first, last)
                                          * (double) clampedRmsTime (seconds));
    // Frames with no samples add no energy, so they can't inflate a window's mean.
    const auto positiveFramesOnly = [] (const CustomRmsFrame& f) { return f.count > 0 ? f.sum : 0.0; };

    DbAverage average;
    for (int j = first; j < last; ++j)
    {
        const auto window = trailingWindow (frames, first, j, W, positiveFramesOnly);
        average.add (window.samples >= 1 ? window.sum / (double) window.samples : 0.0);
    }

    return average.result();
}

std::vector<float> windowedRmsCurve (const std::vector<AnalysisFrame>& frames, float seconds)
{
    const int n = (int) frames.size();
    // The curve spans every frame and ignores the trim, so the chart can show the trimmed-out
    // parts too.
    const int64_t W = windowSamplesForFrames (frames, 0, n, seconds);
    if (W <= 0)
        return {};

    std::vector<float> curve;
    curve.reserve ((size_t) n);
    for (int j = 0; j < n; ++j)
        curve.push_back ((float) energyToDb (meanOf (trailingWindow (frames, 0, j, W, nonNegativeSum))));

    return curve;
}

std::vector<float> customWindowedRmsCurve (const std::vector<CustomRmsFrame>& frames, float seconds)
{
    const int n = (int) frames.size();
    const int64_t largest = largestCount (frames, 0, n);
    if (largest <= 0)
        return {};

    // For example, a largest count of 4800 and an RMS time of 20 s, clamped to 10 s, give 480000
    // samples.
    const int64_t W = roundWindowSamples ((double) clampedRmsTime (seconds) * 10.0 * (double) largest);
    const auto rawSum = [] (const CustomRmsFrame& f) { return f.sum; };

    std::vector<float> curve;
    curve.reserve ((size_t) n);
    for (int j = 0; j < n; ++j)
    {
        const auto window = trailingWindow (frames, 0, j, W, rawSum);
        const double mean = meanOf (window);
        // An empty window or a non-finite mean is drawn at the no-level value, so the curve stays
        // finite.
        curve.push_back (window.samples > 0 && std::isfinite (mean) ? (float) energyToDb (mean) : noLevel);
    }

    return curve;
}
