#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisFrame.h"
#include "CustomRmsFrame.h"

// Per-section learn hand-over inside a LinkSlot. The vectors behind the pointers are
// never changed after publication; the pointers themselves are swapped atomically.
struct LinkSectionEntry
{
    std::atomic<bool> learning { false };
    std::atomic<bool> ready { false };
    std::atomic<float> level { -120.0f };
    std::atomic<float> seconds { 0.0f };
    std::shared_ptr<const std::vector<double>> blockEnergies;
    std::shared_ptr<const std::vector<AnalysisFrame>> frames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> customFrames;
};

// What one instance publishes to its partners. Every scalar is an atomic; the record
// outlives its processor while a partner still holds it.
struct LinkSlot
{
    static constexpr int numSections = 16;

    std::atomic<float> shortTermLufs { -120.0f };
    std::atomic<float> momentaryLufs { -120.0f };
    std::atomic<bool> hasRole { false };
    std::atomic<int> learnStartCount { 0 };
    std::atomic<int> learnStopCount { 0 };
    std::atomic<int> cancelMark { -1 };
    std::atomic<int> learnSection { 0 };
    std::atomic<int> currentSection { 0 };
    std::atomic<float> sectionLufs { -120.0f };
    std::atomic<float> shortTermAfterGain { -120.0f };
    std::atomic<float> momentaryAfterGain { -120.0f };
    std::atomic<float> sectionLufsAfterGain { -120.0f };
    std::atomic<float> runningLufs { -120.0f };
    std::atomic<float> runningLufsAfterGain { -120.0f };
    std::atomic<float> kRmsDb { -120.0f };
    std::atomic<float> customRmsDb { -120.0f };
    std::atomic<float> rmsAfterGain { -120.0f };
    std::atomic<int> measMode { 0 };
    std::atomic<float> rmsTime { 3.0f };
    std::atomic<bool> sectionMatched { false };
    std::atomic<int> role { 0 };
    std::atomic<int> vocalNumber { 0 };
    std::atomic<int> meterResetEpoch { 0 };
    std::atomic<float> peakLeftDb { -120.0f };
    std::atomic<float> peakRightDb { -120.0f };
    std::shared_ptr<const std::string> name;
    std::array<LinkSectionEntry, numSections> vocalEntries;
    std::array<LinkSectionEntry, numSections> instEntries;
};

inline std::shared_ptr<LinkSlot> makeLinkSlot()
{
    return std::make_shared<LinkSlot>();
}
