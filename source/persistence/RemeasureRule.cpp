/*
 * Computes the re-measure rule without storing or clearing anything. A frozen section needs
 * measuring again when, in mode 1, either frame set is null or empty. In mode 2, it needs
 * measuring when either custom set is missing or holds a frame of another generation.
 */
#include "RemeasureRule.h"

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
}

bool needsRemeasureIn (const SectionState& record, int measMode, int64_t customGeneration)
{
    if (! record.frozen.load())
        return false;
    if (measMode == 1)
        return lacks (record.selfFrames) || lacks (record.partnerFrames);
    // The lacks tests come before the generation scans, so a null set is never dereferenced.
    if (measMode == 2)
        return lacks (record.customSelfFrames) || lacks (record.customPartnerFrames)
            || ! allOfGeneration (record.customSelfFrames, customGeneration)
            || ! allOfGeneration (record.customPartnerFrames, customGeneration);
    return false;
}
