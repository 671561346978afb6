/*
 * Keeps the process-wide list of processors and derives from their roles one INST and an ordered
 * list of VOCALs. Each add, remove or forced rebuild regroups them under the mutex, links each
 * VOCAL's slot to the INST and to its fellow VOCALs, numbers the VOCALs and copies the reference's
 * measurement settings to the others. Any INST beyond the first is flagged with a role conflict
 * and left unlinked. A changed group, or settings that differ from the reference, clears every
 * learn in progress. rebuild, linkPartners, spreadMeasurementSettings and roleHolders expect the
 * mutex to be held already.
 */
#include "engine/linking/InstanceRegistry.h"

#include "engine/processor/KestruneProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
    using Slots = std::vector<std::shared_ptr<LinkSlot>>;

    // Clamping lets a stored mode outside 0..2 compare equal to its clamped neighbour.
    int clampedMode (const KestruneProcessor& p) { return std::clamp ((int) p.measMode.load(), 0, 2); }
}

InstanceRegistry& InstanceRegistry::getInstance()
{
    // A function-local static, so there is one registry per process, built on first use.
    static InstanceRegistry registry;
    return registry;
}

void InstanceRegistry::add (KestruneProcessor* processor)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // A duplicate add is ignored, but the rebuild still runs, so adding again refreshes the roles.
    if (std::find (processors.begin(), processors.end(), processor) == processors.end())
        processors.push_back (processor);
    rebuild();
}

void InstanceRegistry::remove (KestruneProcessor* processor)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // Erase-remove drops every copy of the pointer; removing an unknown pointer still rebuilds.
    processors.erase (std::remove (processors.begin(), processors.end(), processor), processors.end());
    rebuild();
}

void InstanceRegistry::rebuildLocked()
{
    const std::lock_guard<std::mutex> lock (mutex);
    rebuild();
}

KestruneProcessor* InstanceRegistry::getInst()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return inst;
}

std::vector<KestruneProcessor*> InstanceRegistry::getVocals()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return vocals;
}

//==============================================================================
void InstanceRegistry::rebuild()
{
    // The current INST stays INST while it is registered and still holds the role. Example: A and
    // B both hold roleInst and inst is B, so B is kept and A becomes an extra INST.
    const bool keepInst = inst != nullptr
                       && std::find (processors.begin(), processors.end(), inst) != processors.end()
                       && inst->getRole() == KestruneProcessor::roleInst;
    KestruneProcessor* newInst = keepInst ? inst : nullptr;
    std::vector<KestruneProcessor*> newVocals, extraInsts;

    for (auto* p : processors)
    {
        const int role = p->getRole();
        if (role == KestruneProcessor::roleInst && p != newInst)
        {
            if (newInst == nullptr)
                newInst = p;
            else
                extraInsts.push_back (p);
        }
        else if (role == KestruneProcessor::roleVocal)
        {
            // VOCALs keep their registration order, and their numbers 1..n below follow it.
            newVocals.push_back (p);
        }
    }

    // A changed group cancels every learn in progress: results would pair the wrong partners.
    if (newInst != inst || newVocals != vocals)
        for (auto* p : processors)
            p->clearPublishedLearnState();

    inst = newInst;
    vocals = std::move (newVocals);

    for (auto* p : processors)
    {
        // Every flag and number is reset first; linkPartners sets the conflict again on the extra
        // INSTs, and processors that are not VOCALs keep number 0.
        p->roleConflict.store (false);
        p->linkSlot->vocalNumber.store (0);
    }
    for (size_t i = 0; i < vocals.size(); ++i)
        vocals[i]->linkSlot->vocalNumber.store ((int) i + 1);

    linkPartners (extraInsts);
    spreadMeasurementSettings();
}

void InstanceRegistry::linkPartners (const std::vector<KestruneProcessor*>& extraInsts)
{
    Slots vocalSlots;
    for (auto* v : vocals)
        vocalSlots.push_back (v->linkSlot);

    // A VOCAL's only link is the INST's slot; with no INST it is linked to nothing.
    for (auto* v : vocals)
        v->setLinkedSlots (inst != nullptr ? Slots { inst->linkSlot } : Slots {});

    if (inst != nullptr)
        inst->setLinkedSlots (vocalSlots);

    for (auto* extra : extraInsts)
    {
        extra->setLinkedSlots ({});
        extra->roleConflict.store (true);
    }

    const auto isVocal = [this] (KestruneProcessor* p) { return std::find (vocals.begin(), vocals.end(), p) != vocals.end(); };
    // Processors with no role lose their links.
    for (auto* p : processors)
        if (p != inst && ! isVocal (p) && ! p->roleConflict.load())
            p->setLinkedSlots ({});

    for (auto* p : processors)
    {
        Slots peers;
        // Each VOCAL gets the slots of all other VOCALs as peers; every other processor gets an
        // empty list.
        if (isVocal (p))
            for (auto* v : vocals)
                if (v != p)
                    peers.push_back (v->linkSlot);
        p->setPeerVocalSlots (peers);
    }
}

void InstanceRegistry::spreadMeasurementSettings()
{
    // The INST sets the settings for the group; without one, the first VOCAL does.
    auto* reference = inst != nullptr ? inst : (vocals.empty() ? nullptr : vocals.front());
    if (reference == nullptr)
        return;

    const int mode = clampedMode (*reference);
    const float seconds = reference->rmsTime.load();
    const auto weighting = reference->getCustomWeightedRmsSettings();
    const auto generation = reference->getCustomSettingsGeneration();

    const auto differs = [&] (KestruneProcessor& p)
    {
        // rmsTime values within 0.001 s count as equal; written as a negated <=, a NaN on either
        // side counts as differing.
        return clampedMode (p) != mode
            || ! (std::abs (p.rmsTime.load() - seconds) <= 0.001f)
            || p.getCustomWeightedRmsSettings() != weighting
            || p.getCustomSettingsGeneration() != generation;
    };

    const auto holders = roleHolders();
    // If any holder differs from the reference, every holder's learns, the reference's included,
    // are cleared before the settings change.
    if (std::any_of (holders.begin(), holders.end(), [&] (KestruneProcessor* p) { return p != reference && differs (*p); }))
        for (auto* p : holders)
            p->clearPublishedLearnState();

    for (auto* p : holders)
    {
        if (p == reference)
            continue;
        p->setMeasurementSettings (mode, seconds);
        p->setCustomWeighting (weighting, seconds, generation);
    }
}

//==============================================================================
bool InstanceRegistry::isRoleHolder (const KestruneProcessor* p) const
{
    // A holder has a role and no conflict, so extra INSTs and role-less processors are left out.
    return p->getRole() != KestruneProcessor::roleNone && ! p->roleConflict.load();
}

std::vector<KestruneProcessor*> InstanceRegistry::roleHolders() const
{
    std::vector<KestruneProcessor*> result;
    for (auto* p : processors)
        if (isRoleHolder (p))
            result.push_back (p);
    return result;
}

void InstanceRegistry::resetAllMeasurements()
{
    const std::lock_guard<std::mutex> lock (mutex);
    for (auto* p : roleHolders())
        p->clearPublishedLearnState();
}

void InstanceRegistry::shareMeasurementSettings (KestruneProcessor* source, int mode, float rmsTime)
{
    const std::lock_guard<std::mutex> lock (mutex);
    // A source that is unregistered or not a holder is ignored, so an extra INST cannot push its
    // settings to the group.
    if (std::find (processors.begin(), processors.end(), source) == processors.end() || ! isRoleHolder (source))
        return;
    for (auto* p : roleHolders())
        if (p != source)
            p->setMeasurementSettings (mode, rmsTime);
}

void InstanceRegistry::shareCustomWeighting (KestruneProcessor* source, const CustomWeightedRmsSettings& settings,
                                             float rmsTime, int64_t generation)
{
    const std::lock_guard<std::mutex> lock (mutex);
    if (std::find (processors.begin(), processors.end(), source) == processors.end() || ! isRoleHolder (source))
        return;
    for (auto* p : roleHolders())
        if (p != source)
            p->setCustomWeighting (settings, rmsTime, generation);
}

bool InstanceRegistry::isAnyInstanceLearning()
{
    const std::lock_guard<std::mutex> lock (mutex);
    for (auto* p : roleHolders())
    {
        // An armed learn or a VOCAL-side entry that is learning counts; the INST-side entries are
        // not checked here.
        if (p->learnArmed.load())
            return true;
        for (const auto& entry : p->linkSlot->vocalEntries)
            if (entry.learning.load())
                return true;
    }
    return false;
}

bool InstanceRegistry::anyHasCustomLearnFrames()
{
    const std::lock_guard<std::mutex> lock (mutex);
    for (auto* p : roleHolders())
        if (p->hasCustomLearnFrames())
            return true;
    return false;
}
