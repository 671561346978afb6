#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

class LufsMeter;
class CustomRmsMeter;
struct LearnRecording;

// One side's finished learn: its level and time and the material the evaluation needs.
// Made with room on the message thread, filled once on an audio thread, taken over by the
// collecting VOCAL, and freed on the message thread again (see LearnDepositHandOver).
struct LearnDeposit
{
    // Room of a fresh spare: ten minutes of 400 ms blocks every 100 ms and of 100 ms frames.
    // The message thread makes a roomier spare while a learn outgrows it.
    static constexpr size_t reservedBlocks = 6000;

    float level = -120.0f;
    float seconds = 0.0f;
    int64_t sampleCount = 0;
    int32_t stopCount = 0; // the learn stop this deposit answers
    std::vector<double> blockEnergies;
    std::shared_ptr<std::vector<AnalysisFrame>> frames;
    std::shared_ptr<std::vector<CustomRmsFrame>> customFrames;
    // How many 100 ms steps one entry stands for: 1 unless the room or the chunks ran short.
    int64_t blockStride = 1, frameStride = 1, customStride = 1;

    // What a collection replaced in a section record rides along, so the last reference
    // to it is dropped where the deposit is freed: never on the audio thread.
    std::shared_ptr<const std::vector<AnalysisFrame>> replacedFrames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> replacedCustomFrames;

    LearnDeposit* nextRetired = nullptr;

    // Message thread: a deposit with room for `entries` entries of every kind.
    static std::unique_ptr<LearnDeposit> makeWithRoom (size_t entries = reservedBlocks);
    size_t roomEntries() const noexcept;

    // Audio thread: copies the learn in. Within the room nothing is allocated; a learn that
    // does not fit is copied coarser, unless growing is allowed (offline rendering).
    void fillFrom (const LearnRecording& recording, const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter,
                   float measuredSeconds, bool mayGrow);
};
