/*
 * Measures a custom-weighted RMS level on the audio thread. process filters each sample with the
 * active weighting, sums both channels' squares into 100 ms frames, and pushes each closed frame
 * into a 128-entry ring plus either a learn series or an optional history. A new design is built
 * by updateSettings on the message thread and handed over through the exchange. The next process
 * call adopts it, clears every frame, and runs the incoming filter on its own for a 20 ms settling
 * period before it replaces the active one. Each frame carries the generation that was active when
 * it was opened, and getRmsDb reads the newest frames back as a level.
 */
#include "engine/meters/CustomRmsMeter.h"

#include "engine/weighting/CustomWeightingDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double denormalFloor = 1e-30;

    // A NaN or infinite input sample becomes 0 and the filters keep running on it, so when
    // measuring it still takes up one sample of the frame.
    double finiteOrZero (float sample) noexcept
    {
        const auto x = (double) sample;
        return std::isfinite (x) ? x : 0.0;
    }

    // Floors at -120 both for silence below 1e-12 and for a non-finite energy.
    float energyToDbChecked (double energy) noexcept
    {
        if (! std::isfinite (energy) || energy < 1e-12)
            return -120.0f;

        return (float) (10.0 * std::log10 (energy));
    }
}

CustomRmsMeter::CustomRmsMeter() = default;

void CustomRmsMeter::prepare (double newSampleRate, const CustomWeightedRmsSettings& settings, int64_t generation)
{
    sampleRate = sanitizeWeightingSampleRate (newSampleRate);
    numChannels = 2;
    // At 48 kHz a frame is 4800 samples and the 20 ms hand-over below is 960 samples; the max
    // keeps both at least one sample at very low rates.
    frameSamples = std::max (1, (int) std::lround (0.1 * sampleRate));
    activeFilter = designCustomWeightingFilter (settings, sampleRate);
    // Pending equals active here, so if the reset below finishes an interrupted hand-over, it
    // lands on this new design.
    pendingFilter = activeFilter;
    activeGeneration.store (generation);
    pendingGeneration = generation;
    crossfadeLength = std::max (1, (int) std::lround (0.02 * sampleRate));
    exchange.clear();
    if (recordHistory)
        frameHistory.reserve (historyCapacity);
    reset();
}

void CustomRmsMeter::reset() noexcept
{
    // A hand-over still in progress is completed rather than dropped, so the
    // meter never keeps measuring with a weighting that has been replaced.
    if (crossfadeRemaining > 0)
        finishCrossfade();

    activeStates = {};
    pendingStates = {};
    clearFrames();
}

bool CustomRmsMeter::updateSettings (const CustomWeightedRmsSettings& settings, int64_t generation) noexcept
{
    // The design uses sampleRate from the last prepare, so a design offered before any prepare is
    // built for the default 48 kHz.
    CascadeExchange::Payload payload;
    payload.filter = designCustomWeightingFilter (settings, sampleRate);
    payload.generation = generation;
    return exchange.tryWrite (payload);
}

void CustomRmsMeter::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    // Checked once per buffer, so a new design only takes effect at a buffer boundary.
    adoptPublishedDesign();

    const auto channels = std::min (buffer.getNumChannels(), numChannels);
    const auto numSamples = buffer.getNumSamples();

    // Channels beyond two are ignored. A buffer with no channels or no samples leaves the filter
    // and frames untouched, although a design adopted just above has already started its
    // hand-over.
    if (channels < 1 || numSamples <= 0)
        return;

    const auto* const* input = buffer.getArrayOfReadPointers();
    auto start = 0;

    // A hand-over can span several buffers, and measuring resumes with the new filter in the same
    // buffer. E.g. with 960 remaining and a 512-sample buffer, all 512 samples go to the crossfade
    // and the next buffer starts with the last 448.
    if (crossfadeRemaining > 0)
    {
        const auto length = std::min (numSamples, crossfadeRemaining);
        processCrossfade (input, channels, 0, length);
        start = length;
    }

    if (start < numSamples)
        processSteady (input, channels, start, numSamples - start);
}

void CustomRmsMeter::adoptPublishedDesign() noexcept
{
    if (! exchange.tryRead (incoming))
        return;

    pendingFilter = incoming.filter;
    pendingGeneration = incoming.generation;
    // The incoming filter starts from silence and settles over crossfadeLength samples before it
    // takes over.
    pendingStates = {};
    crossfadeRemaining = crossfadeLength;
    clearFrames(); // frames of the old weighting must not mix with the new ones
}

// The settled pending state is copied over, so the new active filter continues without a restart.
// The open frame is reopened so that it carries the new generation.
void CustomRmsMeter::finishCrossfade() noexcept
{
    crossfadeRemaining = 0;
    activeFilter = pendingFilter;
    activeStates = pendingStates;
    activeGeneration.store (pendingGeneration);
    openFrame = makeOpenFrame();
}

// One section in transposed direct form II, both channels side by side (the
// compiler pairs them into vector instructions). A section that has blown up
// is restarted from silence; tiny states are flushed to keep denormals away.
void CustomRmsMeter::tickSection (const BiquadCoefficients& c, BiquadState& state, Stereo& x) noexcept
{
    Stereo y, z1, z2;

    for (int ch = 0; ch < 2; ++ch)
    {
        y[ch] = c.b0 * x[ch] + state.z1[ch];
        z1[ch] = c.b1 * x[ch] - c.a1 * y[ch] + state.z2[ch];
        z2[ch] = c.b2 * x[ch] - c.a2 * y[ch];
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        // v - v is 0 for every finite v and NaN otherwise.
        const bool blownUp = (y[ch] - y[ch]) + (z1[ch] - z1[ch]) + (z2[ch] - z2[ch]) != 0.0;
        // A blown-up channel outputs 0 and both its states restart from silence; the other channel
        // is unaffected.
        x[ch] = blownUp ? 0.0 : y[ch];
        state.z1[ch] = (blownUp || std::abs (z1[ch]) < denormalFloor) ? 0.0 : z1[ch];
        state.z2[ch] = (blownUp || std::abs (z2[ch]) < denormalFloor) ? 0.0 : z2[ch];
    }
}

void CustomRmsMeter::tickFilter (const CustomWeightingFilter& filter, FilterStates& states, Stereo& x) noexcept
{
    for (size_t s = 0; s < filter.stages.size(); ++s)
    {
        const auto& stage = filter.stages[s];

        if (! stage.enabled)
            continue;

        // Only the first sectionCount sections of an enabled stage run. A disabled stage leaves
        // both the signal and its states untouched, and states[s] always pairs with stages[s].
        for (int k = 0; k < stage.sectionCount; ++k)
            tickSection (stage.sections[(size_t) k], states[s][(size_t) k], x);
    }
}

// A mono buffer runs silence through the second lane, which adds exactly nothing.
CustomRmsMeter::Stereo CustomRmsMeter::readInput (const float* const* input, int channels, int i) noexcept
{
    return { finiteOrZero (input[0][i]), channels > 1 ? finiteOrZero (input[1][i]) : 0.0 };
}

void CustomRmsMeter::processSteady (const float* const* input, int channels, int start, int length) noexcept
{
    for (int i = start; i < start + length; ++i)
    {
        auto y = readInput (input, channels, i);
        tickFilter (activeFilter, activeStates, y);
        // Both channels' squares go into one sum, so a frame's mean is per sample, not per
        // channel.
        const auto e = y[0] * y[0] + y[1] * y[1];
        openFrame.sum += std::isfinite (e) ? e : 0.0;

        // A frame closes at exactly frameSamples samples, and the rest of the buffer starts the
        // next one.
        if (++openFrame.count >= frameSamples)
            closeOpenFrame();
    }
}

// While a new design fades in nothing is measured, so the blend of the two
// outputs is never observed: only the incoming filter has to run, to settle
// its state before it takes over.
void CustomRmsMeter::processCrossfade (const float* const* input, int channels, int start, int length) noexcept
{
    for (int i = start; i < start + length; ++i)
    {
        auto y = readInput (input, channels, i);
        tickFilter (pendingFilter, pendingStates, y);
    }

    crossfadeRemaining -= length;

    if (crossfadeRemaining <= 0)
        finishCrossfade();
}

void CustomRmsMeter::closeOpenFrame() noexcept
{
    // The write position wraps at 128 and frameRingCount saturates there, so getRmsDb knows how
    // many entries are real.
    frameRing[(size_t) frameRingPos] = openFrame;
    frameRingPos = (frameRingPos + 1) % ringSize;
    frameRingCount = std::min (frameRingCount + 1, ringSize);

    // A learn series takes priority: while one is set, closed frames go there and the local
    // history gets none.
    if (frameSink != nullptr)
        frameSink->append (openFrame);
    // The history never grows past what was reserved: no allocation here.
    else if (recordHistory && frameHistory.size() < frameHistory.capacity())
        frameHistory.push_back (openFrame);

    openFrame = makeOpenFrame();
}

void CustomRmsMeter::clearFrames() noexcept
{
    frameRing.fill ({});
    frameRingPos = 0;
    frameRingCount = 0;
    openFrame = makeOpenFrame();
    frameHistory.clear();
    // The learn series is cleared as well, so it never holds frames from two weightings.
    if (frameSink != nullptr)
        frameSink->clear();
}

void CustomRmsMeter::setRecordHistory (bool shouldRecord)
{
    recordHistory = shouldRecord;
    if (shouldRecord)
        frameHistory.reserve (historyCapacity);
}

CustomRmsFrame CustomRmsMeter::makeOpenFrame() const noexcept
{
    return { 0.0, 0, (uint64_t) activeGeneration.load (std::memory_order_relaxed) };
}

float CustomRmsMeter::getRmsDb (double seconds) const noexcept
{
    // A non-finite request falls back to 3 s. At 10 s and 48 kHz, wanted is 480000 samples, or 100
    // full frames, which the 128-entry ring can supply.
    const auto duration = std::clamp (std::isfinite (seconds) ? seconds : 3.0, 0.5, 10.0);
    const auto wanted = std::max (1LL, std::llround (duration * sampleRate));

    long long taken = 0;
    double sum = 0.0;

    auto take = [&] (const CustomRmsFrame& frame)
    {
        // The frame that crosses the wanted total adds only a prorated share of its sum. E.g. 0.5
        // s at 48 kHz wants 24000: an open frame of 1200 plus four full frames reach 20400, and
        // the fifth adds 3600/4800 of its sum.
        const auto share = std::min (wanted - taken, (long long) frame.count);
        sum += frame.sum * (double) share / (double) frame.count;
        taken += share;
    };

    if (openFrame.count > 0)
        take (openFrame);

    for (int i = 0; i < frameRingCount && taken < wanted; ++i)
    {
        // Walks backwards from the newest closed frame; adding ringSize keeps the index
        // non-negative.
        const auto& frame = frameRing[(size_t) ((frameRingPos - 1 - i + ringSize) % ringSize)];

        if (frame.count > 0)
            take (frame);
    }

    // The result is the mean energy per sample over what was actually taken, which can be less
    // than wanted shortly after frames were cleared.
    return taken <= 0 ? -120.0f : energyToDbChecked (sum / (double) taken);
}

std::shared_ptr<const std::vector<CustomRmsFrame>> CustomRmsMeter::snapshotFrames() const
{
    // Copies the history and appends the partly filled open frame, so the snapshot includes
    // samples not yet closed into a frame.
    auto frames = std::make_shared<std::vector<CustomRmsFrame>> (frameHistory);

    if (openFrame.count > 0)
        frames->push_back (openFrame);

    return frames;
}
