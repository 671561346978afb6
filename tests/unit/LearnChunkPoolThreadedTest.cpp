// Learn chunks between an audio thread and the message thread: the audio thread grows a series
// from the pool and gives its chunks back at every new learn while the message thread keeps
// chunks offered and frees what comes back. Every entry lands where it was appended, and the
// sanitizers see any chunk used by both threads or freed twice.
#include "engine/learning/LearnSeries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
TEST (LearnChunkPoolThreaded, AudioThreadGrowsAndReturnsWhileTheMessageThreadOffers)
{
    LearnChunkPool pool;
    pool.keepOffered (4);
    std::atomic<bool> running { true };
    std::vector<size_t> learnSizes;
    bool inOrder = true;
    int64_t largestStride = 0;

    std::thread audio ([&]
    {
        LearnSeries<double> series;
        series.drawFrom (&pool);
        for (int learn = 0; learn < 40; ++learn)
        {
            series.clear();
            const int entries = 3000 + learn * 500;
            for (int i = 0; i < entries; ++i)
                series.append ((double) i);

            double expected = 0.0;
            series.forEach ([&] (double entry, int64_t weight)
            {
                inOrder = inOrder && entry == expected;
                expected += (double) weight;
            });
            largestStride = std::max (largestStride, series.entryStride());
            learnSizes.push_back (series.size());
        }
        running = false;
    });

    while (running.load())
        pool.keepOffered (4);
    audio.join();
    pool.keepOffered (0);

    EXPECT_TRUE (inOrder); // a coarser series keeps the first of every group, at its place
    EXPECT_EQ (learnSizes.size(), 40u);
    EXPECT_GE (largestStride, 1);
}

TEST (LearnChunkPool, ASeriesWithoutChunksKeepsTheWholeLearnCoarser)
{
    LearnChunkPool empty;
    LearnSeries<AnalysisFrame> frames;
    frames.drawFrom (&empty);
    const auto appended = (int) LearnSeries<AnalysisFrame>::perChunk * 5 + 3;
    for (int i = 0; i < appended; ++i)
        frames.append ({ 1.0, 10 });

    double sum = 0.0;
    int64_t count = 0;
    frames.forEach ([&] (const AnalysisFrame& f, int64_t) { sum += f.sum; count += f.count; });
    EXPECT_EQ (frames.entryStride(), 8);
    EXPECT_LE (frames.size(), LearnSeries<AnalysisFrame>::perChunk + 1);
    EXPECT_DOUBLE_EQ (sum, (double) appended); // no frame is lost, only merged
    EXPECT_EQ (count, (int64_t) appended * 10);
}
} // namespace
