#pragma once

#include "engine/linking/LinkSlot.h"
#include "engine/linking/PartnerAnalysers.h"

#include <atomic>
#include <memory>
#include <vector>

// What the audio thread needs of its partners: the partner list it reads, and on the INST
// one measurement bank per linked VOCAL. Built on the message thread.
struct PartnerBankSet
{
    std::vector<std::shared_ptr<LinkSlot>> slots;
    // One per slot while the processor serves its partners as the INST, else none. A null
    // entry stands for the bank the audio thread already runs for that slot.
    std::vector<std::unique_ptr<PartnerAnalysers>> banks;
    int64_t weightingGeneration = 0; // of the weighting the new banks were built with
    PartnerBankSet* nextRetired = nullptr;
};

// Hands partner sets from the message thread to one audio thread and takes the replaced
// ones back, so that banks (half a megabyte of meters and several megabytes of history
// each) are never built or freed on the audio thread. Publishing and adopting are single
// atomic exchanges; the audio thread retires the set it replaced onto a lock-free list
// that the message thread empties and frees.
class PartnerBankExchange
{
public:
    PartnerBankExchange();
    ~PartnerBankExchange();

    // Message thread; callers serialise. A set the audio thread has not adopted yet is
    // replaced, and its new banks move into the entries of `next` that stand for them.
    void publish (std::unique_ptr<PartnerBankSet> next);

    // Message thread: frees the sets the audio thread retired.
    void freeRetired();

    // Audio thread, once per block. Takes a published set: running banks move into the
    // entries that stand for them, banks of VOCALs no longer listed end their measurement,
    // and the replaced set is retired. No lock, no allocation, no free. True on adoption.
    bool adoptPublished() noexcept;
    PartnerBankSet& inUse() noexcept { return *active; }
    const PartnerBankSet& inUse() const noexcept { return *active; }

    // While no audio thread runs (prepare): every bank, in use or waiting.
    template <typename Visit>
    void forEachBank (Visit&& visit)
    {
        for (auto* set : { active, published.load() })
            if (set != nullptr)
                for (auto& bank : set->banks)
                    if (bank != nullptr)
                        visit (*bank);
    }

private:
    void retire (PartnerBankSet* set) noexcept;

    std::atomic<PartnerBankSet*> published { nullptr };
    std::atomic<PartnerBankSet*> retired { nullptr }; // newest first, linked by nextRetired
    PartnerBankSet* active = nullptr;                 // audio thread's

public:
    PartnerBankExchange (const PartnerBankExchange&) = delete;
    PartnerBankExchange& operator= (const PartnerBankExchange&) = delete;
};
