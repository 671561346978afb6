// How a processor holds its partners: the lists the registry hands it on the message
// thread, the audio thread's copy of them, and the INST's measurement bank per VOCAL.
#include "engine/processor/KestruneProcessor.h"

namespace
{
    bool sameSlots (const KestruneProcessor::SlotList& a, const KestruneProcessor::SlotList& b)
    {
        return a.size() == b.size() && std::equal (a.begin(), a.end(), b.begin());
    }
}

//==============================================================================
void KestruneProcessor::setLinkedSlots (const SlotList& slots)
{
    const std::lock_guard<std::mutex> lock (partnerLock);
    if (sameSlots (slots, linkedSlots))
        return;

    linkedSlots = slots;
    partnerCount.store ((int32_t) slots.size());
    connected.store (! slots.empty());
    linkedSlotsVersion.fetch_add (1);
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
// Audio thread. Costs two atomic loads unless the partner list, the weighting or the role
// changed; only then does it wait on the locks and allocate or free banks. Only an INST
// measures for its partners, so only an INST keeps banks.
void KestruneProcessor::syncPartnerAnalysers (bool isInst)
{
    const bool listChanged = (int64_t) linkedSlotsVersion.load() != audioLinkedSlotsVersion;
    const bool weightingChanged = customSettingsGeneration.load() != audioWeightingGeneration;
    if (! listChanged && ! weightingChanged && isInst == banksServeInst)
        return;

    if (listChanged)
    {
        const std::lock_guard<std::mutex> lock (partnerLock);
        audioLinkedSlots = linkedSlots;
        audioLinkedSlotsVersion = (int64_t) linkedSlotsVersion.load();
    }

    CustomWeightedRmsSettings weighting;
    int64_t generation = 0;
    {
        const std::lock_guard<std::mutex> lock (weightingLock);
        weighting = customWeighting;
        generation = customSettingsGeneration.load();
    }

    if (weightingChanged)
        for (auto& bank : partnerBanks)
            bank->updateWeighting (weighting, generation);
    audioWeightingGeneration = generation;

    banksServeInst = isInst;
    keepBanksFor (isInst ? audioLinkedSlots : SlotList {}, weighting, generation);
}

void KestruneProcessor::keepBanksFor (const SlotList& slots, const CustomWeightedRmsSettings& weighting, int64_t generation)
{
    const auto isListed = [&slots] (const LinkSlot* slot)
    {
        return std::any_of (slots.begin(), slots.end(), [slot] (const auto& s) { return s.get() == slot; });
    };
    const auto hasBank = [this] (const LinkSlot* slot)
    {
        return std::any_of (partnerBanks.begin(), partnerBanks.end(), [slot] (const auto& b) { return b->slot.get() == slot; });
    };

    std::vector<std::unique_ptr<PartnerAnalysers>> added, removed;
    for (const auto& slot : slots)
        if (! hasBank (slot.get()))
            added.push_back (std::make_unique<PartnerAnalysers> (slot, preparedSampleRate.load(), weighting, generation));

    {
        const std::lock_guard<std::mutex> lock (partnerLock);
        for (auto it = partnerBanks.begin(); it != partnerBanks.end();)
        {
            if (isListed ((*it)->slot.get()))
            {
                ++it;
                continue;
            }
            removed.push_back (std::move (*it));
            it = partnerBanks.erase (it);
        }
        for (auto& bank : added)
            partnerBanks.push_back (std::move (bank));
    }

    // A VOCAL that left the group must not keep showing the INST side as measuring.
    for (auto& bank : removed)
        bank->abandonMeasurement();
}

const LinkSlot* KestruneProcessor::pickPartner (bool isVocal, bool isInst) const
{
    if (! isVocal && ! isInst)
        return nullptr;

    const int wanted = isVocal ? roleInst : roleVocal;
    for (const auto& slot : audioLinkedSlots)
        if (slot->role.load() == wanted)
            return slot.get();

    return isInst && ! audioLinkedSlots.empty() ? audioLinkedSlots.front().get() : nullptr;
}

//==============================================================================
// INST audio thread: every linked VOCAL's learn requests, followed through its counters.
void KestruneProcessor::serveInstLearnRequests (const juce::AudioBuffer<float>& view)
{
    for (auto& bank : partnerBanks)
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
                entry.publishSnapshot (bank.lufsMeters[s], &bank.rmsMeters[s], LearnDepositHandOver::instSide, stopCount);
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
            bank.lufsMeters[(size_t) k].resetAll(); // no ring-down of an earlier learn
            bank.rmsMeters[(size_t) k].reset();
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
