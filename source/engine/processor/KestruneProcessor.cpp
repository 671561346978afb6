/*
 * The plug-in processor's setup and bookkeeping. The constructor resets the cached offsets and
 * change counters, then subscribes to the listened parameters and caches their raw values. Only
 * after that does it register the instance with InstanceRegistry, and the destructor undoes these
 * steps in reverse. prepareToPlay rebuilds the meters, learn storage, gain ramps and debounce
 * state for the new sample rate. The VST3 layer feeds per-block automation points into the section
 * and offset queues. Parameter changes are only flagged and finished on the message thread through
 * the AsyncUpdater. Change stamps come from one shared sequence.
 */
#include "engine/processor/KestruneProcessor.h"

#include "editor/KestruneEditor.h"
#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/ParameterIds.h"
#include "engine/processor/ParameterLayout.h"

KestruneProcessor::KestruneProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "params", createParameterLayout())
{
    // Zeroed before the listeners are added, so a first callback finds 0 dB and stamp 0.
    for (auto& cached : offsetCache)
        cached.store (0.0f);
    for (auto& counter : sectionChangeCounters)
        counter.store (0);

    subscribeToParameters();
    instOffsetValue = parameters.getRawParameterValue (ParameterIds::instOffset);
    targetLufsValue = parameters.getRawParameterValue (ParameterIds::targetLufs);

    // Resolved once, so the audio thread never builds parameter IDs.
    roleValue = parameters.getRawParameterValue (ParameterIds::role);
    sectionValue = parameters.getRawParameterValue (ParameterIds::section);
    // One pointer per slot; readers such as getSectionOffsetDb test for null.
    for (int i = 0; i < numSectionSlots; ++i)
        offsetValues[(size_t) i] = parameters.getRawParameterValue (makeOffsetParameterId (i));

    // Last: from here on partners can reach this instance.
    InstanceRegistry::getInstance().add (this);
}

KestruneProcessor::~KestruneProcessor()
{
    // First: partners stop reading this instance before anything of it goes.
    InstanceRegistry::getInstance().remove (this);
    // Runs after the registry removal, so no partner reaches the instance once its listeners are
    // gone.
    unsubscribeFromParameters();
}

//==============================================================================
const juce::StringArray& KestruneProcessor::listenedParameterIds()
{
    // Built once on first use and shared by every instance: role, section, targetLufs, instOffset,
    // then the sixteen offsets.
    static const juce::StringArray ids = []
    {
        juce::StringArray list { ParameterIds::role, ParameterIds::section, ParameterIds::targetLufs, ParameterIds::instOffset };
        for (int i = 0; i < numSectionSlots; ++i)
            list.add (makeOffsetParameterId (i));
        return list;
    }();
    return ids;
}

void KestruneProcessor::subscribeToParameters()
{
    for (const auto& id : listenedParameterIds())
        parameters.addParameterListener (id, this);
}

void KestruneProcessor::unsubscribeFromParameters()
{
    // Reverse order: the offsets first, "role" last.
    const auto& ids = listenedParameterIds();
    // Counts from ids.size() - 1 down to 0.
    for (int i = ids.size(); --i >= 0;)
        parameters.removeParameterListener (ids[i], this);
}

//==============================================================================
const juce::String KestruneProcessor::getName() const { return "Orvalen"; }

void KestruneProcessor::prepareToPlay (double sampleRate, int)
{
    {
        // The sample rate is stored under partnerLock, the lock the partner banks are prepared
        // under below.
        const std::lock_guard<std::mutex> lock (partnerLock);
        preparedSampleRate.store (sampleRate);
    }

    // The tracker and the displayed section start from the section the parameter holds now.
    blockSection = getCurrentSection();
    sectionTracker.reset (blockSection);
    displayedSection.store (blockSection);

    // The weighting is copied under weightingLock; the generation handed to each meter lets it
    // match later settings against this one.
    const auto weighting = getCustomWeightedRmsSettings();
    const auto generation = customSettingsGeneration.load();

    for (int i = 0; i < numSectionSlots; ++i)
    {
        // Section learn meters are detached from any recording before they are prepared;
        // vocalRecording is attached later, per learned section.
        sectionLearnMeters[(size_t) i].recordInto (nullptr, nullptr);
        sectionLearnMeters[(size_t) i].keepNoWindow(); // learns read blocks and frames only
        sectionLearnMeters[(size_t) i].prepare (sampleRate, 0.4);
        sectionLearnMeters[(size_t) i].framesEnabled = 1;
        sectionRmsMeters[(size_t) i].recordInto (nullptr);
        sectionRmsMeters[(size_t) i].prepare (sampleRate, weighting, generation);
    }
    // The recording takes its storage from the shared chunk pool and starts empty.
    vocalRecording.drawFrom (&learnChunks);
    vocalRecording.clear();

    {
        const std::lock_guard<std::mutex> lock (partnerLock);
        partnerBanks.forEachBank ([&] (PartnerAnalysers& bank) { bank.prepare (sampleRate, weighting, generation); });
    }
    audioWeightingGeneration = -1; // the next block re-sends the weighting to every bank

    // The always-running meters keep no block list: an instance may run for days.
    mainMeter.prepare (sampleRate, 3.0);
    mainMeter.keepNoBlockList();
    mainMeter.framesEnabled = 1;
    mainMeter.recordHistory = false;

    mainRmsMeter.prepare (sampleRate, weighting, generation);
    mainRmsMeter.setRecordHistory (false);

    sectionMeter.keepNoWindow();
    sectionMeter.prepare (sampleRate, 0.4);
    sectionMeter.keepNoBlockList();
    sectionMeter.framesEnabled = 0;
    sectionMeter.recordHistory = false;
    sectionMeter.reset();
    // -1 matches no section index, so the first block's section always differs from it.
    sectionMeterSection = -1;

    // A learn keeps its blocks for the trim, in chunks; the integrated loudness shown while it
    // runs comes from running gate sums, so a block costs the same however long it runs.
    instLearnMeter.keepNoWindow();
    instLearnMeter.prepare (sampleRate, 0.4);
    instLearnMeter.keepNoBlockList();
    instLearnBlocks.drawFrom (&learnChunks);
    instLearnBlocks.clear();
    instLearnMeter.recordInto (&instLearnBlocks, nullptr);
    instLearnMeter.framesEnabled = 0;
    instLearnMeter.reset();
    instAudioLearning = false;

    // Start from the gain that applies now, so the first block never ramps from a stale value.
    instGainDb = instGainTarget (getRole() == roleInst);
    instGainLearnState = instLearnRunning.load();
    instGainRamp.reset (instGainDb);

    // The vocal stage restarts at 0 dB; lastGainSection -1 makes the first block's section count
    // as new.
    vocalGainDb = 0.0f;
    vocalGainRamp.reset (0.0f);
    lastGainSection = -1;
    lastGainLearning = false;

    // Automation stays off until the VST3 layer calls beginBlock.
    sectionEvents.clear();
    automationActive = false;

    learningSection = -1;
    // The debounce starts over: no debounced section, no candidate, no samples counted.
    debouncedSection = -1;
    switchCandidate = -1;
    switchSamples = 0;
}

void KestruneProcessor::releaseResources() {}

double KestruneProcessor::getTailLengthSeconds() const { return 0.0; }
bool KestruneProcessor::acceptsMidi() const { return false; }
bool KestruneProcessor::producesMidi() const { return false; }
bool KestruneProcessor::supportsMPE() const { return false; }
bool KestruneProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* KestruneProcessor::createEditor()
{
    return new KestruneEditor (*this);
}

bool KestruneProcessor::hasEditor() const { return true; }
int KestruneProcessor::getNumPrograms() { return 1; }
int KestruneProcessor::getCurrentProgram() { return 0; }
void KestruneProcessor::setCurrentProgram (int) {}
const juce::String KestruneProcessor::getProgramName (int) { return {}; }
void KestruneProcessor::changeProgramName (int, const juce::String&) {}

bool KestruneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    // Input must match output, so mono in with stereo out is refused.
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void KestruneProcessor::beginBlock()
{
    // Both queues are emptied so they hold only this block's points.
    automationActive = true;
    sectionEvents.clear();
    offsetEvents.clear();
}

void KestruneProcessor::addSectionPoint (int sampleOffset, float normalisedValue)
{
    // Normalised 0..1 maps onto sixteen steps: 0.2 × 15 = 3 gives section 3; the result is clamped
    // to 0..15 and negative offsets to 0.
    const int section = juce::jlimit (0, numSectionSlots - 1, juce::roundToInt (normalisedValue * 15.0f));
    sectionEvents.add ({ std::max (sampleOffset, 0), section });
}

void KestruneProcessor::addOffsetPoint (int section, int sampleOffset, float normalisedValue)
{
    // Maps 0..1 onto -12..+12 dB: 0.75 gives 6 dB.
    const float offsetDb = normalisedValue * 24.0f - 12.0f;
    offsetEvents.add ({ std::max (sampleOffset, 0), juce::jlimit (0, numSectionSlots - 1, section), offsetDb });
}

// Any thread: only flags; the deferred update does the work on the message thread.
void KestruneProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // A role change only sets a flag; every other ID is recorded for the deferred update.
    if (parameterID == ParameterIds::role)
    {
        roleChanged.store (true);
        requestDeferredUpdate();
        return;
    }
    recordParameterChange (parameterID, newValue);
}

// Message thread. Partners link one message-thread cycle after a role change.
void KestruneProcessor::handleAsyncUpdate()
{
    // exchange clears the flag, so several role changes before one message-thread cycle cause a
    // single rebuild, done before the parameter updates.
    if (roleChanged.exchange (false))
        InstanceRegistry::getInstance().rebuildLocked();
    handleDeferredParameterUpdates();
}


//==============================================================================
int KestruneProcessor::getCurrentSection() const
{
    // With fewer than two sections in use the answer is always 0; otherwise the rounded parameter
    // is clamped, e.g. 4 sections and a value of 9 give 3.
    const int count = numSections.load();
    if (count < 2)
        return 0;
    const int section = sectionValue != nullptr ? juce::roundToInt (sectionValue->load()) : 0;
    return juce::jlimit (0, count - 1, section);
}

int KestruneProcessor::getRole() const
{
    // The cast truncates; without the parameter the role is roleNone.
    return roleValue != nullptr ? (int) roleValue->load() : roleNone;
}

juce::String KestruneProcessor::makeOffsetParameterId (int section)
{
    // The global qualifier reaches the free function that this static member shadows.
    return ::makeOffsetParameterId (section);
}

float KestruneProcessor::getSectionOffsetDb (int section) const
{
    // Out-of-range sections are clamped: -1 reads slot 0, 20 reads slot 15.
    const auto* value = offsetValues[(size_t) juce::jlimit (0, numSectionSlots - 1, section)];
    return value != nullptr ? value->load() : 0.0f;
}

float KestruneProcessor::getEffectiveSectionOffsetDb (int section) const
{
    // A locked section holds its offset even while the host moves the parameter.
    if (juce::isPositiveAndBelow (section, numSectionSlots) && sections[(size_t) section].locked.load())
        return offsetCache[(size_t) section].load();
    return getSectionOffsetDb (section);
}

CustomWeightedRmsSettings KestruneProcessor::getCustomWeightedRmsSettings()
{
    // Returned by value under the lock, so the caller gets one consistent set.
    const std::lock_guard<std::mutex> lock (weightingLock);
    return customWeighting;
}

//==============================================================================
int64_t KestruneProcessor::nextChangeStamp() noexcept
{
    // fetch_add returns the old value, so the first stamp is 1, never the counters' starting 0.
    return changeSequence.fetch_add (1) + 1;
}

void KestruneProcessor::markSectionChanged (int section) noexcept
{
    // Indexes outside 0..15 are ignored.
    if (section >= 0 && section < numSectionSlots)
        sectionChangeCounters[(size_t) section].store (nextChangeStamp());
}

void KestruneProcessor::markStateChanged() noexcept
{
    // The extra last slot, index 16, carries whole-state changes.
    sectionChangeCounters[numSectionSlots].store (nextChangeStamp());
}

int64_t KestruneProcessor::getSectionChangeStamp (int index) const noexcept
{
    // Valid indexes are 0..16; anything else reads 0.
    return juce::isPositiveAndBelow (index, numSectionSlots + 1) ? sectionChangeCounters[(size_t) index].load() : 0;
}

//==============================================================================
// A constructor that throws releases its memory and passes the exception on; the
// VST3 layer turns it into a refused instance, so nothing reaches the host.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KestruneProcessor();
}
