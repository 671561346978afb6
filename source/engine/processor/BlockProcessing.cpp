// KestruneProcessor's per-block work on the host's audio thread.
#include "engine/processor/KestruneProcessor.h"

#include "engine/meters/LevelConversions.h"

#include <cmath>
#include <limits>

namespace
{
    // Readings at or below this count as missing in the section gain rule and the match flag. It
    // sits just above noValue, so a -120 reading always counts as missing.
    constexpr float missingLevel = -119.5f;
    // Levels at or below this are shown as noValue instead of having a gain added to them.
    constexpr float displayFloor = -119.0f;
    constexpr float noValue = -120.0f;
    // Peak holds fall by exp(-t / 0.35 s). A 512-sample block at 48 kHz lasts about 10.7 ms and
    // keeps about 97% of the hold.
    constexpr double peakDecaySeconds = 0.35;

    // A sample rate that is not yet set gives zero seconds, so the peak decay factor is 1 and
    // holds keep their value.
    double blockDuration (int numSamples, double sampleRate)
    {
        return sampleRate > 0.0 ? (double) numSamples / sampleRate : 0.0;
    }

    // One +Inf or NaN sample would hold the meter at +inf for good: only finite samples count.
    float finitePeak (const float* samples, int numSamples)
    {
        constexpr float largestFinite = std::numeric_limits<float>::max();
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
        {
            // False for NaN and infinity alike, so neither can become the peak.
            const float magnitude = std::abs (samples[i]);
            peak = magnitude <= largestFinite ? std::max (peak, magnitude) : peak;
        }
        return peak;
    }
}

//==============================================================================
void KestruneProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    learnChunks.allowAllocation (isNonRealtime()); // offline: no deadline, so learns never run short
    juce::ScopedNoDenormals noDenormals;

    auto view = getBusBuffer (buffer, true, 0);
    const int numSamples = view.getNumSamples();

    const int role = getRole();
    const bool isInst = role == roleInst;
    const bool isVocal = role == roleVocal;
    const bool hasRole = isInst || isVocal;
    linkSlot->role.store (role);

    // This runs before any meter, so the first reading after a reset is built from this block.
    handleMeterResetRequest();

    const int section = resolveBlockSection (view);
    // The tracker's raw section is debounced here. The learn hand-over on a switch and the vocal's
    // section meter use the debounced value.
    debounceSectionSwitch (section, numSamples, isVocal);

    if (isInst)
        runInstLearn (view); // before any gain: the learn measures the programme as it arrives
    runInstGainStage (view, isInst); // updates the match gain first

    float shortTerm = noValue, momentary = noValue;
    runMainMeters (view, hasRole, shortTerm, momentary);

    // Partners are synced before one is picked. The section meter, the display and the peak
    // mirroring then all read that same partner for the whole block.
    syncPartnerAnalysers();
    const auto* partner = pickPartner (isVocal, isInst);
    if (hasRole)
        runSectionMeter (view, isVocal, isInst, partner);

    if (isVocal)
    {
        runVocalLearn (view);
        collectLearnResults();
    }
    else if (isInst)
    {
        serveInstLearnRequests (view);
    }

    const float target = computeVocalGainTarget (section, isVocal);
    runVocalGainStage (view, section, target);
    // Cleared once the vocal ramp has placed its start, so a section event only positions the ramp
    // of the block it arrived with.
    automationActive = false;

    updateDisplayValues (isVocal, isInst, section, shortTerm, momentary, partner);
    updatePeakMeters (view, isVocal, isInst, partner);
}

//==============================================================================
int KestruneProcessor::resolveBlockSection (const juce::AudioBuffer<float>& view)
{
    SectionTrackerInput input;
    input.section = getCurrentSection();
    input.numSamples = view.getNumSamples();
    input.sampleRate = preparedSampleRate.load();

    // Without a play head or a position, the input keeps its defaults. A position with no sample
    // time leaves timeInSamples at its default.
    if (auto* head = getPlayHead())
        if (const auto position = head->getPosition())
        {
            input.isPlaying = position->getIsPlaying();
            input.isLooping = position->getIsLooping();
            if (const auto time = position->getTimeInSamples())
                input.timeInSamples = *time;
        }

    // Locked offsets are written back to the host only while it is stopped; the message
    // thread's poll picks pending write-backs up once this reads false.
    playing.store (input.isPlaying);

    // The requested section and the request count go in alongside the host position. The tracker's
    // choice becomes both the block's section and the displayed one.
    blockSection = sectionTracker.resolveBlock (input, requestedSection, sectionRequestCount.load());
    displayedSection.store (blockSection);
    return blockSection;
}

void KestruneProcessor::handleMeterResetRequest()
{
    const int epoch = linkSlot->meterResetEpoch.load();
    // Any change of epoch, up or down, triggers exactly one reset. Seeing the same epoch again
    // does nothing.
    if (epoch == lastMeterResetEpoch)
        return;

    lastMeterResetEpoch = epoch;
    peakHold.fill (0.0f);
    sectionMeter.reset();
    sectionMeter.resetHistogram();
    // -1 matches no section, so the next runSectionMeter call resets the section meter again and
    // takes up the section afresh.
    sectionMeterSection = -1;
    // resetAll, not reset: the main meter forgets its filters, window and frame ring, not only its
    // integrated value.
    mainMeter.resetAll();
    mainRmsMeter.reset();
}

void KestruneProcessor::debounceSectionSwitch (int section, int numSamples, bool isVocal)
{
    // Only a vocal with a settled section waits. Any other role, the first section and a return to
    // the settled section take effect at once, and each of them clears the pending candidate.
    if (isVocal && debouncedSection >= 0 && section != debouncedSection)
    {
        // A new section must hold for 0.12 s of consecutive blocks. At 48 kHz that is 5760
        // samples, so with 512-sample blocks the switch happens on the twelfth block (6144
        // samples).
        const int threshold = std::max (1, (int) (0.12 * preparedSampleRate.load()));
        if (section != switchCandidate)
        {
            // A different candidate restarts the count, so flicking between two new sections never
            // switches.
            switchCandidate = section;
            switchSamples = 0;
        }
        switchSamples += numSamples;
        if (switchSamples < threshold)
            return;

        handOverLearnOnSwitch (debouncedSection, section);
    }

    switchSamples = 0;
    switchCandidate = -1;
    debouncedSection = section;
}

//==============================================================================
float KestruneProcessor::instGainTarget (bool isInst) const
{
    // The target is 0 dB, and so the gain ramps back to unity, whenever the role is not INST, the
    // target UI flag is off or a learn is running. A null offset parameter adds nothing.
    if (! isInst || ! instTargetUiOpen.load() || instLearnRunning.load())
        return 0.0f;
    return instMatchGain.load() + (instOffsetValue != nullptr ? instOffsetValue->load() : 0.0f);
}

// Runs on every role, so leaving INST ramps its gain back to unity instead of dropping it.
// Starting or stopping a learn moves the target like any other change: by the 3 ms ramp.
void KestruneProcessor::runInstGainStage (juce::AudioBuffer<float>& view, bool isInst)
{
    // The measured loudness, the target and "instOffset" come from one set-up, or the
    // gain holds for this block.
    const auto token = stateRewrites.beginRead();
    // The match gain is refreshed inside the read token, so a state rewrite that overlaps it makes
    // this block hold its gain.
    if (isInst)
        updateInstMatchGain();

    const int numSamples = view.getNumSamples();
    // An empty block still refreshes the match gain and the token, but it moves no ramp.
    if (numSamples <= 0)
        return;

    const double rate = preparedSampleRate.load();
    instGainLearnState = instLearnRunning.load();

    float target = instGainTarget (isInst);
    // After a torn read the current gain becomes the target, so this block's step is zero.
    if (! stateRewrites.readWasClean (token))
        target = instGainDb;

    const auto step = smoothGainStep (instGainDb, target, false,
                                      (float) blockDuration (numSamples, rate));
    instGainDb = step.value;
    instGainRamp.apply (view, numSamples, rate, step.value, step.jumped, 0);
}

void KestruneProcessor::runMainMeters (const juce::AudioBuffer<float>& view, bool hasRole,
                                       float& shortTerm, float& momentary)
{
    mainMeter.process (view);
    shortTerm = mainMeter.getWindowLufs();
    momentary = mainMeter.getMomentaryLufs();

    mainRmsMeter.process (view);
    const float seconds = rmsTime.load();
    const float customRms = mainRmsMeter.getRmsDb (seconds);

    auto& slot = *linkSlot;
    slot.shortTermLufs.store (shortTerm);
    slot.momentaryLufs.store (momentary);
    slot.hasRole.store (hasRole);

    const auto frames = mainMeter.sumRecentFrames (seconds);
    // This is the mean energy per sample over the newest rmsTime seconds of 100 ms frames. With no
    // samples yet, the slot reads noValue.
    slot.kRmsDb.store (frames.count >= 1 ? energyToDb (frames.sum / frames.count) : noValue);
    slot.customRmsDb.store (customRms);
    slot.measMode.store (measMode.load());
    slot.rmsTime.store (seconds);
}

void KestruneProcessor::runSectionMeter (const juce::AudioBuffer<float>& view, bool isVocal, bool isInst,
                                         const LinkSlot* partner)
{
    // A vocal uses its debounced section, and an INST follows its partner's published section.
    // With neither, the meter is not fed and the slot keeps its last values.
    int section = -1;
    if (isVocal)
        section = debouncedSection;
    else if (isInst && partner != nullptr)
        section = partner->currentSection.load();

    if (section < 0)
        return;

    if (section != sectionMeterSection)
    {
        // reset keeps the histogram, so runningLufs carries on across section changes. Only a
        // meter reset request clears it.
        sectionMeter.reset();
        sectionMeterSection = section;
    }

    sectionMeter.process (view);
    linkSlot->sectionLufs.store (sectionMeter.getIntegratedLufs());
    linkSlot->runningLufs.store (sectionMeter.getHistogramLufs());
    if (isVocal)
        linkSlot->currentSection.store (debouncedSection);
}

//==============================================================================
float KestruneProcessor::sectionGainRule (const SectionState& section, float offsetDb)
{
    // An unfrozen section applies its offset alone, while a frozen one matches the partner.
    // Example: self -20, partner -18 and offset -3 give -18 - 3 + 20 = -1 dB. A missing level on
    // either side gives 0 dB.
    if (! section.frozen.load())
        return offsetDb;

    const float self = section.selfLufs.load();
    const float partner = section.partnerLufs.load();
    if (self <= missingLevel || partner <= missingLevel)
        return 0.0f;
    return partner + offsetDb - self;
}

float KestruneProcessor::getAppliedSectionGainDb (int section) const
{
    // Sections out of range, bypassed sections and the section being learned all get 0 dB.
    if (! juce::isPositiveAndBelow (section, numSectionSlots))
        return 0.0f;

    const auto& record = sections[(size_t) section];
    if (record.bypass.load() || (learningSection >= 0 && learningSection == section))
        return 0.0f;
    if (record.frozen.load())
        return record.gainDb.load();
    return getEffectiveSectionOffsetDb (section);
}

float KestruneProcessor::computeVocalGainTarget (int section, bool isVocal)
{
    if (! isVocal)
        return 0.0f;

    // A restore, undo, redo or A/B switch that overlaps these reads may have given them
    // an old level with a new offset: the gain then holds for this block.
    const auto token = stateRewrites.beginRead();

    // Every frozen slot's stored gain is refreshed each block, not only the current section's.
    for (int i = 0; i < numSectionSlots; ++i)
    {
        auto& record = sections[(size_t) i];
        if (record.frozen.load())
            record.gainDb.store (sectionGainRule (record, getEffectiveSectionOffsetDb (i)));
    }

    const float target = getAppliedSectionGainDb (section);
    return stateRewrites.readWasClean (token) ? target : vocalGainDb;
}

int KestruneProcessor::findSectionEventSample (int section) const
{
    if (! automationActive)
        return 0;

    // The first event for this section wins. With no automation this block, the ramp starts at
    // sample 0.
    for (const auto& event : sectionEvents)
        if (event.section == section)
            return event.sampleOffset;
    return 0;
}

int KestruneProcessor::findOffsetEventSample (int section) const
{
    if (offsetEvents.size() <= 0)
        return 0;

    const float current = getSectionOffsetDb (section);
    // The first event whose value lies within 0.05 dB of the section's current offset is taken as
    // the one that set it.
    for (const auto& event : offsetEvents)
        if (event.section == section && std::abs (event.offsetDb - current) <= 0.05f)
            return event.sampleOffset;
    return 0;
}

void KestruneProcessor::runVocalGainStage (juce::AudioBuffer<float>& view, int section, float target)
{
    const int numSamples = view.getNumSamples();
    if (numSamples <= 0)
        return;

    const double rate = preparedSampleRate.load();
    const bool learningThis = learningSection == section;
    const bool sectionChanged = section != lastGainSection;
    const bool learnFlipped = learningThis != lastGainLearning;
    // A section change, or a learn starting or stopping on this section, is passed to the smoother
    // as a reset.
    const bool reset = sectionChanged || learnFlipped;
    lastGainSection = section;
    lastGainLearning = learningThis;

    const auto step = smoothGainStep (vocalGainDb, target, reset, (float) blockDuration (numSamples, rate));
    vocalGainDb = step.value;
    appliedGainDb.store (step.value);

    int start = 0;
    // A plain section change starts the ramp at that section's automation event, and an offset
    // jump within the same section starts at the matching offset event. Both are clamped to the
    // last sample, so an event offset past the block still starts the ramp inside it.
    if (sectionChanged && ! learnFlipped)
        start = std::min (findSectionEventSample (section), numSamples - 1);
    else if (step.jumped && ! reset)
        start = std::min (findOffsetEventSample (section), numSamples - 1);

    vocalGainRamp.apply (view, numSamples, rate, step.value, step.jumped, start);
}

//==============================================================================
void KestruneProcessor::updateDisplayValues (bool isVocal, bool isInst, int section,
                                             float shortTerm, float momentary, const LinkSlot* partner)
{
    auto& own = *linkSlot;
    const float pShort = partner != nullptr ? partner->shortTermLufs.load() : noValue;
    const float pMom = partner != nullptr ? partner->momentaryLufs.load() : noValue;
    const float pSec = partner != nullptr ? partner->sectionLufs.load() : noValue;
    const float pRun = partner != nullptr ? partner->runningLufs.load() : noValue;
    const float oSec = own.sectionLufs.load();
    const float oRun = own.runningLufs.load();

    // Modes outside 0..2 are clamped. Mode 2 shows the custom-time RMS, and the other modes show
    // the K-weighted frame RMS.
    const int mode = juce::jlimit (0, 2, measMode.load());
    const auto rmsOf = [mode] (const LinkSlot& slot) { return mode == 2 ? slot.customRmsDb.load() : slot.kRmsDb.load(); };
    const float oRms = rmsOf (own);
    const float pRms = partner != nullptr ? rmsOf (*partner) : noValue;

    const float gain = vocalGainDb;
    // Example: -18 LUFS with a -2 dB vocal gain shows -20, while -119 or lower shows noValue.
    const auto after = [gain] (float level) { return level <= displayFloor ? noValue : level + gain; };
    const float offset = getEffectiveSectionOffsetDb (section);

    // A vocal instance shows its own levels as vocal and the partner's as INST, and an INST
    // instance does the reverse. With no role, every field reads noValue.
    const auto pick = [isVocal, isInst] (float vocalValue, float instValue)
    {
        return isVocal ? vocalValue : (isInst ? instValue : noValue);
    };

    vocalShortTermLufs.store (pick (shortTerm, pShort));
    instShortTermLufs.store (pick (pShort, shortTerm));
    vocalShortTermAfterGain.store (pick (after (shortTerm), noValue));
    vocalMomentaryLufs.store (pick (momentary, pMom));
    instMomentaryLufs.store (pick (pMom, momentary));
    vocalMomentaryAfterGain.store (pick (after (momentary), noValue));
    vocalRmsDb.store (pick (oRms, pRms));
    instRmsDb.store (pick (pRms, oRms));
    vocalRmsAfterGain.store (pick (after (oRms), noValue));
    // The vocal section value includes the vocal gain. The section target is the INST section
    // level plus the section's effective offset.
    vocalSectionLufs.store (pick (after (oSec), pSec));
    instSectionLufs.store (pick (pSec, oSec));
    sectionTargetLufs.store (pick (pSec <= displayFloor ? noValue : pSec + offset, noValue));
    vocalRunningLufsAfterGain.store (pick (after (oRun), pRun));
    vocalRunningLufs.store (pick (oRun, pRun));
    instRunningLufs.store (pick (pRun, oRun));

    // Only a vocal instance writes after-gain values to its slot; an INST instance writes noValue
    // to them.
    own.shortTermAfterGain.store (isVocal ? after (shortTerm) : noValue);
    own.momentaryAfterGain.store (isVocal ? after (momentary) : noValue);
    own.rmsAfterGain.store (isVocal ? after (oRms) : noValue);
    own.sectionLufsAfterGain.store (isVocal ? after (oSec) : noValue);
    own.runningLufsAfterGain.store (isVocal ? after (oRun) : noValue);

    // The slot index is clamped, so section -1 reads slot 0. The flag is false for any role but
    // vocal.
    const auto& record = sections[(size_t) juce::jlimit (0, numSectionSlots - 1, section)];
    own.sectionMatched.store (isVocal && record.frozen.load()
                              && record.selfLufs.load() > missingLevel && record.partnerLufs.load() > missingLevel);
}

void KestruneProcessor::updatePeakMeters (const juce::AudioBuffer<float>& view, bool isVocal, bool isInst,
                                          const LinkSlot* partner)
{
    // Without a role, peak holds are neither updated nor published.
    if (! isVocal && ! isInst)
        return;

    const int numSamples = view.getNumSamples();
    const int numChannels = view.getNumChannels();
    const double seconds = numSamples > 0 ? blockDuration (numSamples, preparedSampleRate.load()) : 0.0;
    const float decay = (float) std::exp (-seconds / peakDecaySeconds);

    const auto blockPeak = [&] (int channel)
    {
        // A cleared buffer or an empty block contributes 0, so the hold only decays. A mono view
        // reads channel 0 for both sides.
        if (numChannels <= 0 || numSamples <= 0 || view.hasBeenCleared())
            return 0.0f;
        return finitePeak (view.getReadPointer (std::min (channel, numChannels - 1)), numSamples);
    };
    const auto holdDb = [&] (int hold, int channel)
    {
        auto& p = peakHold[(size_t) hold];
        p = std::max (p * decay, blockPeak (channel));
        // Holds at or below 1e-7 (-140 dB) read noValue.
        return p <= 1.0e-7f ? noValue : 20.0f * std::log10 (p);
    };

    // Holds 0 and 1 belong to the vocal role and holds 2 and 3 to INST, so switching roles does
    // not carry one role's hold into the other.
    const int firstHold = isVocal ? 0 : 2;
    const float left = holdDb (firstHold, 0);
    const float right = holdDb (firstHold + 1, 1);
    linkSlot->peakLeftDb.store (left);
    linkSlot->peakRightDb.store (right);

    if (isVocal)
    {
        vocalPeakLeftDb.store (left);
        vocalPeakRightDb.store (right);
        if (partner != nullptr)
        {
            // A vocal instance also mirrors the partner's published peaks into the INST display.
            instPeakLeftDb.store (partner->peakLeftDb.load());
            instPeakRightDb.store (partner->peakRightDb.load());
        }
    }
    else
    {
        instPeakLeftDb.store (left);
        instPeakRightDb.store (right);
    }
}
