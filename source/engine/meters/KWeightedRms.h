#pragma once

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/LevelConversions.h"

// K-weighted RMS (no -0.691 offset) from the main loudness meter's recent
// frames, e.g. kWeightedRmsDb (mainMeter.sumRecentFrames (rmsTime)).
inline float kWeightedRmsDb (const AnalysisFrame& recent) noexcept
{
    if (recent.count <= 0)
        return (float) kNoLevelDb;

    return (float) energyToDb (recent.sum / (double) recent.count);
}
