/*
 * Runs a two-stage K-weighting filter over each channel and feeds the summed squared output into
 * several measures at once. These are a sliding window of set length, a 400 ms block ring emitted
 * every 100 ms to the block list, running gate, block sink and histogram, and 100 ms frames kept
 * in a ring and optionally recorded. process splits each buffer into runs that end where a ring
 * wraps, a frame closes or a block falls due. filterRun filters each run using local copies of the
 * states, then finishRun advances the positions and fires those events. prepare must run before
 * process.
 */
#include "engine/meters/LufsMeter.h"

#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    // Squared output of one channel's two K stages. A sample that is not a
    // finite number restarts that channel's filters and counts as silence, so
    // one bad sample cannot poison the meter for good.
    inline double weightedSquare (KBiquad& pre, KBiquad& rlb, float sample) noexcept
    {
        if (! std::isfinite (sample))
        {
            pre.clearState();
            rlb.clearState();
            return 0.0;
        }

        const double y = rlb.process (pre.process (static_cast<double> (sample)));
        return y * y;
    }

    // Adds frames until result holds target samples, and a frame that would overshoot adds a
    // prorated share. E.g. with target 24000, result at 22000 and a 4800-sample frame, 2000/4800
    // of the frame's sum is added and count becomes 24000.
    void addFrameShare (AnalysisFrame& result, const AnalysisFrame& frame, int32_t target)
    {
        if (frame.count <= 0)
            return;

        const int32_t needed = target - result.count;

        if (frame.count > needed)
        {
            result.sum += static_cast<double> (needed) / static_cast<double> (frame.count) * frame.sum;
            result.count = target;
        }
        else
        {
            result.sum += frame.sum;
            result.count += frame.count;
        }
    }
}

void LufsMeter::prepare (double newSampleRate, double windowSeconds)
{
    sampleRate = newSampleRate;
    numChannels = 2;
    // At 48 kHz a 3 s window is 144000 samples.
    windowSamples = std::max (1, roundHalfAwayFromZero (newSampleRate * windowSeconds));

    preFilters.assign (2, KBiquad {});
    rlbFilters.assign (2, KBiquad {});
    const auto stage1 = makeKWeightingStage1 (newSampleRate);
    const auto stage2 = makeKWeightingStage2 (newSampleRate);

    for (auto& f : preFilters)
        f.setCoefficients (stage1);

    for (auto& f : rlbFilters)
        f.setCoefficients (stage2);

    // Without a kept window the ring still has one element, because process treats an empty ring
    // as not prepared.
    windowRing.assign (windowKept ? static_cast<size_t> (windowSamples) : 1, 0.0f);
    windowPos = 0;
    windowSum = 0.0;

    // Blocks are 400 ms long and stepped every 100 ms, which is 19200 and 4800 samples at 48 kHz.
    // The first block falls due once the ring has been filled once.
    blockSamples = std::max (1, roundHalfAwayFromZero (0.4 * newSampleRate));
    stepSamples = std::max (1, roundHalfAwayFromZero (0.1 * newSampleRate));
    blockRing.assign (static_cast<size_t> (blockSamples), 0.0f);
    samplesToNextBlock = blockSamples;
    blockPos = 0;
    blockSum = 0.0;
    blockFill = 0;
    blockEnergies.clear();
    runningGate.clear();

    histogramSums.assign (loudnesshistogram::numBins, 0.0);
    histogramCounts.assign (loudnesshistogram::numBins, 0);
    integratedLufs = static_cast<float> (kNoLevelDb);
    histogramCacheLufs = static_cast<float> (kNoLevelDb);

    frameSamples = std::max (1, roundHalfAwayFromZero (0.1 * newSampleRate));
    frameRing.assign (frameRingSize, AnalysisFrame {});
    frameRingPos = 0;
    frameRingCount = 0;
    accumulatingFrame = {};
    recordedFrames.clear();
}

void LufsMeter::keepNoWindow()
{
    windowKept = false;
    if (windowRing.size() > 1)
    {
        windowRing.assign (1, 0.0f); // still marks the meter as prepared
        windowRing.shrink_to_fit();
    }
    windowPos = 0;
    windowSum = 0.0;
}

void LufsMeter::keepNoBlockList()
{
    runningGate.allocate();
    // The stored block list is released and the integrated value restarts from -120.
    blockEnergies.clear();
    blockEnergies.shrink_to_fit();
    integratedLufs = static_cast<float> (kNoLevelDb);
}

void LufsMeter::reset()
{
    // Restarts the block and gating measures but keeps the filter states, the window, the frame
    // ring and the histogram; resetAll clears those as well.
    sampleCount = 0;
    std::fill (blockRing.begin(), blockRing.end(), 0.0f);
    blockPos = 0;
    blockSum = 0.0;
    blockFill = 0;
    samplesToNextBlock = blockSamples;
    blockEnergies.clear();
    runningGate.clear();
    integratedLufs = static_cast<float> (kNoLevelDb);
    accumulatingFrame = {};
    recordedFrames.clear();
}

void LufsMeter::resetHistogram()
{
    std::fill (histogramSums.begin(), histogramSums.end(), 0.0);
    std::fill (histogramCounts.begin(), histogramCounts.end(), 0);
    // Bumping blockCount and matching the cache key to it makes getHistogramLufs return the cached
    // -120 without recomputing until the next block is counted.
    ++blockCount;
    histogramCacheKey = blockCount;
    histogramCacheLufs = static_cast<float> (kNoLevelDb);
}

void LufsMeter::resetAll()
{
    for (auto& f : preFilters)
        f.clearState();

    for (auto& f : rlbFilters)
        f.clearState();

    std::fill (windowRing.begin(), windowRing.end(), 0.0f);
    windowPos = 0;
    windowSum = 0.0;
    std::fill (frameRing.begin(), frameRing.end(), AnalysisFrame {});
    frameRingPos = 0;
    frameRingCount = 0;
    reset();
    resetHistogram();
}

void LufsMeter::process (const juce::AudioBuffer<float>& buffer)
{
    const int numSamples = buffer.getNumSamples();

    // An empty window ring means prepare has not run.
    if (numSamples <= 0 || buffer.getNumChannels() <= 0 || windowRing.empty())
        return;

    // Channels beyond two are ignored, and a mono buffer runs only the first channel's filters.
    const int channels = std::min (buffer.getNumChannels(), static_cast<int> (numChannels));
    const float* left = buffer.getReadPointer (0);
    const float* right = channels > 1 ? buffer.getReadPointer (1) : nullptr;

    // Runs end exactly where a ring wraps, a frame closes or a block is due,
    // so the per-sample loop has no bookkeeping branches.
    for (int done = 0; done < numSamples;)
    {
        const int run = nextRunLength (numSamples - done);

        if (right != nullptr)
            windowKept ? filterRun<2, true> (left + done, right + done, run) : filterRun<2, false> (left + done, right + done, run);
        else
            windowKept ? filterRun<1, true> (left + done, nullptr, run) : filterRun<1, false> (left + done, nullptr, run);

        finishRun (run);
        done += run;
    }
}

int LufsMeter::nextRunLength (int remaining) const
{
    // E.g. with blockPos at 19000 of 19200, 300 samples to the next block and 512 remaining, the
    // run is 200 samples, provided the window and frame ends are further off.
    int run = std::min ({ remaining,
                          windowKept ? windowSamples - windowPos : remaining,
                          blockSamples - blockPos,
                          samplesToNextBlock });

    if (framesEnabled != 0)
        run = std::min (run, frameSamples - accumulatingFrame.count);

    // At least one sample, so the loop in process always advances.
    return std::max (1, run);
}

template <int Channels, bool Window>
void LufsMeter::filterRun (const float* left, const float* right, int numSamples)
{
    // Filter states and sums are worked on in locals and written back at the end of the run. For
    // mono, the second pair is copied in but never stored back.
    KBiquad pre0 = preFilters[0], rlb0 = rlbFilters[0];
    KBiquad pre1 = preFilters[1], rlb1 = rlbFilters[1];
    [[maybe_unused]] float* window = windowRing.data() + windowPos;
    float* block = blockRing.data() + blockPos;
    double frameSum = accumulatingFrame.sum;
    double wSum = windowSum;
    double bSum = blockSum;

    for (int i = 0; i < numSamples; ++i)
    {
        double energy = weightedSquare (pre0, rlb0, left[i]);

        if constexpr (Channels == 2)
            energy += weightedSquare (pre1, rlb1, right[i]);

        frameSum += energy;

        // The window and block rings store the energy rounded to float, and the running sums add
        // and later subtract that same rounded value, so overwriting a sample removes exactly what
        // it once added.
        const float rounded = static_cast<float> (energy);
        if constexpr (Window)
        {
            wSum += static_cast<double> (rounded) - static_cast<double> (window[i]);
            window[i] = rounded;
        }
        bSum += static_cast<double> (rounded) - static_cast<double> (block[i]);
        block[i] = rounded;
    }

    preFilters[0] = pre0;
    rlbFilters[0] = rlb0;

    if constexpr (Channels == 2)
    {
        preFilters[1] = pre1;
        rlbFilters[1] = rlb1;
    }

    // The frame sum is kept only while frames are enabled, and finishRun likewise counts frame
    // samples only then.
    if (framesEnabled != 0)
        accumulatingFrame.sum = frameSum;

    windowSum = wSum;
    blockSum = bSum;
}

void LufsMeter::finishRun (int numSamples)
{
    if (windowKept)
    {
        windowPos += numSamples;

        if (windowPos >= windowSamples)
            windowPos = 0;
    }

    blockPos += numSamples;

    if (blockPos >= blockSamples)
        blockPos = 0;

    // blockFill saturates at the block length, so blocks are emitted only once the ring holds a
    // full 400 ms of real samples.
    blockFill = std::min (blockFill + numSamples, blockSamples);
    samplesToNextBlock -= numSamples;

    if (framesEnabled != 0)
    {
        accumulatingFrame.count += numSamples;

        // When both fall at the same run end, the frame closes before the block is emitted.
        if (accumulatingFrame.count >= frameSamples)
            closeFrame();
    }

    if (samplesToNextBlock <= 0)
    {
        // After the first block, one is due every stepSamples, so at 48 kHz consecutive blocks
        // share 14400 samples.
        samplesToNextBlock = stepSamples;

        if (blockFill >= blockSamples)
            emitBlock();
    }

    sampleCount += numSamples;
}

void LufsMeter::emitBlock()
{
    // Clamped at zero so that rounding in the running sum cannot give a negative mean.
    const double meanEnergy = std::max (blockSum, 0.0) / static_cast<double> (blockSamples);

    // Silent blocks stay in the list (they never pass the gate) so that block
    // indices of two meters fed in step keep pairing up.
    if (blockSink != nullptr)
        blockSink->append (meanEnergy);
    // The sink always receives the block. The block then goes either to the running gate or, when
    // the list is kept and no sink is set, to blockEnergies.
    if (! keepsBlockList())
        runningGate.add (meanEnergy);
    else if (blockSink == nullptr)
        blockEnergies.push_back (meanEnergy);

    if (meanEnergy > kSilentEnergy && ! histogramSums.empty())
    {
        // Uses the same LUFS conversion as energyToLufs. Blocks below -70 LUFS get bin -1 and stay
        // out of the histogram.
        const int bin = loudnesshistogram::binForLufs (10.0 * std::log10 (meanEnergy) - 0.691);

        if (bin >= 0)
        {
            histogramSums[static_cast<size_t> (bin)] += meanEnergy;
            histogramCounts[static_cast<size_t> (bin)] += 1;
        }
    }

    // Counting the block invalidates the histogram cache.
    ++blockCount;
    // With a kept list and a sink set, integratedLufs is left as it was; otherwise the whole list
    // is gated again after every block.
    if (! keepsBlockList())
        integratedLufs = runningGate.integratedLufs();
    else if (blockSink == nullptr)
        integratedLufs = integratedLufsOfRange (blockEnergies, 0, static_cast<int> (blockEnergies.size()));
}

void LufsMeter::closeFrame()
{
    if (! frameRing.empty())
    {
        frameRing[static_cast<size_t> (frameRingPos)] = accumulatingFrame;
        frameRingPos = (frameRingPos + 1) % frameRingSize;
        frameRingCount = std::min (frameRingCount + 1, frameRingSize);
    }

    // The ring gets every frame whenever it is non-empty. Recorded frames go to the sink when one
    // is set, and to recordedFrames otherwise.
    if (recordHistory)
    {
        if (frameSink != nullptr)
            frameSink->append (accumulatingFrame);
        else
            recordedFrames.push_back (accumulatingFrame);
    }

    accumulatingFrame = {};
}

float LufsMeter::getWindowLufs() const
{
    // Returns -120 once the window has been switched off.
    if (windowSamples <= 0 || ! windowKept)
        return static_cast<float> (kNoLevelDb);

    return static_cast<float> (energyToLufs (std::max (windowSum, 0.0) / windowSamples));
}

float LufsMeter::getMomentaryLufs() const
{
    if (blockSamples <= 0)
        return static_cast<float> (kNoLevelDb);

    // The sum is divided by the full block length even before the ring has filled, so during the
    // first 400 ms the value reads low: a half-full ring gives half the energy, about 3 dB down.
    return static_cast<float> (energyToLufs (std::max (blockSum, 0.0) / blockSamples));
}

float LufsMeter::getHistogramLufs()
{
    if (blockCount != histogramCacheKey)
    {
        histogramCacheLufs = loudnesshistogram::gatedLufs (histogramSums, histogramCounts);
        histogramCacheKey = blockCount;
    }

    return histogramCacheLufs;
}

AnalysisFrame LufsMeter::sumRecentFrames (double seconds) const
{
    // seconds becomes a sample target, which is filled newest first, the partial frame before the
    // closed ones.
    const int32_t target = std::max (1, roundHalfAwayFromZero (seconds * sampleRate));
    AnalysisFrame result;
    addFrameShare (result, accumulatingFrame, target);

    const int ringSize = static_cast<int> (frameRing.size());

    for (int i = 0; i < frameRingCount && result.count < target; ++i)
    {
        // The double modulo keeps the index in range when frameRingPos - 1 - i is negative: with
        // position 0 and 100 entries, i = 0 gives 99.
        const int index = ((frameRingPos - 1 - i) % ringSize + ringSize) % ringSize;
        addFrameShare (result, frameRing[static_cast<size_t> (index)], target);
    }

    return result;
}

std::shared_ptr<const std::vector<AnalysisFrame>> LufsMeter::snapshotFrames() const
{
    // Copies the recorded frames and appends the partial frame when it holds samples.
    auto frames = std::make_shared<std::vector<AnalysisFrame>> ();
    frames->reserve (recordedFrames.size() + 1);
    frames->assign (recordedFrames.begin(), recordedFrames.end());

    if (accumulatingFrame.count > 0)
        frames->push_back (accumulatingFrame);

    return frames;
}

void LufsMeter::clearFrameHistory()
{
    // Only the recorded list and the partial frame are dropped; the frame ring read by
    // sumRecentFrames keeps its contents.
    accumulatingFrame = {};
    recordedFrames.clear();
}
