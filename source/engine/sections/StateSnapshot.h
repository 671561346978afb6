/*
 * Holds a full copy of one processor's user state: sixteen section records plus the global and
 * instrument fields. Copying is memberwise. Moving copies the section array through SectionState's
 * assignment, which shares frame vectors and duplicates histories. It then copies the plain fields
 * and moves only the instrument history.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "engine/sections/SectionState.h"

// A complete copy of one processor's user state, for undo/redo and the A/B slots.
struct StateSnapshot
{
    static constexpr int numSections = 16;

    std::array<SectionState, numSections> sections;
    bool linkOffsets = false;
    int32_t sectionIdx = 0;
    int32_t measMode = 0;
    float rmsTime = 3.0f;
    // A fresh snapshot starts on the Standard K weighting, with generation 1.
    CustomWeightedRmsSettings customWeighting = makeStandardKCustomWeighting();
    int64_t customSettingsGeneration = 1;
    std::array<float, numSections> offsets {};
    float targetLufs = -18.0f;
    float instOffset = 0.0f;
    float instMatchGain = 0.0f;
    bool instFrozen = false;
    float instMeasuredLufs = -120.0f;
    float instTrimStart = 0.0f;
    float instTrimEnd = 1.0f;
    float instAnalysisSeconds = 0.0f;
    std::vector<double> instHistory;

    StateSnapshot() = default;
    StateSnapshot (const StateSnapshot&) = default;
    StateSnapshot& operator= (const StateSnapshot&) = default;

    // Default-constructs first, so every field has its default before move assignment overwrites
    // it.
    StateSnapshot (StateSnapshot&& other) noexcept : StateSnapshot()
    {
        *this = std::move (other);
    }

    StateSnapshot& operator= (StateSnapshot&& other) noexcept
    {
        if (this == &other)
            return *this;

        sections = other.sections; // records copy field by field; frame vectors are shared
        copyPlainFields (other);
        instHistory = std::move (other.instHistory);
        // A moved-from vector is only valid, not guaranteed empty, so it is cleared to leave the
        // source's history empty.
        other.instHistory.clear();
        return *this;
    }

private:
    void copyPlainFields (const StateSnapshot& other)
    {
        linkOffsets = other.linkOffsets;
        sectionIdx = other.sectionIdx;
        measMode = other.measMode;
        rmsTime = other.rmsTime;
        customWeighting = other.customWeighting;
        customSettingsGeneration = other.customSettingsGeneration;
        offsets = other.offsets;
        targetLufs = other.targetLufs;
        instOffset = other.instOffset;
        instMatchGain = other.instMatchGain;
        instFrozen = other.instFrozen;
        instMeasuredLufs = other.instMeasuredLufs;
        instTrimStart = other.instTrimStart;
        instTrimEnd = other.instTrimEnd;
        instAnalysisSeconds = other.instAnalysisSeconds;
    }
};
