// The INST's whole-programme learn: start and stop from the editor, measuring on the
// audio thread, finishing on whichever thread sees the stop first, and the match gain.
#include "engine/processor/KestruneProcessor.h"

#include "engine/processor/ParameterIds.h"
#include "engine/meters/LoudnessGating.h"

#include <cmath>
#include <thread>

namespace
{
    constexpr float missingLevel = -119.5f;
    constexpr float maxMatchGainDb = 24.0f;
    constexpr int pollsBeforeEditorFinishes = 4;

    // A learn of silence (or of nothing) has no loudness to match to: no block passes the
    // absolute gate.
    bool hasAudibleBlock (const LearnSeries<double>& blocks)
    {
        const double gate = absoluteGateEnergy();
        bool audible = false;
        blocks.forEach ([&] (double energy, int64_t) { audible = audible || energy >= gate; });
        return audible;
    }
}

//==============================================================================
float KestruneProcessor::getTargetLufs() const
{
    return targetLufsValue != nullptr ? targetLufsValue->load() : -18.0f;
}

void KestruneProcessor::setTargetLufs (float value)
{
    if (! std::isfinite (value))
        return;
    if (auto* parameter = parameters.getParameter (ParameterIds::targetLufs))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::jlimit (-36.0f, -6.0f, value)));
}

void KestruneProcessor::updateInstMatchGain()
{
    const float measured = instMeasuredLufs.load();
    if (measured > missingLevel)
        instMatchGain.store (juce::jlimit (-maxMatchGainDb, maxMatchGainDb, getTargetLufs() - measured));
}

bool KestruneProcessor::applyInstTrim()
{
    if (instHistory.empty())
        return false;

    const auto trim = normaliseTrimRange (instTrimStart.load(), instTrimEnd.load(), (int) instHistory.size());
    instTrimStart.store (trim.start);
    instTrimEnd.store (trim.end);
    instMeasuredLufs.store (integratedLufsInRange (instHistory, trim.start, trim.end));
    updateInstMatchGain();
    return true;
}

bool KestruneProcessor::setInstTrim (float start, float end)
{
    if (! instFrozen.load())
        return false;

    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        if (instHistory.empty())
            return false;
        const auto trim = normaliseTrimRange (start, end, (int) instHistory.size());
        if (std::abs (trim.start - instTrimStart.load()) < 1.0e-4f && std::abs (trim.end - instTrimEnd.load()) < 1.0e-4f)
            return false;
    }

    pushUndoSnapshot();

    bool applied = false;
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        instTrimStart.store (start);
        instTrimEnd.store (end);
        applied = applyInstTrim();
    }
    if (applied)
        markStateChanged();
    return applied;
}

void KestruneProcessor::clearInstHistory()
{
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        instAnalysisSeconds.store (0.0f);
        instHistory.clear();
    }
    markStateChanged();
}

//==============================================================================
// Message thread: the MATCH TO TARGET LUFS / STOP button.
void KestruneProcessor::toggleInstLearn()
{
    if (instLearnRunning.load())
    {
        pushUndoSnapshot();
        instLearnRunning.store (false);
        instLearnStopCount.fetch_add (1);
        instFinishPolls = 0;
        return;
    }

    // A stop the audio thread has not finished yet belongs to the previous learn.
    if (instLearnStopCount.load() != instStopHandled.load())
        finishInstLearn();

    pushUndoSnapshot();
    {
        const std::lock_guard<std::mutex> lock (sectionLock);
        instPreviousHistory = std::move (instHistory);
        instHistory.clear();
        instPreviousFrozen = instFrozen.load();
        instPreviousSeconds = instAnalysisSeconds.load();
        instFrozen.store (false);
        instAnalysisSeconds.store (0.0f);
    }
    markStateChanged();

    // Running is set before the count moves, so the audio thread that sees the new count
    // with running already false knows the learn was stopped before its first block.
    instLearnRunning.store (true);
    keepLearnStorageReady(); // room for the result and chunks for the blocks
    instLearnStartCount.fetch_add (1);
}

// Message thread's 20 ms poll: a finish the audio thread left over for lack of room.
void KestruneProcessor::finishLeftOverInstLearn()
{
    if (instFinishLeftOver.load())
        finishInstLearn();
}

// Editor timer, every 50 ms on an INST: finishes a stop the audio thread does not get to
// (the host is not processing).
void KestruneProcessor::pollInstLearn()
{
    if (instTargetChanged.exchange (false))
        updateInstMatchGain();

    if (instLearnStopCount.load() == instStopHandled.load() || instLearnRunning.load())
    {
        instFinishPolls = 0;
        return;
    }

    if (++instFinishPolls >= pollsBeforeEditorFinishes)
    {
        finishInstLearn();
        instFinishPolls = 0;
    }
}

// Message thread. Waits only for the audio thread's current learn step, which never waits.
void KestruneProcessor::finishInstLearn()
{
    while (instLearnMeterBusy.exchange (true))
        std::this_thread::yield();

    finishInstLearnHoldingMeter (false);
    instLearnMeterBusy.store (false);
}

//==============================================================================
// Audio thread, INST only, before the INST gain is applied.
void KestruneProcessor::runInstLearn (const juce::AudioBuffer<float>& view)
{
    // The message thread is finishing a stopped learn from the meter: its counters wait a block.
    if (instLearnMeterBusy.exchange (true))
        return;

    const int stopCount = instLearnStopCount.load();
    if (stopCount != instAudioStopSeen)
    {
        instAudioStopSeen = stopCount;
        finishInstLearnHoldingMeter (true);
        instAudioLearning = false;
    }

    const int startCount = instLearnStartCount.load();
    if (startCount != instAudioStartSeen)
    {
        instAudioStartSeen = startCount;
        // The meter heard nothing since the last learn ended: its filters must not carry that
        // learn's last samples into this one (a silent learn would read as audible).
        instLearnMeter.resetAll();
        instLearnBlocks.clear();
        instAudioStartAdopted.store (startCount);
        // A learn stopped before its first block measures nothing and keeps the shown seconds.
        instAudioLearning = instLearnRunning.load();
        if (instAudioLearning)
        {
            instAnalysisSeconds.store (0.0f);
            instLearnIntegratedLufs.store (-120.0f);
        }
    }

    if (instAudioLearning)
    {
        instLearnMeter.process (view);
        const double rate = preparedSampleRate.load();
        instAnalysisSeconds.store (rate > 0.0 ? (float) ((double) instLearnMeter.getSampleCount() / rate) : 0.0f);
        instLearnMomentaryLufs.store (instLearnMeter.getMomentaryLufs());
        instLearnIntegratedLufs.store (instLearnMeter.getIntegratedLufs());
    }

    instLearnMeterBusy.store (false);
}

// Either thread, holding instLearnMeterBusy. Takes the meter's blocks as the new result,
// or, when the learn measured nothing audible, puts the previous result back.
void KestruneProcessor::finishInstLearnHoldingMeter (bool onAudioThread)
{
    bool idle = false;
    if (! instFinishing.compare_exchange_strong (idle, true))
        return;

    const int stopCount = instLearnStopCount.load();
    if (stopCount != instStopHandled.load())
    {
        // Blocks in the meter belong to this learn only once the audio thread has begun it.
        const bool measured = instAudioStartAdopted.load() == instLearnStartCount.load();
        const bool mayGrow = ! onAudioThread || isNonRealtime();
        bool leftOver = false;
        {
            const std::lock_guard<std::mutex> lock (sectionLock);
            // Without room for the whole history the audio thread leaves the finish to the
            // message thread, which may allocate; its next poll takes it.
            leftOver = ! mayGrow && instHistory.capacity() < instLearnBlocks.size();
            if (! leftOver && measured && hasAudibleBlock (instLearnBlocks))
                takeInstLearnResult (mayGrow);
            else if (! leftOver)
                restorePreviousInstResult();
        }
        instFinishLeftOver.store (leftOver);
        if (! leftOver)
        {
            instStopHandled.store (stopCount);
            markStateChanged();
        }
    }

    instFinishing.store (false);
}

// Caller holds sectionLock. The history's room was made ahead of need on the message thread,
// or growing is allowed.
void KestruneProcessor::takeInstLearnResult (bool mayGrow)
{
    if (mayGrow)
        instHistory.reserve (instLearnBlocks.size());
    copyLearnSeries (instLearnBlocks, (const double*) nullptr, instHistory);
    applyInstTrim();
    instFrozen.store (true);
}

// Caller holds sectionLock. Unless something else (a snapshot) has put a result in place
// since the start, the result from before the start comes back unchanged.
void KestruneProcessor::restorePreviousInstResult()
{
    if (! instHistory.empty() || instFrozen.load())
        return;

    std::swap (instHistory, instPreviousHistory);
    instPreviousHistory.clear();
    instFrozen.store (instPreviousFrozen);
    instAnalysisSeconds.store (instPreviousSeconds);
}
