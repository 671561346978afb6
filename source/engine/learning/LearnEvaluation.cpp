/*
 * Turns a section's stored block energies and frames into its two levels and its gain.
 * evaluateSectionRecord checks that the current mode has material, with custom frames required to
 * carry the current generation. It then sets needsRemeasure, normalises and stores the trim,
 * measures both sides and stores the levels, learn seconds, gain and frozen flag.
 * normaliseTrimRange and trimToIndexRange turn fractional trims into entry ranges, which every
 * measure uses. pendingTrimChange decides whether a trim request changes anything;
 * applySectionTrim stores it and evaluates again.
 */
#include "engine/learning/LearnEvaluation.h"

#include "engine/learning/LearnFrameRms.h"
#include "engine/meters/LevelConversions.h"
#include "engine/meters/LoudnessGating.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float noLevel = (float) kNoLevelDb;
    // Levels at or below this count as not measured, so sectionGain never subtracts against the
    // no-level value.
    constexpr float missingLevel = -119.5f;
    // Trim moves smaller than this on both ends are not treated as a change.
    constexpr float trimTolerance = 1.0e-4f;

    float fractionOr (float value, float fallback)
    {
        // A non-finite value takes the fallback before clamping; for example, NaN as a start
        // becomes 0 and 1.5 becomes 1.
        return std::clamp (std::isfinite (value) ? value : fallback, 0.0f, 1.0f);
    }

    // A corrupt stored energy must not turn into a non-finite gain.
    float finiteLevel (float level)
    {
        return std::isfinite (level) ? level : noLevel;
    }

    template <typename Frame>
    bool hasFrames (const std::shared_ptr<const std::vector<Frame>>& frames)
    {
        return frames != nullptr && ! frames->empty();
    }

    bool customFramesOfGeneration (const std::shared_ptr<const std::vector<CustomRmsFrame>>& frames, int64_t generation)
    {
        // Null, empty or mixed-generation material all fail, so a single frame from another
        // generation rejects the whole side.
        return hasFrames (frames)
            && std::all_of (frames->begin(), frames->end(),
                            [generation] (const CustomRmsFrame& f) { return f.generation == (uint64_t) generation; });
    }

    int historyEntries (const SectionState& section)
    {
        return (int) std::min (section.selfHistory.size(), section.partnerHistory.size());
    }

    int customEntries (const SectionState& section)
    {
        // This dereferences both pointers, and it is only called after customOk has shown that
        // both are non-null.
        return (int) std::min (section.customSelfFrames->size(), section.customPartnerFrames->size());
    }

    void truncateTo (std::vector<double>& history, int entries)
    {
        if ((int) history.size() > entries)
            history.resize ((size_t) entries);
    }

    struct Levels
    {
        float self = noLevel;
        float partner = noLevel;
    };

    // The INST level counts only the blocks in which the VOCAL itself passes its gate.
    Levels lufsLevels (const SectionState& section, TrimRange trim)
    {
        // The VOCAL level is the gated integrated loudness of its blocks. The INST level is the
        // mean partner energy over the blocks where the VOCAL passes its relative gate.
        return { integratedLufsInRange (section.selfHistory, trim.start, trim.end),
                 meanLufsWhereSelfGated (section.selfHistory, section.partnerHistory, trim.start, trim.end) };
    }

    Levels kWeightedRmsLevels (const SectionState& section, TrimRange trim, float rmsTime)
    {
        return { averageWindowedRmsDb (*section.selfFrames, trim.start, trim.end, rmsTime),
                 averageWindowedRmsDb (*section.partnerFrames, trim.start, trim.end, rmsTime) };
    }

    Levels customRmsLevels (const SectionState& section, TrimRange trim, float rmsTime, int entries)
    {
        return { averageCustomWindowedRmsDb (*section.customSelfFrames, trim.start, trim.end, rmsTime, entries),
                 averageCustomWindowedRmsDb (*section.customPartnerFrames, trim.start, trim.end, rmsTime, entries) };
    }

    float sectionGain (Levels levels, float offsetDb)
    {
        // If either side is unmeasured, the gain is 0 dB instead of a huge correction.
        if (levels.self <= missingLevel || levels.partner <= missingLevel)
            return 0.0f;

        // For example, partner -20, offset 2 and self -24 give a gain of +6 dB.
        const float gain = levels.partner + offsetDb - levels.self;
        return std::isfinite (gain) ? gain : 0.0f;
    }

    void clearLevels (SectionState& section)
    {
        // Used when custom material is stale, so no level from another weighting stays shown.
        section.selfLufs.store (noLevel);
        section.partnerLufs.store (noLevel);
        section.gainDb.store (0.0f);
    }
}

TrimRange normaliseTrimRange (float start, float end, int count)
{
    float s = fractionOr (start, 0.0f);
    float e = fractionOr (end, 1.0f);
    if (s > e)
        std::swap (s, e);

    // w is one entry's width as a fraction. For example, with count 10, 0.5 to 0.52 widens to 0.5
    // to 0.6. A range of 0.95 to 0.97 first hits the end, giving 1.0, and then moves its start
    // back to 0.9.
    const float w = 1.0f / (float) std::max (1, count);
    if (e - s < w)
    {
        e = std::min (s + w, 1.0f);
        if (e - s < w)
            s = std::max (e - w, 0.0f);
    }

    return { s, e };
}

IndexRange trimToIndexRange (int count, float start, float end)
{
    if (count <= 0)
        return {};

    const double s = fractionOr (start, 0.0f);
    const double e = fractionOr (end, 1.0f);
    // The small epsilons keep a fraction that sits on a boundary, but carries float error, from
    // gaining or losing an entry. For example, count 10 with 0.3 to 0.6 gives entries 3 to 6.
    // first is capped at count-1 and last is at least first+1.
    const int first = std::min (count - 1, (int) std::floor (std::min (s, e) * count + 1.0e-5));
    const int last = std::min (count, std::max (first + 1, (int) std::ceil (std::max (s, e) * count - 1.0e-5)));
    return { first, last };
}

float integratedLufsInRange (const std::vector<double>& energies, float start, float end)
{
    const auto range = trimToIndexRange ((int) energies.size(), start, end);
    // This is only empty when there are no energies.
    if (range.size() <= 0)
        return noLevel;

    return integratedLufsOfRange (energies, range.first, range.last);
}

std::vector<uint8_t> gateMaskInRange (const std::vector<double>& energies, float start, float end)
{
    // The mask covers the whole history, and blocks outside the trim range stay 0.
    std::vector<uint8_t> mask (energies.size(), 0);
    const auto range = trimToIndexRange ((int) energies.size(), start, end);
    // Only blocks inside the range set the gate, and only they are compared with it. An invalid
    // gate leaves the mask all zero.
    const auto gate = computeRelativeGate (energies, range.first, range.last);

    if (gate.valid)
        for (int i = range.first; i < range.last; ++i)
            mask[(size_t) i] = energies[(size_t) i] >= gate.relGate ? 1 : 0;

    return mask;
}

float meanLufsWhereSelfGated (const std::vector<double>& self, const std::vector<double>& partner, float start, float end)
{
    const auto range = trimToIndexRange ((int) self.size(), start, end);
    const auto gate = computeRelativeGate (self, range.first, range.last);
    if (! gate.valid)
        return noLevel;

    // The partner may be shorter than self, so the loop stops at the shorter end.
    const int last = std::min (range.last, (int) partner.size());
    double sum = 0.0;
    size_t count = 0;
    for (int i = range.first; i < last; ++i)
    {
        if (self[(size_t) i] >= gate.relGate)
        {
            sum += partner[(size_t) i];
            ++count;
        }
    }

    // Energies are averaged first and converted once, so this is the loudness of the mean energy,
    // not the mean of per-block LUFS values.
    return count > 0 ? (float) energyToLufs (sum / (double) count) : noLevel;
}

float meanLufsWhereMask (const std::vector<double>& energies, const std::vector<uint8_t>& mask)
{
    const size_t n = std::min (energies.size(), mask.size());
    double sum = 0.0;
    size_t count = 0;

    for (size_t i = 0; i < n; ++i)
    {
        if (mask[i] != 0)
        {
            sum += energies[i];
            ++count;
        }
    }

    return count > 0 ? (float) energyToLufs (sum / (double) count) : noLevel;
}

float learnSecondsForEntries (int entries, float storedSeconds)
{
    if (entries <= 0)
        return 0.0f;

    // For example, 5 entries give 0.4 + 4 × 0.1 = 0.8 s, and a stored time of 0.6 s caps that at
    // 0.6.
    const float seconds = 0.4f + 0.1f * (float) (entries - 1);
    return storedSeconds > 0.05f ? std::min (seconds, storedSeconds) : seconds;
}

bool evaluateSectionRecord (SectionState& section, const EvaluationSettings& settings)
{
    const int mode = std::clamp (settings.measMode, 0, 2);
    const bool framesOk = hasFrames (section.selfFrames) && hasFrames (section.partnerFrames);
    const bool customOk = customFramesOfGeneration (section.customSelfFrames, settings.customGeneration)
                       && customFramesOfGeneration (section.customPartnerFrames, settings.customGeneration);
    const bool wasFrozen = section.frozen.load();

    // This is only set for a frozen section whose current mode lacks usable frames; otherwise it
    // is cleared.
    section.needsRemeasure.store (wasFrozen && ((mode == 2 && ! customOk) || (mode == 1 && ! framesOk)));

    // In mode 1 without frames, the stored levels and gain are left as they were.
    if (mode == 1 && ! framesOk)
        return wasFrozen;

    if (mode == 2 && ! customOk)
    {
        clearLevels (section);
        return wasFrozen;
    }

    const int entries = mode == 2 ? customEntries (section) : historyEntries (section);
    // With no common entries, nothing else is written and the section's frozen flag is left
    // unchanged.
    if (entries == 0)
        return false;

    // Both block histories are cut to their common length. In mode 1, entries still comes from
    // these histories, not from the frames.
    if (mode != 2)
    {
        truncateTo (section.selfHistory, entries);
        truncateTo (section.partnerHistory, entries);
    }

    // The trim is normalised against the entry count and stored back, so later evaluations and the
    // chart see the same range.
    const auto trim = normaliseTrimRange (section.trimStart.load(), section.trimEnd.load(), entries);
    section.trimStart.store (trim.start);
    section.trimEnd.store (trim.end);
    const auto range = trimToIndexRange (entries, trim.start, trim.end);

    Levels levels = mode == 0 ? lufsLevels (section, trim)
                  : mode == 1 ? kWeightedRmsLevels (section, trim, settings.rmsTime)
                              : customRmsLevels (section, trim, settings.rmsTime, entries);
    levels = { finiteLevel (levels.self), finiteLevel (levels.partner) };

    section.selfLufs.store (levels.self);
    section.partnerLufs.store (levels.partner);
    // Seconds come from the entries inside the trim, not from the whole history.
    section.seconds.store (learnSecondsForEntries (range.size(), section.analysisSeconds.load()));
    section.gainDb.store (sectionGain (levels, settings.offsetDb));
    // Every successful evaluation freezes the section, whether or not it was frozen before.
    section.frozen.store (true);
    return true;
}

std::optional<TrimRange> pendingTrimChange (const SectionState& section, float start, float end)
{
    // The entry count comes from the block histories in every mode.
    const int entries = historyEntries (section);
    if (entries == 0)
        return std::nullopt;

    const auto trim = normaliseTrimRange (start, end, entries);
    // Both ends must be within tolerance for the request to count as no change.
    if (std::abs (trim.start - section.trimStart.load()) < trimTolerance
        && std::abs (trim.end - section.trimEnd.load()) < trimTolerance)
        return std::nullopt;

    return trim;
}

bool applySectionTrim (SectionState& section, TrimRange trim, const EvaluationSettings& settings)
{
    // The trim is stored first because evaluateSectionRecord reads it from the section, normalises
    // it again and stores it again.
    section.trimStart.store (trim.start);
    section.trimEnd.store (trim.end);
    return evaluateSectionRecord (section, settings);
}
