/*
 * Builds what the learn-history chart draws, from a section's stored material or from the INST's
 * single history. captureSectionChartMaterial copies the histories, flags and trims, and shares
 * the frame vectors, while the caller holds the lock. buildSectionChartData then works on that
 * copy alone, with no lock. It picks one series by measurement mode: custom weighted RMS curves in
 * mode 2, K-weighted RMS curves in mode 1, and block energies converted to LUFS in mode 0 or when
 * the mode's frames are absent. Gate flags always describe the own side only.
 */
#include "engine/learning/LearnChartData.h"

#include "engine/learning/LearnFrameRms.h"
#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"

#include <algorithm>

namespace
{
    // Curves are already in dB, so their gate flags compare against this level directly rather
    // than against an energy gate.
    constexpr float gatedOutDb = -70.0f;

    template <typename Frame>
    bool hasFrames (const std::shared_ptr<const std::vector<Frame>>& frames)
    {
        return frames != nullptr && ! frames->empty();
    }

    // Both window curves cut to the shorter; false when nothing is left to draw.
    bool fillCurves (LearnChartData& chart, std::vector<float> own, std::vector<float> partner)
    {
        // Own and partner are drawn point for point, so the longer curve is cut. For example, 120
        // own and 118 partner points leave 118 of each.
        const size_t count = std::min (own.size(), partner.size());
        if (count == 0)
            return false;

        own.resize (count);
        partner.resize (count);
        // The chart comes fresh from buildSectionChartData, so the mask starts empty and ends with
        // one flag per kept own point.
        chart.gateMask.reserve (count);
        for (float level : own)
            chart.gateMask.push_back (level < gatedOutDb);

        chart.ownDb = std::move (own);
        chart.partnerDb = std::move (partner);
        return true;
    }

    bool fillBlocks (LearnChartData& chart, const std::vector<double>& own, const std::vector<double>& partner)
    {
        const size_t count = std::min (own.size(), partner.size());
        if (count == 0)
            return false;

        // The count is already clipped to both sizes; fillLearnChartData clips again and appends
        // LUFS values and gate flags.
        fillLearnChartData (chart, own, &partner, count);
        return true;
    }

    bool fillSectionSeries (LearnChartData& chart, const SectionChartMaterial& m, int mode, float rmsTime)
    {
        // Only the presence of frames is checked here. Stale custom material of a frozen section
        // is already refused by buildSectionChartData.
        if (mode == 2 && hasFrames (m.customSelfFrames) && hasFrames (m.customPartnerFrames))
            return fillCurves (chart, customWindowedRmsCurve (*m.customSelfFrames, rmsTime),
                               customWindowedRmsCurve (*m.customPartnerFrames, rmsTime));

        if (mode == 1 && hasFrames (m.selfFrames) && hasFrames (m.partnerFrames))
            return fillCurves (chart, windowedRmsCurve (*m.selfFrames, rmsTime),
                               windowedRmsCurve (*m.partnerFrames, rmsTime));

        // Reached in mode 0, and in modes 1 and 2 when either side's frames are missing or empty.
        return fillBlocks (chart, m.selfHistory, m.partnerHistory);
    }
}

void fillLearnChartData (LearnChartData& chart, const std::vector<double>& own,
                         const std::vector<double>* partner, size_t count)
{
    // Clipping to both sizes keeps every index below in range, whatever count the caller passes.
    count = std::min (count, own.size());
    if (partner != nullptr)
        count = std::min (count, partner->size());

    // The gate is an energy, so it is compared with the raw block energy before any conversion to
    // LUFS.
    const double gate = absoluteGateEnergy();
    for (size_t i = 0; i < count; ++i)
    {
        chart.ownDb.push_back ((float) energyToLufs (own[i]));
        if (partner != nullptr)
            chart.partnerDb.push_back ((float) energyToLufs ((*partner)[i]));
        // Only the own block decides the flag; a partner block never marks a point as gated out.
        chart.gateMask.push_back (own[i] < gate);
    }
}

SectionChartMaterial captureSectionChartMaterial (const SectionState& section)
{
    SectionChartMaterial m;
    m.selfHistory = section.selfHistory;
    m.partnerHistory = section.partnerHistory;
    m.selfFrames = section.selfFrames;
    m.partnerFrames = section.partnerFrames;
    m.customSelfFrames = section.customSelfFrames;
    m.customPartnerFrames = section.customPartnerFrames;
    m.frozen = section.frozen.load();
    m.locked = section.locked.load();
    m.needsRemeasure = section.needsRemeasure.load();
    m.trimStart = section.trimStart.load();
    m.trimEnd = section.trimEnd.load();
    const float analysisSeconds = section.analysisSeconds.load();
    // An analysis time above 0.05 s wins; otherwise the section's stored seconds are used. For
    // example, an analysis time of 0 falls back to seconds.
    m.learnSeconds = analysisSeconds > 0.05f ? analysisSeconds : section.seconds.load();
    return m;
}

LearnChartData buildSectionChartData (const SectionChartMaterial& material, int measMode, float rmsTime)
{
    // Out-of-range modes are pulled to the nearest valid one, so 5 is treated as 2 and -1 as 0.
    const int mode = std::clamp (measMode, 0, 2);

    // Material of a stale weighting is not drawn as if it were current.
    if (mode == 2 && material.frozen && material.needsRemeasure)
        return {};

    LearnChartData chart;
    // Returning a default chart leaves hasData false, so nothing is drawn when neither side has
    // points.
    if (! fillSectionSeries (chart, material, mode, rmsTime))
        return {};

    chart.hasData = true;
    // Trims can be dragged only on a frozen section that is not locked.
    chart.trimEditable = material.frozen && ! material.locked;
    chart.trimStart = material.trimStart;
    chart.trimEnd = material.trimEnd;
    chart.learnSeconds = material.learnSeconds;
    return chart;
}

LearnChartData buildInstChartData (const std::vector<double>& history, bool frozen,
                                   float trimStart, float trimEnd, float learnSeconds)
{
    LearnChartData chart;
    // An empty history gives a chart with hasData false and default trims.
    if (history.empty())
        return chart;

    chart.hasData = true;
    chart.trimEditable = frozen;
    chart.trimStart = trimStart;
    chart.trimEnd = trimEnd;
    chart.learnSeconds = learnSeconds;
    // A null partner leaves partnerDb empty, and every block of the history is converted.
    fillLearnChartData (chart, history, nullptr, history.size());
    return chart;
}
