#pragma once

#include "engine/weighting/CascadeExchange.h"
#include "engine/meters/CustomRmsFrame.h"
#include "engine/learning/LearnSeries.h"
#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "engine/weighting/CustomWeightingFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// Custom weighted RMS of a mono or stereo signal: filters with the designed
// weighting, closes 100 ms frames tagged with the weighting generation, and
// takes new designs from the message thread through a lock-free exchange.
// Everything but updateSettings runs on the audio thread.
class CustomRmsMeter
{
public:
    static constexpr int ringSize = 128;
    static constexpr size_t historyCapacity = 18000; // 30 minutes of frames

    CustomRmsMeter();

    void prepare (double sampleRate, const CustomWeightedRmsSettings& settings, int64_t generation);
    void reset() noexcept;

    // Message thread: designs the settings at the prepared rate and offers them
    // to the audio thread. False when no slot was free (the design is dropped).
    bool updateSettings (const CustomWeightedRmsSettings& settings, int64_t generation) noexcept;

    void process (const juce::AudioBuffer<float>& buffer) noexcept;

    // RMS in dB over the newest `seconds` (0.5..10, NaN means 3) of frames of
    // the current weighting; -120 when nothing has been measured yet.
    float getRmsDb (double seconds) const noexcept;

    std::shared_ptr<const std::vector<CustomRmsFrame>> snapshotFrames() const;

    // A recording meter keeps up to historyCapacity frames of its own (reserved here, not on
    // the audio thread).
    void setRecordHistory (bool shouldRecord);
    // A learn meter appends its closed frames to the learn's series instead (null: none).
    void recordInto (LearnSeries<CustomRmsFrame>* frameSeries) noexcept { frameSink = frameSeries; }
    bool isRecordingHistory() const noexcept { return recordHistory; }
    const std::vector<CustomRmsFrame>& getFrameHistory() const noexcept { return frameHistory; }
    const CustomRmsFrame& getOpenFrame() const noexcept { return openFrame; }
    int64_t getActiveGeneration() const noexcept { return activeGeneration.load(); }
    double getSampleRate() const noexcept { return sampleRate; }
    int getFrameSamples() const noexcept { return frameSamples; }
    int getCrossfadeLength() const noexcept { return crossfadeLength; }

private:

    using Stereo = std::array<double, 2>;
    struct BiquadState { Stereo z1 {}, z2 {}; }; // both channels of one section
    using StageStates = std::array<BiquadState, FilterStage::maxSections>;
    using FilterStates = std::array<StageStates, CustomWeightingFilter::numStages>;

    void adoptPublishedDesign() noexcept;
    void finishCrossfade() noexcept;
    void processSteady (const float* const* input, int channels, int start, int length) noexcept;
    void processCrossfade (const float* const* input, int channels, int start, int length) noexcept;
    void closeOpenFrame() noexcept;
    void clearFrames() noexcept;
    CustomRmsFrame makeOpenFrame() const noexcept;

    static void tickSection (const BiquadCoefficients& c, BiquadState& state, Stereo& x) noexcept;
    static void tickFilter (const CustomWeightingFilter& filter, FilterStates& states, Stereo& x) noexcept;
    static Stereo readInput (const float* const* input, int channels, int i) noexcept;

    double sampleRate = 48000.0;
    int numChannels = 2;
    int frameSamples = 4800;
    CustomWeightingFilter activeFilter;
    CustomWeightingFilter pendingFilter;
    std::atomic<int64_t> activeGeneration { 1 };
    int64_t pendingGeneration = 1;
    FilterStates activeStates {};
    FilterStates pendingStates {};
    CascadeExchange exchange;
    CascadeExchange::Payload incoming;
    int crossfadeLength = 1;
    int crossfadeRemaining = 0;
    std::array<CustomRmsFrame, ringSize> frameRing {};
    int frameRingPos = 0;
    int frameRingCount = 0;
    CustomRmsFrame openFrame { 0.0, 0, 1 };
    bool recordHistory = false;
    std::vector<CustomRmsFrame> frameHistory;
    LearnSeries<CustomRmsFrame>* frameSink = nullptr;
};
