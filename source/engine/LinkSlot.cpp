#include "LinkSlot.h"

#include "CustomRmsMeter.h"
#include "LufsMeter.h"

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
