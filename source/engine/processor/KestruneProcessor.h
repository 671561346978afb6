#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "engine/sections/AutomationQueue.h"
#include "engine/meters/CustomRmsMeter.h"
#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "engine/processor/DeferredUpdateGate.h"
#include "engine/processor/GainSmoothing.h"
#include "engine/processor/StateRewriteWindow.h"
#include "engine/learning/LearnChartData.h"
#include "engine/learning/LearnEvaluation.h"
#include "engine/linking/LinkSlot.h"
#include "engine/meters/LufsMeter.h"
#include "engine/linking/PartnerAnalysers.h"
#include "engine/linking/PartnerBankExchange.h"
#include "engine/sections/SectionAutomationSink.h"
#include "engine/sections/SectionState.h"
#include "engine/sections/SectionTracker.h"
#include "engine/sections/StateSnapshot.h"

// The plug-in's audio processor. One instance per insert slot; its role decides
// whether it measures the accompaniment (INST) or gains a vocal (VOCAL).
class KestruneProcessor : public juce::AudioProcessor,
                          public kestr::SectionAutomationSink,
                          public juce::AudioProcessorValueTreeState::Listener,
                          public juce::AsyncUpdater
{
public:
    static constexpr int numSectionSlots = 16;
    static constexpr int roleNone = 0, roleInst = 1, roleVocal = 2;

    KestruneProcessor();
    ~KestruneProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool supportsMPE() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Sample-accurate automation, called by the VST3 layer before each block.
    void beginBlock() override;
    void addSectionPoint (int sampleOffset, float normalisedValue) override;
    void addOffsetPoint (int section, int sampleOffset, float normalisedValue) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;

    //==============================================================================
    int getCurrentSection() const;
    int getRole() const;
    static juce::String makeOffsetParameterId (int section);
    float getSectionOffsetDb (int section) const;
    float getEffectiveSectionOffsetDb (int section) const;
    double getPreparedSampleRate() const noexcept { return preparedSampleRate.load(); }
    CustomWeightedRmsSettings getCustomWeightedRmsSettings();
    int64_t getCustomSettingsGeneration() const noexcept { return customSettingsGeneration.load(); }

    // Linking, written by the instance registry (message thread).
    using SlotList = std::vector<std::shared_ptr<LinkSlot>>;
    void setLinkedSlots (const SlotList& slots);
    void setPeerVocalSlots (const SlotList& slots);
    SlotList getLinkedSlots();
    SlotList getPeerVocalSlots();
    int getPeerVocalCount();

    // Section learning requests (message thread; startSectionLearn also runs on the
    // audio thread when learning moves on to the next section).
    void startSectionLearn (int section);
    void toggleLearnCurrentSection();
    void clearPublishedLearnState();
    void clearSectionLearnData (int section, bool resetTrim);
    // Message thread: frees the deposits and chunks the audio threads gave back, offers the
    // chunks running learns will need next, and gives a VOCAL's next deposits room for the
    // learn as it has grown so far.
    void keepLearnStorageReady();

    // Evaluation of learned material. evaluateSectionResult needs sectionLock held.
    bool evaluateSectionResult (int section);
    bool setSectionTrim (int section, float start, float end);
    bool setSectionTrimIfLearned (int section, float start, float end);
    LearnChartData getSectionChartData (int section);
    LearnChartData getInstChartData();

    // Measurement settings, applied to this instance only (the registry spreads them).
    void setMeasurementSettings (int mode, float seconds);
    void setCustomWeighting (const CustomWeightedRmsSettings& settings, float seconds, int64_t generation);
    bool hasCustomLearnFrames();

    //==============================================================================
    // Measurement settings changed for the whole group, and the INST whole-programme
    // learn with its match gain. Message thread, except runInstLearn (audio thread) and
    // updateInstMatchGain (both).
    void setMeasurementMode (int mode);
    void setRmsTime (float seconds);
    void endRmsTimeGesture();
    void applyCustomWeighting (const CustomWeightedRmsSettings& settings, float seconds);

    void toggleInstLearn();
    void pollInstLearn();
    void finishInstLearn();
    void runInstLearn (const juce::AudioBuffer<float>& view);
    void updateInstMatchGain();
    bool applyInstTrim(); // needs sectionLock held
    bool setInstTrim (float start, float end);
    void clearInstHistory();
    float getTargetLufs() const;
    void setTargetLufs (float value);

    // The result a running INST learn replaces, put back when the learn measures nothing.
    std::vector<double> instPreviousHistory; // under sectionLock
    bool instPreviousFrozen = false;         // under sectionLock
    float instPreviousSeconds = 0.0f;        // under sectionLock
    // The start count whose learn the audio thread has begun measuring.
    std::atomic<int32_t> instAudioStartAdopted { 0 };
    // Held while a thread feeds or reads instLearnMeter; the audio thread never waits for it.
    std::atomic<bool> instLearnMeterBusy { false };
    // The audio thread saw the stop but had no room for the history: the message thread finishes.
    std::atomic<bool> instFinishLeftOver { false };
    void finishLeftOverInstLearn();

private:
    void finishInstLearnHoldingMeter (bool onAudioThread);
    void takeInstLearnResult (bool mayGrow);
    void restorePreviousInstResult();

public:

    // Block processing steps.
    static float sectionGainRule (const SectionState& section, float offsetDb);
    float getAppliedSectionGainDb (int section) const;
    int findSectionEventSample (int section) const;
    int findOffsetEventSample (int section) const;

    // Change stamps: readers refresh a section's (or the INST's) data when its stamp moved.
    int64_t nextChangeStamp() noexcept;
    void markSectionChanged (int section) noexcept;
    void markStateChanged() noexcept;
    int64_t getSectionChangeStamp (int index) const noexcept;

    //==============================================================================
    // Snapshots, undo/redo, A/B slots and slider gestures. Message thread only
    // (captureSnapshot also runs inside the state writer and reader).
    StateSnapshot captureSnapshot();
    void applySnapshot (const StateSnapshot& snapshot);
    void pushUndoSnapshot();
    void undo();
    void redo();
    void switchAbSlot (int slot);
    void copyToOtherAbSlot();
    void beginOffsetGesture();
    void endOffsetGesture();
    void beginInstOffsetGesture();
    void endInstOffsetGesture();
    void beginRmsTimeGesture();
    // Parameter-driven undo steps (offsets, "instOffset"): at most one per 500 ms, none during
    // a drag. True when a step was pushed (the caller may then adjust undoStack.back()).
    bool pushOffsetUndoThrottled();
    bool pushInstOffsetUndoThrottled();

    // One undo or redo entry: the set-up and the A/B slot it was live in.
    struct UndoStep
    {
        StateSnapshot state;
        int32_t abSlot = 0;
        // Entries made by undo and redo also keep the stored slot, so that stepping back
        // over them brings both slots back as they were.
        std::optional<StateSnapshot> otherSlot;
    };

    // The gesture and throttle clock (juce::Time::getMillisecondCounter); tests replace it.
    std::function<uint32_t()> millisecondClock { [] { return juce::Time::getMillisecondCounter(); } };

    //==============================================================================
    juce::AudioProcessorValueTreeState parameters;

    std::atomic<bool> linkOffsets { false };
    std::atomic<bool> offsetRightDragActive { false };
    std::atomic<int32_t> numSections { 16 };
    std::atomic<bool> showTooltips { false };
    std::atomic<int32_t> tooltipLang { 1 };
    std::atomic<int32_t> meterDispMode { 1 };
    std::atomic<int32_t> measMode { 0 };
    std::atomic<float> rmsTime { 3.0f };
    std::atomic<int32_t> hiddenVocalMask { 0 };
    std::atomic<float> appliedGainDb { 0.0f };

    // Display values for the editor, oriented VOCAL/INST whatever this instance's role.
    std::atomic<float> vocalShortTermLufs { -120.0f }, instShortTermLufs { -120.0f }, vocalShortTermAfterGain { -120.0f };
    std::atomic<float> vocalMomentaryLufs { -120.0f }, instMomentaryLufs { -120.0f }, vocalMomentaryAfterGain { -120.0f };
    std::atomic<float> vocalRmsDb { -120.0f }, instRmsDb { -120.0f }, vocalRmsAfterGain { -120.0f };
    std::atomic<float> vocalSectionLufs { -120.0f }, instSectionLufs { -120.0f }, sectionTargetLufs { -120.0f };
    std::atomic<float> vocalRunningLufsAfterGain { -120.0f }, vocalRunningLufs { -120.0f }, instRunningLufs { -120.0f };
    std::atomic<float> vocalPeakLeftDb { -120.0f }, vocalPeakRightDb { -120.0f };
    std::atomic<float> instPeakLeftDb { -120.0f }, instPeakRightDb { -120.0f };

    std::atomic<bool> connected { false };
    std::atomic<int32_t> partnerCount { 0 };
    std::atomic<bool> roleConflict { false };

    std::array<LufsMeter, numSectionSlots> sectionLearnMeters;
    LufsMeter mainMeter;
    std::array<CustomRmsMeter, numSectionSlots> sectionRmsMeters;
    CustomRmsMeter mainRmsMeter;
    LufsMeter sectionMeter;
    int32_t sectionMeterSection = -1;
    std::array<SectionState, numSectionSlots> sections;

    // Learn storage: chunks offered by the message thread, taken by this audio thread for the
    // VOCAL's learn, the INST's partner banks and the INST's whole-programme learn.
    LearnChunkPool learnChunks;
    LearnRecording vocalRecording;      // the VOCAL's section learn, attached to the learned section's meters
    LearnSeries<double> instLearnBlocks; // the INST's whole-programme learn

    LufsMeter instLearnMeter;
    std::atomic<bool> instLearnRunning { false };
    std::atomic<bool> instFrozen { false };
    std::atomic<float> instMeasuredLufs { -120.0f };
    std::atomic<float> instMatchGain { 0.0f };
    std::atomic<float> instAnalysisSeconds { 0.0f };
    std::atomic<float> instTrimStart { 0.0f }, instTrimEnd { 1.0f };
    std::vector<double> instHistory; // under sectionLock
    std::atomic<float> instLearnMomentaryLufs { -120.0f };
    std::atomic<float> instLearnIntegratedLufs { -120.0f };
    std::atomic<int32_t> instLearnStartCount { 0 }, instLearnStopCount { 0 };
    std::atomic<int32_t> instStopHandled { 0 };
    std::atomic<bool> instFinishing { false };
    std::atomic<bool> instTargetChanged { false };
    int32_t instAudioStartSeen = 0, instAudioStopSeen = 0;
    bool instAudioLearning = false;
    float instGainDb = 0.0f;
    bool instGainLearnState = false;
    int32_t instFinishPolls = 0;
    std::atomic<bool> instTargetUiOpen { false };
    std::atomic<float>* instOffsetValue = nullptr;
    std::atomic<float>* targetLufsValue = nullptr;

    int32_t lastLearnStartSeen = 0, lastLearnStopSeen = 0;
    int32_t lastMeterResetEpoch = 0;
    int32_t learningSection = -1;
    int32_t debouncedSection = -1;
    int32_t switchCandidate = -1;
    int32_t switchSamples = 0;
    std::atomic<bool> learnArmed { false };

    SectionTracker sectionTracker;
    int32_t blockSection = 0;
    std::atomic<int32_t> displayedSection { 0 };
    std::atomic<int32_t> requestedSection { -1 };
    std::atomic<int32_t> sectionRequestCount { 0 };

    std::atomic<bool> restoringParameters { false };
    std::array<std::atomic<float>, numSectionSlots> offsetCache {};
    std::atomic<uint32_t> offsetChangedMask { 0 };
    std::atomic<uint32_t> lockedRevertMask { 0 };
    std::atomic<bool> roleChanged { false };
    std::atomic<bool> instOffsetChanged { false };
    std::atomic<bool> playing { false };
    std::array<uint32_t, numSectionSlots> lockedRevertTimes {};

    std::atomic<int64_t> changeSequence { 0 };
    std::array<std::atomic<int64_t>, numSectionSlots + 1> sectionChangeCounters {};

    float vocalGainDb = 0.0f;
    int32_t lastGainSection = -1;
    bool lastGainLearning = false;

    AutomationQueue<SectionEvent> sectionEvents;
    bool automationActive = false;
    AutomationQueue<OffsetEvent> offsetEvents;

    std::array<float, 4> peakHold {};

    std::shared_ptr<LinkSlot> linkSlot = makeLinkSlot();
    std::vector<std::shared_ptr<LinkSlot>> linkedSlots;    // under partnerLock
    std::atomic<uint64_t> linkedSlotsVersion { 0 };
    std::vector<std::shared_ptr<LinkSlot>> peerVocalSlots; // under partnerLock
    juce::String instanceName; // under partnerLock
    std::mutex partnerLock;
    std::mutex sectionLock;
    std::mutex weightingLock;
    mutable std::mutex abSlotLock;
    uint32_t abSlotChanges = 0;     // under abSlotLock
    bool abSlotChanging = false;    // under abSlotLock

    bool banksServeInst = false; // under partnerLock: the last published partner set has banks
    int64_t audioWeightingGeneration = -1;
    CustomWeightedRmsSettings customWeighting = makeStandardKCustomWeighting(); // under weightingLock
    std::atomic<int64_t> customSettingsGeneration { 1 };                        // written under weightingLock
    // The partner list and the INST's banks: built under partnerLock, adopted by the audio thread.
    PartnerBankExchange partnerBanks;

    // Written under partnerLock on prepare; atomic so the audio thread and the editor can read it freely.
    std::atomic<double> preparedSampleRate { 44100.0 };

    bool offsetGestureActive = false;
    uint32_t offsetGestureTime = 0;
    bool instOffsetGestureActive = false;
    uint32_t instOffsetGestureTime = 0;
    std::atomic<bool> rmsTimeGestureActive { false }, rmsTimeGestureUndoPending { false };
    std::vector<UndoStep> undoStack, redoStack; // newest last

    // The A/B slots. The message thread changes them only through storeAbSlot and
    // begin/endAbSlotChange, under abSlotLock; the state writer may run on a host worker
    // thread and reads them through readAbSlots. While a change is applied, the slot made
    // current holds the set-up being applied.
    std::array<StateSnapshot, 2> abSlots;
    int32_t currentAB = 0;

    StateRewriteWindow stateRewrites;      // restores and snapshot applies, seen by the gain stages
    DeferredUpdateGate deferredUpdateGate; // a restore keeps the deferred update out
    struct AbSlotsView
    {
        std::array<StateSnapshot, 2> slots;
        int32_t current = 0;
        uint32_t changes = 0; // raised at the start and the end of every change
        bool changing = false;
    };
    AbSlotsView readAbSlots() const;
    bool abSlotsUnchangedSince (const AbSlotsView& view) const;
    void storeAbSlot (int slot, StateSnapshot snapshot);
    void beginAbSlotChange (int slot);
    void endAbSlotChange();

private:
    // Audio thread, in processBlock order.
    int resolveBlockSection (const juce::AudioBuffer<float>& view);
    void handleMeterResetRequest();
    void debounceSectionSwitch (int section, int numSamples, bool isVocal);
    void runInstGainStage (juce::AudioBuffer<float>& view, bool isInst);
    void runMainMeters (const juce::AudioBuffer<float>& view, bool hasRole, float& shortTerm, float& momentary);
    void runSectionMeter (const juce::AudioBuffer<float>& view, bool isVocal, bool isInst, const LinkSlot* partner);
    float computeVocalGainTarget (int section, bool isVocal);
    void runVocalGainStage (juce::AudioBuffer<float>& view, int section, float target);
    void updateDisplayValues (bool isVocal, bool isInst, int section, float shortTerm, float momentary, const LinkSlot* partner);
    void updatePeakMeters (const juce::AudioBuffer<float>& view, bool isVocal, bool isInst, const LinkSlot* partner);
    float instGainTarget (bool isInst) const;

    // Learning and linking, audio thread.
    void syncPartnerAnalysers();
    bool hasBankFor (const std::shared_ptr<LinkSlot>& slot) const;
    const LinkSlot* pickPartner (bool isVocal, bool isInst) const;
    void handOverLearnOnSwitch (int fromSection, int toSection);
    void runVocalLearn (const juce::AudioBuffer<float>& view);
    void serveInstLearnRequests (const juce::AudioBuffer<float>& view);
    void serveBank (PartnerAnalysers& bank, const juce::AudioBuffer<float>& view);
    void startVocalRecording (int section) noexcept;
    int learnChunksWanted();
    void collectLearnResults();
    bool collectSection (int section);
    void takeLearnPair (int section, LearnDeposit& own, LearnDeposit& inst);
    EvaluationSettings evaluationSettingsFor (int section) const;

    // Filled in by the deferred parameter updates (offsets, "instOffset").
    void recordParameterChange (const juce::String& parameterID, float newValue);
    void handleDeferredParameterUpdates();

    void reevaluateFrozenSections();
    bool isLearningAnySection() const;

    GainRamp instGainRamp, vocalGainRamp;
    std::array<std::atomic<float>*, numSectionSlots> offsetValues {};
    std::atomic<float>* roleValue = nullptr;
    std::atomic<float>* sectionValue = nullptr;

    void subscribeToParameters();
    void unsubscribeFromParameters();
    static const juce::StringArray& listenedParameterIds();

public:
    //==============================================================================
    // Section operations (message thread). Each pushes one undo step first, and only when
    // it changes something; the "all" forms cover the sections in use and skip locked
    // sections, except locking itself.
    void resetSection (int section);
    void resetSectionUndoable (int section);
    bool sectionHasData (int section);
    void setSectionBypassed (int section, bool on);
    void setSectionLocked (int section, bool on);
    void setSectionLinkGroup (int section, int group);
    void setAllSectionsLocked (bool on);
    void setAllSectionsBypassed (bool on);
    void setAllSectionsLinkGroup (int group);
    void clearAllSections();
    void setLinkOffsets (bool on);
    juce::String getInstanceName();
    void setInstanceName (const juce::String& name);
    void requestMeterReset();
    void requestInstMeterReset();
    void requestPeerMeterReset (int index);
    void resetPeakMeters();

    // Parameter changes folded in on the message thread: the processor's own offset
    // write, and the poll that runs the deferred update for changes recorded on the
    // audio thread and retries locked write-backs that had to wait.
    void setSectionOffsetDb (int section, float dB);
    void pollDeferredUpdates();

    std::atomic<float> instOffsetCache { 0.0f };                     // "instOffset" before an unhandled change
    std::atomic<bool> deferredUpdatePending { false };                // a recorded change waits for the update
    std::atomic<juce::Thread::ThreadID> ownParameterWriter { nullptr }; // thread writing the processor's own values

private:
    void requestDeferredUpdate() noexcept;
    void handleInstOffsetChange();
    void handleOffsetChanges();
    void pushUndoStepBeforeOffsetChange();
    void linkOffsetChange (int section, float value, float diff);
    void writeBackLockedOffsets();

    struct DeferredUpdatePoll : juce::Timer
    {
        explicit DeferredUpdatePoll (KestruneProcessor& p);
        ~DeferredUpdatePoll() override { stopTimer(); }
        void timerCallback() override;
        KestruneProcessor& owner;
    };
    DeferredUpdatePoll deferredUpdatePoll { *this }; // last member: polls only a complete processor

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestruneProcessor)
};
