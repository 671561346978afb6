#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

class LufsMeter;
class CustomRmsMeter;

// Per-section learn hand-over inside a LinkSlot. The vectors behind the pointers are
// never changed after publication; the pointers are only ever loaded and stored with
// the atomic shared-pointer operations, because two audio threads and the message
// thread reach them at once.
struct LinkSectionEntry
{
    using Energies = std::vector<double>;
    using Frames = std::vector<AnalysisFrame>;
    using CustomFrames = std::vector<CustomRmsFrame>;

    std::atomic<bool> learning { false };
    std::atomic<bool> ready { false };
    std::atomic<float> level { -120.0f };
    std::atomic<float> seconds { 0.0f };

    std::shared_ptr<const Energies> loadBlockEnergies() const { return std::atomic_load (&blockEnergies); }
    std::shared_ptr<const Frames> loadFrames() const { return std::atomic_load (&frames); }
    std::shared_ptr<const CustomFrames> loadCustomFrames() const { return std::atomic_load (&customFrames); }

    void storeBlockEnergies (std::shared_ptr<const Energies> v) { std::atomic_store (&blockEnergies, std::move (v)); }
    void storeFrames (std::shared_ptr<const Frames> v) { std::atomic_store (&frames, std::move (v)); }
    void storeCustomFrames (std::shared_ptr<const CustomFrames> v) { std::atomic_store (&customFrames, std::move (v)); }

    void clearVectors()
    {
        storeBlockEnergies (nullptr);
        storeFrames (nullptr);
        storeCustomFrames (nullptr);
    }

    // Back to "nothing deposited"; `learning` is the caller's business.
    void reset()
    {
        ready.store (false);
        level.store (-120.0f);
        seconds.store (0.0f);
        clearVectors();
    }

    // The deposit: the meters' result becomes this entry's, then `ready` goes up and
    // `learning` down. Allocates the three published vectors.
    void publishSnapshot (const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter);

private:
    std::shared_ptr<const Energies> blockEnergies;
    std::shared_ptr<const Frames> frames;
    std::shared_ptr<const CustomFrames> customFrames;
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
    std::array<LinkSectionEntry, numSections> vocalEntries;
    std::array<LinkSectionEntry, numSections> instEntries;

    // Raises the stop count with the cancel mark equal to the new count, so both sides
    // discard the learn instead of depositing it.
    void raiseCancelledStop();

    std::shared_ptr<const std::string> loadName() const { return std::atomic_load (&name); }
    void storeName (std::shared_ptr<const std::string> v) { std::atomic_store (&name, std::move (v)); }

private:
    std::shared_ptr<const std::string> name;
};

inline std::shared_ptr<LinkSlot> makeLinkSlot()
{
    return std::make_shared<LinkSlot>();
}
