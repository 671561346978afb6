#include "engine/linking/LinkSlot.h"

#include "engine/learning/LearnRecording.h"
#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

void LinkSectionEntry::publishSnapshot (const LearnRecording& recording, const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter,
                                        LearnDepositHandOver::Side side, int32_t stopCount, bool offline)
{
    // Without any deposit left (two learns ended with no message thread between them) the
    // side has nothing to hand over, as when it never measured.
    auto* filled = handOver->takeSpare (side, offline);
    if (filled == nullptr)
    {
        learning.store (false);
        return;
    }

    filled->fillFrom (recording, lufsMeter, rmsMeter, seconds.load(), offline);
    filled->stopCount = stopCount;
    level.store (filled->level);

    // A deposit nobody collected gives way to the new one.
    handOver->retire (deposit.exchange (filled, std::memory_order_acq_rel));
    learning.store (false);
}

LinkSlot::LinkSlot()
{
    for (auto* entries : { &vocalEntries, &instEntries })
        for (auto& entry : *entries)
            entry.handOver = &deposits;
}

LinkSlot::~LinkSlot()
{
    for (auto* entries : { &vocalEntries, &instEntries })
        for (auto& entry : *entries)
            entry.discardDeposit();
}

std::shared_ptr<const std::string> LinkSlot::loadName() const
{
    const std::lock_guard<std::mutex> lock (nameLock);
    return name;
}

void LinkSlot::storeName (std::shared_ptr<const std::string> v)
{
    const std::lock_guard<std::mutex> lock (nameLock);
    name.swap (v);
}

void LinkSlot::raiseCancelledStop()
{
    // The mark must hold the new count before any reader can see that count.
    int current = learnStopCount.load();
    for (;;)
    {
        cancelMark.store (current + 1);
        if (learnStopCount.compare_exchange_weak (current, current + 1))
            break;
    }
}
