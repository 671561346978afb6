#include "engine/linking/LinkSlot.h"

#include "engine/meters/CustomRmsMeter.h"
#include "engine/meters/LufsMeter.h"

void LinkSectionEntry::publishSnapshot (const LufsMeter& lufsMeter, const CustomRmsMeter* rmsMeter)
{
    level.store (lufsMeter.getIntegratedLufs());
    storeBlockEnergies (std::make_shared<const Energies> (lufsMeter.getBlockEnergies()));
    storeFrames (lufsMeter.snapshotFrames());
    storeCustomFrames (rmsMeter != nullptr ? rmsMeter->snapshotFrames() : nullptr);

    // Readers test `ready` before they load the vectors, so it goes up last.
    ready.store (true);
    learning.store (false);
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
