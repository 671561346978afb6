#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "engine/linking/LearnDepositHandOver.h"

class LufsMeter;
class CustomRmsMeter;
struct LearnRecording;

// Per-section learn hand-over inside a LinkSlot. A finished measurement is one
// LearnDeposit behind an atomic pointer: whoever exchanges it out owns it, so a deposit
// is collected exactly once, and reset and collection can never both take it.
struct LinkSectionEntry
{
    std::atomic<bool> learning { false };
    std::atomic<float> level { -120.0f };
    std::atomic<float> seconds { 0.0f };

    // The slot's hand-over that supplies and frees this entry's deposits.
    LearnDepositHandOver* handOver = nullptr;

    bool isReady() const noexcept { return deposit.load (std::memory_order_acquire) != nullptr; }

    // Back to "nothing deposited"; `learning` is the caller's business. Any thread.
    void reset() noexcept
    {
        discardDeposit();
        level.store (-120.0f);
        seconds.store (0.0f);
    }

    void discardDeposit() noexcept { handOver->retire (takeDeposit()); }

    // The deposit: the learn's material becomes this entry's, then `learning` goes down.
    // Audio thread; allocates nothing unless `offline` (no deadline) allows it.
    void publishSnapshot (const LearnRecording& recording, const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter,
                          LearnDepositHandOver::Side side, int32_t stopCount, bool offline);

    // The caller owns what it takes and hands it to handOver->retire when done.
    LearnDeposit* takeDeposit() noexcept { return deposit.exchange (nullptr, std::memory_order_acq_rel); }

private:
    std::atomic<LearnDeposit*> deposit { nullptr };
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

    // The instance name, read and written by message threads only.
    std::shared_ptr<const std::string> loadName() const;
    void storeName (std::shared_ptr<const std::string> v);

    LinkSlot();
    LinkSlot (const LinkSlot&) = delete;
    LinkSlot& operator= (const LinkSlot&) = delete;

    ~LinkSlot();

    LearnDepositHandOver deposits;

private:
    mutable std::mutex nameLock;
    std::shared_ptr<const std::string> name;
};

inline std::shared_ptr<LinkSlot> makeLinkSlot()
{
    return std::make_shared<LinkSlot>();
}
