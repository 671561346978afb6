/*
 * Moves one side's finished learn into a LearnDeposit: the blocks, the closed frames plus the
 * frame still open, and the custom RMS frames, each with the stride its copy came out at. Room is
 * reserved up front on the message thread, so a fill that fits allocates nothing.
 */
#include "engine/linking/LearnDeposit.h"

#include "engine/learning/LearnRecording.h"
#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LoudnessGating.h"
#include "engine/meters/LufsMeter.h"

#include <algorithm>

namespace
{
    template <typename T>
    int64_t copyEntries (const LearnSeries<T>& series, const T* open, std::vector<T>& into, bool mayGrow)
    {
        // Only offline may the vector grow; one entry beyond the series leaves space for an open
        // entry appended after it.
        if (mayGrow)
            into.reserve (series.size() + 1);
        return copyLearnSeries (series, open, into);
    }
}

std::unique_ptr<LearnDeposit> LearnDeposit::makeWithRoom (size_t entries)
{
    auto deposit = std::make_unique<LearnDeposit>();
    deposit->blockEnergies.reserve (entries);
    deposit->frames = std::make_shared<std::vector<AnalysisFrame>>();
    deposit->frames->reserve (entries + 1);
    deposit->customFrames = std::make_shared<std::vector<CustomRmsFrame>>();
    deposit->customFrames->reserve (entries + 1);
    return deposit;
}

size_t LearnDeposit::roomEntries() const noexcept
{
    // After a fill without a custom meter, customFrames has been moved away, so such a deposit
    // reports no room at all.
    if (frames == nullptr || customFrames == nullptr)
        return 0;
    return std::min ({ blockEnergies.capacity(), frames->capacity(), customFrames->capacity() });
}

void LearnDeposit::fillFrom (const LearnRecording& recording, const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter,
                             float measuredSeconds, bool mayGrow)
{
    seconds = measuredSeconds;
    sampleCount = lufsMeter.getSampleCount();

    blockStride = copyEntries (recording.blocks, (const double*) nullptr, blockEnergies, mayGrow);
    // The level is taken over the whole range of copied block energies, whatever stride they came
    // out at.
    level = integratedLufsOfRange (blockEnergies, 0, (int) blockEnergies.size());

    if (frames == nullptr)
        frames = std::make_shared<std::vector<AnalysisFrame>>();
    const auto& open = lufsMeter.openFrame();
    // An open frame that holds no samples yet is left out rather than copied as an empty entry.
    frameStride = copyEntries (recording.frames, open.count > 0 ? &open : nullptr, *frames, mayGrow);

    if (rmsMeter == nullptr)
    {
        replacedCustomFrames = std::move (customFrames); // freed with the deposit
        return;
    }

    if (customFrames == nullptr)
        customFrames = std::make_shared<std::vector<CustomRmsFrame>>();
    const auto& customOpen = rmsMeter->getOpenFrame();
    customStride = copyEntries (recording.customFrames, customOpen.count > 0 ? &customOpen : nullptr, *customFrames, mayGrow);
}
