/*
 * Decides, for one learned section, whether its stored material can still be evaluated in the
 * given measurement mode, and stores that answer in the record's needsRemeasure flag. In mode 2, a
 * section that needs measuring again also loses its stale levels and gain.
 */
#include "RemeasureMarking.h"

namespace
{
    template <typename Frames>
    bool lacks (const Frames& frames)
    {
        return frames == nullptr || frames->empty();
    }

    template <typename Frames>
    bool allOfGeneration (const Frames& frames, int64_t generation)
    {
        for (const auto& frame : *frames)
            if ((int64_t) frame.generation != generation)
                return false;
        return true;
    }

    // Only a frozen record can need measuring again. Mode 1 asks for both frame sets, and mode 2
    // for both custom sets with every frame stamped with the given generation. Any other mode
    // never asks. The emptiness tests run first, so the generation scan never walks a null
    // pointer.
    bool needsRemeasure (const SectionState& record, int measMode, int64_t generation)
    {
        if (! record.frozen.load())
            return false;
        if (measMode == 1)
            return lacks (record.selfFrames) || lacks (record.partnerFrames);
        if (measMode == 2)
            return lacks (record.customSelfFrames) || lacks (record.customPartnerFrames)
                || ! allOfGeneration (record.customSelfFrames, generation)
                || ! allOfGeneration (record.customPartnerFrames, generation);
        return false;
    }
}

void markForRemeasure (SectionState& record, int measMode, int64_t customGeneration)
{
    const bool remeasure = needsRemeasure (record, measMode, customGeneration);
    record.needsRemeasure.store (remeasure);

    // The levels go to -120 and the gain to 0, so the old custom result no longer applies until
    // the section is measured again.
    if (remeasure && measMode == 2)
    {
        record.selfLufs.store (-120.0f);
        record.partnerLufs.store (-120.0f);
        record.gainDb.store (0.0f);
    }
}
