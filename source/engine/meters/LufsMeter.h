#pragma once

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/KBiquad.h"
#include "engine/meters/RunningLoudnessGate.h"
#include "engine/learning/LearnSeries.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <memory>
#include <vector>

// K-weighted loudness of the first two channels: a sliding window of the
// owner's length, 400 ms momentary blocks every 100 ms with gated integrated
// loudness, a 0.1 LU histogram form of it, and 100 ms energy frames for the
// learning code. Audio thread only; not thread-safe.
class LufsMeter
{
public:
    static constexpr int frameRingSize = 128;

    LufsMeter() = default;

    void prepare (double newSampleRate, double windowSeconds);

    // New integrated measurement and frame history; filters, window, frame ring
    // and histogram carry on.
    void reset();
    void resetHistogram();
    // Forgets the signal as well: filters, window and frame ring start from zero.
    void resetAll();

    void process (const juce::AudioBuffer<float>& buffer);

    // Room for this many 400 ms blocks, so a learn that runs for hours does not
    // reallocate on the audio thread.
    void reserveBlocks (size_t count) { blockEnergies.reserve (count); }

    // For a meter that runs as long as the instance (not on the audio thread): no block
    // list is kept, and the integrated loudness comes from running gate sums, so memory
    // and the cost of a block stay the same however long it runs.
    void keepNoBlockList();
    bool keepsBlockList() const noexcept { return ! runningGate.isAllocated(); }

    // A learn meter appends its blocks and recorded frames to the learn's series instead of
    // its own lists (null: its own lists again). With a block series and no running gate the
    // integrated value is left to whoever reads the series, so a block costs the same however
    // long the learn runs.
    void recordInto (LearnSeries<double>* blockSeries, LearnSeries<AnalysisFrame>* frameSeries) noexcept
    {
        blockSink = blockSeries;
        frameSink = frameSeries;
    }

    // For a meter whose sliding window nobody reads (best before prepare, not on the audio
    // thread): the window's per-sample ring is not kept. getWindowLufs then reads -120.
    void keepNoWindow();

    float getWindowLufs() const;
    float getMomentaryLufs() const;
    float getIntegratedLufs() const { return integratedLufs; }
    float getHistogramLufs();

    // Energy of the newest `seconds` of signal held by the open frame and the
    // frame ring; fewer samples when they hold less.
    AnalysisFrame sumRecentFrames (double seconds) const;

    int64_t getSampleCount() const { return sampleCount; }
    const std::vector<double>& getBlockEnergies() const { return blockEnergies; }
    const std::vector<AnalysisFrame>& frameHistory() const { return recordedFrames; }
    const AnalysisFrame& openFrame() const { return accumulatingFrame; }

    std::shared_ptr<const std::vector<AnalysisFrame>> snapshotFrames() const;
    void clearFrameHistory();
    // Room for this many closed frames in frameHistory().
    void reserveFrames (size_t count) { recordedFrames.reserve (count); }

    double getSampleRate() const { return sampleRate; }
    int getWindowSamples() const { return windowSamples; }
    int getBlockSamples() const { return blockSamples; }
    int getStepSamples() const { return stepSamples; }
    int getFrameSamples() const { return frameSamples; }

    // Set by the owner after prepare.
    int32_t framesEnabled = 1;      // non-zero: close 100 ms frames
    bool recordHistory = true;      // keep every closed frame in frameHistory()

private:
    double sampleRate = 44100.0;
    int32_t numChannels = 2;
    int32_t windowSamples = 0;

    std::vector<KBiquad> preFilters;   // stage 1 (high shelf), one per channel
    std::vector<KBiquad> rlbFilters;   // stage 2 (high-pass), one per channel

    std::vector<float> windowRing;
    int32_t windowPos = 0;
    double windowSum = 0.0;
    int64_t sampleCount = 0;

    std::vector<float> blockRing;
    int32_t blockPos = 0;
    double blockSum = 0.0;
    int32_t blockFill = 0;
    int32_t blockSamples = 0;
    int32_t stepSamples = 0;
    int32_t samplesToNextBlock = 0;
    std::vector<double> blockEnergies;
    RunningLoudnessGate runningGate; // replaces blockEnergies once allocated
    float integratedLufs = -120.0f;

    std::vector<double> histogramSums;
    std::vector<int32_t> histogramCounts;
    uint64_t blockCount = 0;
    uint64_t histogramCacheKey = 0;
    float histogramCacheLufs = -120.0f;

    std::vector<AnalysisFrame> frameRing;
    int32_t frameRingPos = 0;
    int32_t frameRingCount = 0;
    int32_t frameSamples = 0;
    AnalysisFrame accumulatingFrame;
    std::vector<AnalysisFrame> recordedFrames;
    LearnSeries<double>* blockSink = nullptr;
    LearnSeries<AnalysisFrame>* frameSink = nullptr;

    int nextRunLength (int remaining) const;
    bool windowKept = true;

    template <int Channels, bool Window>
    void filterRun (const float* left, const float* right, int numSamples);
    void finishRun (int numSamples);
    void emitBlock();
    void closeFrame();
};
