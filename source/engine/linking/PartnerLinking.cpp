// How a processor holds its partners: the lists the registry hands it on the message
// thread, and the partner set (the list again, and the INST's measurement bank per VOCAL)
// built from them there and handed to the audio thread.
#include "engine/processor/KestruneProcessor.h"

namespace
{
    bool sameSlots (const KestruneProcessor::SlotList& a, const KestruneProcessor::SlotList& b)
    {
        return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin());
    }
}

//==============================================================================
// Message thread. A new list, or the same list served under another role, is built into a
// partner set here (a bank per VOCAL when this is the INST) and handed to the audio thread.
void KestruneProcessor::setLinkedSlots (const SlotList& slots)
{
    const auto weighting = getCustomWeightedRmsSettings(); // before partnerLock: one lock at a time
    const auto generation = customSettingsGeneration.load();
    const bool serve = getRole() == roleInst;

    const std::lock_guard<std::mutex> lock (partnerLock);
    const bool listChanged = ! sameSlots (slots, linkedSlots);
    if (! listChanged && serve == banksServeInst)
        return;

    auto next = std::make_unique<PartnerBankSet>();
    next->slots = slots;
    next->weightingGeneration = generation;
    if (serve)
        for (const auto& slot : slots)
            next->banks.push_back (hasBankFor (slot) ? nullptr
                                                     : std::make_unique<PartnerAnalysers> (slot, preparedSampleRate.load(), weighting, generation, &learnChunks));

    linkedSlots = slots;
    banksServeInst = serve;
    partnerBanks.publish (std::move (next));

    if (listChanged)
    {
        partnerCount.store ((int32_t) slots.size());
        connected.store (! slots.empty());
        linkedSlotsVersion.fetch_add (1);
    }
}

// Under partnerLock: the audio thread runs a bank for every listed slot of a serving set.
bool KestruneProcessor::hasBankFor (const std::shared_ptr<LinkSlot>& slot) const
{
    return banksServeInst && std::find (linkedSlots.begin(), linkedSlots.end(), slot) != linkedSlots.end();
}

void KestruneProcessor::setPeerVocalSlots (const SlotList& slots)
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    peerVocalSlots = slots;
}

KestruneProcessor::SlotList KestruneProcessor::getLinkedSlots()
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    return linkedSlots;
}

KestruneProcessor::SlotList KestruneProcessor::getPeerVocalSlots()
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    return peerVocalSlots;
}

int KestruneProcessor::getPeerVocalCount()
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    return (int) peerVocalSlots.size();
}

//==============================================================================
// Audio thread. A partner set built on the message thread is taken over by one exchange;
// only a change of the weighting generation waits on weightingLock.
void KestruneProcessor::syncPartnerAnalysers()
{
    // New banks built before a weighting change this thread already applied need it too.
    if (partnerBanks.adoptPublished() && ! partnerBanks.inUse().banks.empty()
        && partnerBanks.inUse().weightingGeneration != audioWeightingGeneration)
        audioWeightingGeneration = -1;

    if (customSettingsGeneration.load() == audioWeightingGeneration)
        return;

    CustomWeightedRmsSettings weighting;
    int64_t generation = 0;
    {
        const std::lock_guard<std::mutex> lock (weightingLock);
        weighting = customWeighting;
        generation = customSettingsGeneration.load();
    }

    for (auto& bank : partnerBanks.inUse().banks)
        if (bank != nullptr)
            bank->updateWeighting (weighting, generation);
    audioWeightingGeneration = generation;
}

const LinkSlot* KestruneProcessor::pickPartner (bool isVocal, bool isInst) const
{
    if (! isVocal && ! isInst)
        return nullptr;

    const int wanted = isVocal ? roleInst : roleVocal;
    const auto& slots = partnerBanks.inUse().slots;
    for (const auto& slot : slots)
        if (slot->role.load() == wanted)
            return slot.get();

    return isInst && ! slots.empty() ? slots.front().get() : nullptr;
}

//==============================================================================
// INST audio thread: every linked VOCAL's learn requests, followed through its counters.
void KestruneProcessor::serveInstLearnRequests (const juce::AudioBuffer<float>& view)
{
    for (auto& bank : partnerBanks.inUse().banks)
        if (bank != nullptr)
            serveBank (*bank, view);
}

void KestruneProcessor::serveBank (PartnerAnalysers& bank, const juce::AudioBuffer<float>& view)
{
    auto& vocal = *bank.slot;

    const int stopCount = vocal.learnStopCount.load();
    if (stopCount != bank.lastStopSeen)
    {
        bank.lastStopSeen = stopCount;
        if (bank.activeSection >= 0)
        {
            const auto s = (size_t) bank.activeSection;
            auto& entry = vocal.instEntries[s];
            if (stopCount == vocal.cancelMark.load())
            {
                entry.reset();
                entry.learning.store (false);
            }
            else
            {
                entry.publishSnapshot (bank.recording, bank.lufsMeters[s], &bank.rmsMeters[s], LearnDepositHandOver::instSide,
                                       stopCount, isNonRealtime());
            }
            bank.activeSection = -1;
        }
        else if (const int requested = vocal.learnSection.load(); requested >= 0 && requested < LinkSlot::numSections)
        {
            vocal.instEntries[(size_t) requested].learning.store (false);
            vocal.instEntries[(size_t) requested].seconds.store (0.0f);
        }
    }

    const int startCount = vocal.learnStartCount.load();
    if (startCount != bank.lastStartSeen)
    {
        bank.lastStartSeen = startCount;
        const int k = vocal.learnSection.load();
        if (k >= 0 && k < LinkSlot::numSections && vocal.vocalEntries[(size_t) k].learning.load())
        {
            bank.activeSection = k;
            bank.startRecording (k);
            vocal.instEntries[(size_t) k].reset();
            vocal.instEntries[(size_t) k].learning.store (true);
        }
    }

    if (bank.activeSection < 0)
        return;

    const auto k = (size_t) bank.activeSection;
    bank.lufsMeters[k].framesEnabled = 1;
    measureLearnBlock (vocal.instEntries[k], bank.lufsMeters[k], &bank.rmsMeters[k], view, preparedSampleRate.load());
}
