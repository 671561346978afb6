#include "engine/linking/LinkSlot.h"

#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

void LinkSectionEntry::publishSnapshot (const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter,
                                        LearnDepositHandOver::Side side, int32_t stopCount)
{
    auto* filled = handOver->takeSpare (side);
    filled->fillFrom (lufsMeter, rmsMeter, seconds.load());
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
