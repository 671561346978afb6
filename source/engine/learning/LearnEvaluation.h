#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sections/SectionState.h"

// Turns a section's learned material (block energies and frames of both sides)
// into its levels and gain, in the current measurement mode and trim range.
// Everything here is plain data in, plain data out; the processor supplies its
// settings and holds sectionLock around the calls that touch a SectionState.

struct TrimRange
{
    float start = 0.0f;
    float end = 1.0f;
};

struct IndexRange
{
    int first = 0;
    int last = 0;   // exclusive

    int size() const noexcept { return last - first; }
};

// Clamped, ordered and at least one entry wide. A non-finite start reads as 0,
// a non-finite end as 1.
TrimRange normaliseTrimRange (float start, float end, int count);

// Entries covered by a trim range; empty only when count is 0.
IndexRange trimToIndexRange (int count, float start, float end);

// Gated loudness of the blocks inside the trim range, -120 when none passes.
float integratedLufsInRange (const std::vector<double>& energies, float start, float end);

// Per block: 1 inside the trim range when the block passes the range's two-stage gate.
std::vector<uint8_t> gateMaskInRange (const std::vector<double>& energies, float start, float end);

// Loudness of the mean energy of the masked blocks, -120 when none is masked.
float meanLufsWhereMask (const std::vector<double>& energies, const std::vector<uint8_t>& mask);

// meanLufsWhereMask (partner, gateMaskInRange (self, start, end)) without building the
// mask, so the audio thread can evaluate a collected pair without allocating.
float meanLufsWhereSelfGated (const std::vector<double>& self, const std::vector<double>& partner, float start, float end);

// Learn time shown for n entries (one 400 ms block, then 100 ms steps), capped by
// the stored learn time when that is known (above 0.05 s).
float learnSecondsForEntries (int entries, float storedSeconds);

// What an evaluation needs from the processor.
struct EvaluationSettings
{
    int measMode = 0;                  // 0 LUFS, 1 K-weighted RMS, 2 custom weighted RMS; clamped
    float rmsTime = 3.0f;              // seconds
    int64_t customGeneration = 1;      // custom frames of another generation don't count
    float offsetDb = 0.0f;             // the section's effective offset
};

// Re-evaluates one section from its stored material. True when the section was
// evaluated and is frozen; false when there is nothing to evaluate. Writes the
// levels, gain, seconds, trims, needsRemeasure and frozen. Caller holds sectionLock.
bool evaluateSectionRecord (SectionState& section, const EvaluationSettings& settings);

// The normalised trim a request would store, or nothing when the section has no
// history or the change is below 1e-4 on both ends. Caller holds sectionLock.
std::optional<TrimRange> pendingTrimChange (const SectionState& section, float start, float end);

// Stores the trim and re-evaluates. Caller holds sectionLock.
bool applySectionTrim (SectionState& section, TrimRange trim, const EvaluationSettings& settings);
