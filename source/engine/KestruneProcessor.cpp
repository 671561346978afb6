/*
 * Sets up the plug-in's audio processor: a bus pair whose input must match a mono or stereo
 * output, a parameter tree, and the factory function the plug-in wrapper calls. For its whole
 * lifetime, the processor listens to the role, section, target, INST offset and per-section offset
 * parameters. prepareToPlay re-prepares every meter for the new sample rate and clears the
 * section, gain and learn state. beginBlock and the add...Point methods collect one block's
 * automation as events keyed by sample offset, while processBlock leaves the buffer as it is.
 * Edits are published as stamps drawn from one rising sequence, one stamp per section plus one for
 * the whole state.
 */
#include "KestruneProcessor.h"

#include "ParameterIds.h"
#include "ParameterLayout.h"

KestruneProcessor::KestruneProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "params", createParameterLayout())
{
    // Before C++20, std::atomic's default constructor leaves the value unset, so each cache entry
    // and counter is stored explicitly.
    for (auto& cached : offsetCache)
        cached.store (0.0f);
    for (auto& counter : sectionChangeCounters)
        counter.store (0);

    subscribeToParameters();
    // These raw parameter pointers are looked up once. A missing id gives nullptr, which is why
    // their readers check for null.
    instOffsetValue = parameters.getRawParameterValue (ParameterIds::instOffset);
    targetLufsValue = parameters.getRawParameterValue (ParameterIds::targetLufs);
}

KestruneProcessor::~KestruneProcessor()
{
    unsubscribeFromParameters();
}

//==============================================================================
const juce::StringArray& KestruneProcessor::listenedParameterIds()
{
    // The static local is built once, in a thread-safe way, and shared by all instances. It holds
    // the four fixed ids followed by numSectionSlots offset ids.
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
    // The pre-decrement visits size-1 down to 0, the reverse of the subscribe order.
    for (int i = ids.size(); --i >= 0;)
        parameters.removeParameterListener (ids[i], this);
}

//==============================================================================
const juce::String KestruneProcessor::getName() const { return "Orvalen"; }

void KestruneProcessor::prepareToPlay (double sampleRate, int)
{
    {
        // The sample rate is written while partnerLock is held, so code that reads it under that
        // lock never sees it change mid-read.
        const std::lock_guard<std::mutex> lock (partnerLock);
        preparedSampleRate.store (sampleRate);
    }

    // The section in force at the start of the first block comes from the parameter and is also
    // published for display.
    blockSection = getCurrentSection();
    displayedSection.store (blockSection);

    for (auto& meter : sectionLearnMeters)
    {
        meter.prepare (sampleRate, 0.4);
        meter.framesEnabled = 1;
    }

    mainMeter.prepare (sampleRate, 3.0);
    mainMeter.framesEnabled = 1;
    mainMeter.recordHistory = false;

    sectionMeter.prepare (sampleRate, 0.4);
    sectionMeter.framesEnabled = 0;
    sectionMeter.recordHistory = false;
    sectionMeter.reset();
    // -1 lies outside every section index, so the first real section seen always counts as a
    // change.
    sectionMeterSection = -1;

    instLearnMeter.prepare (sampleRate, 0.4);
    instLearnMeter.framesEnabled = 0;
    instLearnMeter.reset();
    instAudioLearning = false;

    // The INST gain restarts as match gain plus offset, with the offset taken as 0 when that
    // parameter is missing. For example, a match gain of 3 dB plus an offset of -1.5 dB gives 1.5
    // dB.
    instGainDb = instMatchGain.load() + (instOffsetValue != nullptr ? instOffsetValue->load() : 0.0f);
    instGainLearnState = instLearnRunning.load();

    vocalGainDb = 0.0f;
    lastGainSection = -1;
    lastGainLearning = false;

    sectionEvents.clear();
    automationActive = false;

    // -1 here means no section is learning and no section switch is pending.
    learningSection = -1;
    debouncedSection = -1;
    switchCandidate = -1;
    switchSamples = 0;
}

void KestruneProcessor::releaseResources() {}

void KestruneProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
    // Denormal floats are flushed to zero for the rest of this block.
    juce::ScopedNoDenormals noDenormals;
    // The audio passes in place; measuring and gain come with the block processing.
    automationActive = false;
}

double KestruneProcessor::getTailLengthSeconds() const { return 0.0; }
bool KestruneProcessor::acceptsMidi() const { return false; }
bool KestruneProcessor::producesMidi() const { return false; }
bool KestruneProcessor::supportsMPE() const { return false; }
bool KestruneProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* KestruneProcessor::createEditor()
{
    // The generic editor builds its controls from the parameters.
    return new juce::GenericAudioProcessorEditor (*this);
}

bool KestruneProcessor::hasEditor() const { return true; }
int KestruneProcessor::getNumPrograms() { return 1; }
int KestruneProcessor::getCurrentProgram() { return 0; }
void KestruneProcessor::setCurrentProgram (int) {}
const juce::String KestruneProcessor::getProgramName (int) { return {}; }
void KestruneProcessor::changeProgramName (int, const juce::String&) {}

void KestruneProcessor::getStateInformation (juce::MemoryBlock&) {}
void KestruneProcessor::setStateInformation (const void*, int) {}

bool KestruneProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    // Only mono or stereo outputs pass, and the input must equal the output. For example, stereo
    // in with mono out is refused.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
void KestruneProcessor::beginBlock()
{
    // beginBlock must be called before each block's add...Point calls, because it drops the
    // previous block's events. processBlock clears the flag again.
    automationActive = true;
    sectionEvents.clear();
    offsetEvents.clear();
}

void KestruneProcessor::addSectionPoint (int sampleOffset, float normalisedValue)
{
    // The normalised value is scaled by 15, rounded and clamped to a valid slot. For example, 0.5
    // gives 7.5, which rounds to 8. A negative sample offset is moved to 0.
    const int section = juce::jlimit (0, numSectionSlots - 1, juce::roundToInt (normalisedValue * 15.0f));
    sectionEvents.add ({ std::max (sampleOffset, 0), section });
}

void KestruneProcessor::addOffsetPoint (int section, int sampleOffset, float normalisedValue)
{
    // This maps 0..1 linearly onto -12..+12 dB, so 0.25 gives -6 dB. Only the section index is
    // clamped, not the offset.
    const float offsetDb = normalisedValue * 24.0f - 12.0f;
    offsetEvents.add ({ std::max (sampleOffset, 0), juce::jlimit (0, numSectionSlots - 1, section), offsetDb });
}

void KestruneProcessor::parameterChanged (const juce::String&, float) {}
void KestruneProcessor::handleAsyncUpdate() {}

//==============================================================================
int KestruneProcessor::getCurrentSection() const
{
    // With fewer than two sections the result is always 0. Otherwise the parameter is rounded and
    // clamped: with 4 sections, a value of 6 gives 3.
    const int count = numSections.load();
    if (count < 2)
        return 0;
    const auto* value = parameters.getRawParameterValue (ParameterIds::section);
    const int section = value != nullptr ? juce::roundToInt (value->load()) : 0;
    return juce::jlimit (0, count - 1, section);
}

int KestruneProcessor::getRole() const
{
    const auto* value = parameters.getRawParameterValue (ParameterIds::role);
    // The cast truncates the stored float. roleNone is returned when the parameter does not exist.
    return value != nullptr ? (int) value->load() : roleNone;
}

juce::String KestruneProcessor::makeOffsetParameterId (int section)
{
    // The :: qualifier reaches the free function. An unqualified call would find this member and
    // call itself.
    return ::makeOffsetParameterId (section);
}

float KestruneProcessor::getSectionOffsetDb (int section) const
{
    const auto* value = parameters.getRawParameterValue (makeOffsetParameterId (section));
    return value != nullptr ? value->load() : 0.0f;
}

float KestruneProcessor::getEffectiveSectionOffsetDb (int section) const
{
    // A locked section holds its offset even while the host moves the parameter.
    (void) section;
    return getSectionOffsetDb (section);
}

//==============================================================================
int64_t KestruneProcessor::nextChangeStamp() noexcept
{
    // fetch_add returns the old value, so adding 1 gives the new one. The first stamp is 1, which
    // leaves 0 meaning "never changed".
    return changeSequence.fetch_add (1) + 1;
}

void KestruneProcessor::markSectionChanged (int section) noexcept
{
    // An index outside 0..numSectionSlots-1 is ignored.
    if (section >= 0 && section < numSectionSlots)
        sectionChangeCounters[(size_t) section].store (nextChangeStamp());
}

void KestruneProcessor::markStateChanged() noexcept
{
    // The extra entry at index numSectionSlots is the whole-state stamp, which is why the array
    // has one more entry than there are slots.
    sectionChangeCounters[numSectionSlots].store (nextChangeStamp());
}

int64_t KestruneProcessor::getSectionChangeStamp (int index) const noexcept
{
    // An index outside 0..numSectionSlots reads as 0, the same value as "never changed".
    return juce::isPositiveAndBelow (index, numSectionSlots + 1) ? sectionChangeCounters[(size_t) index].load() : 0;
}

//==============================================================================
// A constructor that throws releases its memory and passes the exception on; the
// VST3 layer turns it into a refused instance, so nothing reaches the host.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KestruneProcessor();
}
