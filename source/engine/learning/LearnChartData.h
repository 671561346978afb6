#pragma once

#include <memory>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"
#include "engine/sections/SectionState.h"

// What the learn history chart draws for one section or for the INST's
// whole-programme learn.
struct LearnChartData
{
    bool hasData = false;
    bool trimEditable = false;
    float trimStart = 0.0f;
    float trimEnd = 1.0f;
    float learnSeconds = 0.0f;
    std::vector<float> ownDb;       // VOCAL, or the INST's programme
    std::vector<float> partnerDb;   // INST side of a section; empty for the INST chart
    std::vector<bool> gateMask;     // own entry below -70: drawn as gated out
};

// Appends the first `count` blocks (clipped to what both vectors hold) as levels
// and gate flags. `partner` may be null.
void fillLearnChartData (LearnChartData& chart, const std::vector<double>& own,
                         const std::vector<double>* partner, size_t count);

// A section's chart material, copied out under sectionLock so the chart is
// built after the lock is released. The frame vectors are shared, never copied.
struct SectionChartMaterial
{
    std::vector<double> selfHistory, partnerHistory;
    std::shared_ptr<const std::vector<AnalysisFrame>> selfFrames, partnerFrames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> customSelfFrames, customPartnerFrames;
    bool frozen = false;
    bool locked = false;
    bool needsRemeasure = false;
    float trimStart = 0.0f, trimEnd = 1.0f;
    float learnSeconds = 0.0f;
};

// Caller holds sectionLock.
SectionChartMaterial captureSectionChartMaterial (const SectionState& section);

LearnChartData buildSectionChartData (const SectionChartMaterial& material, int measMode, float rmsTime);

// The INST learn: its block energies, result flag, trims and learn time.
LearnChartData buildInstChartData (const std::vector<double>& history, bool frozen,
                                   float trimStart, float trimEnd, float learnSeconds);
