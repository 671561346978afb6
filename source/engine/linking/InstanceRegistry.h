#pragma once

#include <mutex>
#include <vector>

#include "engine/weighting/CustomWeightedRmsSettings.h"

class KestruneProcessor;

// Every processor of the host process, which of them is the INST and which are VOCALs.
// Links partners through their LinkSlots and keeps the measurement settings equal on all
// role holders. One mutex, taken on the message thread only, before any processor lock.
class InstanceRegistry
{
public:
    static InstanceRegistry& getInstance();

    void add (KestruneProcessor* processor);
    void remove (KestruneProcessor* processor);
    void rebuildLocked();

    void resetAllMeasurements();
    void shareMeasurementSettings (KestruneProcessor* source, int mode, float rmsTime);
    void shareCustomWeighting (KestruneProcessor* source, const CustomWeightedRmsSettings& settings,
                               float rmsTime, int64_t generation);
    bool isAnyInstanceLearning();
    bool anyHasCustomLearnFrames();

    // Copies for readers that must not hold the mutex.
    KestruneProcessor* getInst();
    std::vector<KestruneProcessor*> getVocals();

private:
    InstanceRegistry() = default;

    void rebuild();
    bool isRoleHolder (const KestruneProcessor* processor) const;
    std::vector<KestruneProcessor*> roleHolders() const;
    void linkPartners (const std::vector<KestruneProcessor*>& extraInsts);
    void spreadMeasurementSettings();

    std::mutex mutex;
    std::vector<KestruneProcessor*> processors;
    std::vector<KestruneProcessor*> vocals;
    KestruneProcessor* inst = nullptr;
};
