/*
 * Converts one custom weighting to a ValueTree and back. Writing sanitises a copy, stores the
 * schema version and adds one slot child per band; each slot carries its own index, so reading
 * does not depend on child order. Reading starts from Standard K and returns it unchanged for a
 * wrong tree type or schema version. Otherwise each slot with an in-range index overwrites its
 * band field by field, and the result is sanitised.
 */
#include "CustomWeightingTree.h"

#include "StoredTreeValues.h"

namespace
{
    const char* const treeType = "customWeightedRms";
    const char* const slotType = "slot";
    const char* const schemaVersionKey = "schemaVersion";
    const char* const indexKey = "index";
    const char* const enabledKey = "enabled";
    const char* const typeKey = "type";
    const char* const frequencyKey = "frequencyHz";
    const char* const gainKey = "gainDb";
    const char* const qKey = "q";
    const char* const slopeKey = "slopeDbPerOct";

    juce::ValueTree writeSlot (int index, const CustomWeightedRmsBand& band)
    {
        juce::ValueTree slot (slotType);
        slot.setProperty (indexKey, index, nullptr);
        slot.setProperty (enabledKey, band.enabled ? 1 : 0, nullptr);
        slot.setProperty (typeKey, (int) band.type, nullptr);
        slot.setProperty (frequencyKey, exactDoubleText (band.frequencyHz), nullptr);
        slot.setProperty (gainKey, exactDoubleText (band.gainDb), nullptr);
        slot.setProperty (qKey, exactDoubleText (band.q), nullptr);
        slot.setProperty (slopeKey, exactDoubleText (band.slopeDbPerOct), nullptr);
        return slot;
    }

    // Every field defaults to what the band holds so far.
    void readSlot (const juce::ValueTree& slot, CustomWeightedRmsBand& band)
    {
        band.enabled = readTreeFlag (slot, enabledKey, band.enabled);
        band.type = readTreeInt (slot, typeKey, band.type);
        band.frequencyHz = readTreeDouble (slot, frequencyKey, band.frequencyHz);
        band.gainDb = readTreeDouble (slot, gainKey, band.gainDb);
        band.q = readTreeDouble (slot, qKey, band.q);
        band.slopeDbPerOct = readTreeDouble (slot, slopeKey, band.slopeDbPerOct);
    }
}

juce::ValueTree writeCustomWeightingTree (CustomWeightedRmsSettings settings)
{
    sanitizeCustomWeighting (settings);

    juce::ValueTree tree (treeType);
    tree.setProperty (schemaVersionKey, (int) settings.schemaVersion, nullptr);

    for (int i = 0; i < CustomWeightedRmsSettings::numBands; ++i)
        tree.appendChild (writeSlot (i, settings.bands[(size_t) i]), nullptr);

    return tree;
}

CustomWeightedRmsSettings readCustomWeightingTree (const juce::ValueTree& tree)
{
    auto result = makeStandardKCustomWeighting();

    if (! tree.hasType (treeType))
        return result;

    // A tree without a schemaVersion property defaults to the current version and is accepted, so
    // only an explicitly different version is refused.
    if (readTreeInt64 (tree, schemaVersionKey, CustomWeightedRmsSettings::currentSchemaVersion)
            != CustomWeightedRmsSettings::currentSchemaVersion)
        return result;

    for (const auto& child : tree)
    {
        if (! child.hasType (slotType))
            continue;

        // A slot with no index reads as -1 and is skipped, as is any index outside 0..numBands-1.
        // With a duplicate index the later slot wins, but only for the fields it actually holds.
        const auto index = readTreeInt64 (child, indexKey, -1);

        if (index >= 0 && index < CustomWeightedRmsSettings::numBands)
            readSlot (child, result.bands[(size_t) index]);
    }

    // Slot values come from the file unchecked, so the merged bands must be brought back into
    // range before use.
    sanitizeCustomWeighting (result);
    return result;
}
