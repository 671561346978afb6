#include "engine/linking/PartnerBankExchange.h"

#include <utility>

namespace
{
    std::unique_ptr<PartnerAnalysers>* findBank (PartnerBankSet& set, const LinkSlot* slot)
    {
        for (auto& bank : set.banks)
            if (bank != nullptr && bank->slot.get() == slot)
                return &bank;
        return nullptr;
    }

    // Fills the entries of `to` that stand for a running bank from the banks of `from`.
    void moveBanksInto (PartnerBankSet& to, PartnerBankSet& from) noexcept
    {
        for (size_t i = 0; i < to.banks.size(); ++i)
            if (to.banks[i] == nullptr)
                if (auto* bank = findBank (from, to.slots[i].get()))
                    to.banks[i] = std::move (*bank);
    }
}

PartnerBankExchange::PartnerBankExchange() : active (new PartnerBankSet()) {}

PartnerBankExchange::~PartnerBankExchange()
{
    freeRetired();
    delete published.load();
    delete active;
}

void PartnerBankExchange::publish (std::unique_ptr<PartnerBankSet> next)
{
    // Not adopted yet: its new banks are still needed, the rest of it goes here.
    if (std::unique_ptr<PartnerBankSet> unadopted { published.exchange (nullptr, std::memory_order_acq_rel) })
        moveBanksInto (*next, *unadopted);

    published.store (next.release(), std::memory_order_release);
    freeRetired();
}

void PartnerBankExchange::freeRetired()
{
    auto* set = retired.exchange (nullptr, std::memory_order_acquire);
    while (set != nullptr)
        delete std::exchange (set, set->nextRetired);
}

bool PartnerBankExchange::adoptPublished() noexcept
{
    auto* next = published.exchange (nullptr, std::memory_order_acq_rel);
    if (next == nullptr)
        return false;

    moveBanksInto (*next, *active);

    // A VOCAL that left the group must not keep showing the INST side as measuring.
    for (auto& bank : active->banks)
        if (bank != nullptr)
            bank->abandonMeasurement();

    retire (active);
    active = next;
    return true;
}

void PartnerBankExchange::retire (PartnerBankSet* set) noexcept
{
    set->nextRetired = retired.load (std::memory_order_relaxed);
    while (! retired.compare_exchange_weak (set->nextRetired, set, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}
