/*
 * Converts custom weighting presets to and from the XML text stored under one settings key, and
 * edits lists of them. Writing builds a ValueTree per preset with one slot child per band, after
 * sanitising the settings and trimming the name. Reading first checks the text with parsePlainXml
 * under size and depth limits. It then rebuilds each preset from a flat weighting, overwriting
 * only bands whose slot has a valid index, and sanitises the result. storePreset and the two
 * remove functions edit an in-memory vector, which AppSettings reads and writes back inside one
 * locked change.
 */
#include "CustomWeightingPresetStore.h"

#include "PlainXmlScan.h"
#include "StoredValueParsing.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    namespace Ids
    {
        const juce::Identifier root { "customWeightedRmsPresets" };
        const juce::Identifier preset { "preset" };
        const juce::Identifier slot { "slot" };
        const juce::Identifier name { "name" };
        const juce::Identifier index { "index" };
        const juce::Identifier enabled { "enabled" };
        const juce::Identifier type { "type" };
        const juce::Identifier frequencyHz { "frequencyHz" };
        const juce::Identifier gainDb { "gainDb" };
        const juce::Identifier q { "q" };
        const juce::Identifier slopeDbPerOct { "slopeDbPerOct" };
    }

    // The stored list nests three levels (list, preset, slot); a settings file is far smaller.
    constexpr PlainXmlLimits storedTextLimits { 64u * 1024u * 1024u, 16 };

    // What a stored slot's missing or unreadable attribute reads as.
    namespace SlotDefaults
    {
        constexpr double type = 2.0;
        constexpr double frequencyHz = 1000.0;
        constexpr double gainDb = 0.0;
        constexpr double q = 0.70710678;
        constexpr double slopeDbPerOct = 12.0;
    }

    bool isFactoryName (const juce::String& name)
    {
        // Comparison ignores case, so "flat" is reserved as well; acceptPresetName rejects these
        // names.
        return name.equalsIgnoreCase ("Standard K") || name.equalsIgnoreCase ("Flat");
    }

    juce::String storedName (const juce::String& name)
    {
        // Used on both write and read, so a hand-edited name that is too long is shortened instead
        // of dropped.
        return name.trim().substring (0, PresetNameRules::maxLength);
    }

    juce::ValueTree makeSlotTree (int index, const CustomWeightedRmsBand& band)
    {
        juce::ValueTree slot (Ids::slot);
        slot.setProperty (Ids::index, index, nullptr);
        // Stored as 1 or 0; readSlot treats any nonzero number as enabled.
        slot.setProperty (Ids::enabled, band.enabled ? 1 : 0, nullptr);
        slot.setProperty (Ids::type, (int) band.type, nullptr);
        slot.setProperty (Ids::frequencyHz, band.frequencyHz, nullptr);
        slot.setProperty (Ids::gainDb, band.gainDb, nullptr);
        slot.setProperty (Ids::q, band.q, nullptr);
        slot.setProperty (Ids::slopeDbPerOct, band.slopeDbPerOct, nullptr);
        return slot;
    }

    juce::ValueTree makePresetTree (const CustomRmsPreset& preset)
    {
        auto settings = preset.settings;
        // Sanitising before writing makes the file hold the values that design would actually use.
        sanitizeCustomWeighting (settings);

        juce::ValueTree tree (Ids::preset);
        tree.setProperty (Ids::name, storedName (preset.name), nullptr);

        for (int i = 0; i < CustomWeightedRmsSettings::numBands; ++i)
            tree.appendChild (makeSlotTree (i, settings.bands[(size_t) i]), nullptr);

        return tree;
    }

    double readNumber (const juce::XmlElement& e, const juce::Identifier& attribute, double fallback)
    {
        return readStoredNumber (e.getStringAttribute (attribute), fallback);
    }

    // Stored band numbers 0..5; anything else (absent, fractional, text) is no index.
    std::optional<size_t> readSlotIndex (const juce::XmlElement& slot)
    {
        const auto value = parseStoredNumber (slot.getStringAttribute (Ids::index));

        // "2" is accepted, while "2.5", "-1" and non-numeric text are rejected, so a damaged index
        // cannot write outside the bands array.
        if (! value || *value != std::floor (*value) || *value < 0.0
              || *value >= (double) CustomWeightedRmsSettings::numBands)
            return std::nullopt;

        return (size_t) *value;
    }

    int32_t toBandType (double value)
    {
        // Clamped first so that a huge stored number cannot overflow the conversion.
        return (int32_t) std::clamp (value, (double) std::numeric_limits<int32_t>::min(),
                                            (double) std::numeric_limits<int32_t>::max());
    }

    CustomWeightedRmsBand readSlot (const juce::XmlElement& slot)
    {
        CustomWeightedRmsBand band;
        band.enabled = readNumber (slot, Ids::enabled, 0.0) != 0.0;
        band.type = toBandType (readNumber (slot, Ids::type, SlotDefaults::type));
        band.frequencyHz = readNumber (slot, Ids::frequencyHz, SlotDefaults::frequencyHz);
        band.gainDb = readNumber (slot, Ids::gainDb, SlotDefaults::gainDb);
        band.q = readNumber (slot, Ids::q, SlotDefaults::q);
        band.slopeDbPerOct = readNumber (slot, Ids::slopeDbPerOct, SlotDefaults::slopeDbPerOct);
        return band;
    }

    CustomRmsPreset readPreset (const juce::XmlElement& element)
    {
        // Starting from a flat weighting means a missing slot leaves its band flat. When two slots
        // share an index, the later one wins.
        CustomRmsPreset preset { storedName (element.getStringAttribute (Ids::name)),
                                 makeFlatCustomWeighting() };

        for (auto* slot : element.getChildWithTagNameIterator (Ids::slot.toString()))
            if (auto index = readSlotIndex (*slot))
                preset.settings.bands[*index] = readSlot (*slot);

        // Sanitising after reading brings out-of-range or defaulted attributes into the ranges the
        // design accepts.
        sanitizeCustomWeighting (preset.settings);
        return preset;
    }
}

std::optional<juce::String> acceptPresetName (const juce::String& name)
{
    const auto trimmed = name.trim();

    // Unlike storedName, an over-long name is rejected here, not shortened; the name is also
    // trimmed before any check.
    if (trimmed.isEmpty() || trimmed.length() > PresetNameRules::maxLength || isFactoryName (trimmed))
        return std::nullopt;

    return trimmed;
}

juce::String presetsToXml (const std::vector<CustomRmsPreset>& presets)
{
    juce::ValueTree root (Ids::root);

    for (const auto& preset : presets)
        root.appendChild (makePresetTree (preset), nullptr);

    return root.createXml()->toString();
}

std::vector<CustomRmsPreset> presetsFromXml (const juce::String& text)
{
    std::vector<CustomRmsPreset> presets;

    // Empty text gives an empty list without any parsing.
    if (text.isEmpty())
        return presets;

    // The text comes out of a file anyone may have edited: it is checked before it is parsed.
    const auto root = parsePlainXml (text, storedTextLimits);

    // Text that fails the check or has a different root element yields no presets at all.
    if (root == nullptr || ! root->hasTagName (Ids::root.toString()))
        return presets;

    for (auto* element : root->getChildWithTagNameIterator (Ids::preset.toString()))
    {
        auto preset = readPreset (*element);

        // Presets whose names are empty after trimming are dropped.
        if (preset.name.isNotEmpty())
            presets.push_back (std::move (preset));
    }

    return presets;
}

void storePreset (std::vector<CustomRmsPreset>& presets, const juce::String& acceptedName,
                  const CustomWeightedRmsSettings& settings)
{
    auto sanitised = settings;
    sanitizeCustomWeighting (sanitised);

    // Names match without regard to case, so saving "bright" over "Bright" replaces that preset
    // and takes the new spelling.
    auto sameName = std::find_if (presets.begin(), presets.end(),
                                  [&] (const CustomRmsPreset& p) { return p.name.equalsIgnoreCase (acceptedName); });

    if (sameName != presets.end())
        *sameName = { acceptedName, sanitised };
    else
        presets.push_back ({ acceptedName, sanitised });

    // The list is kept in case-insensitive name order; stable_sort leaves names that compare equal
    // in their existing order.
    std::stable_sort (presets.begin(), presets.end(), [] (const CustomRmsPreset& a, const CustomRmsPreset& b)
    {
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}

bool removePresetsNamed (std::vector<CustomRmsPreset>& presets, const juce::String& name)
{
    const auto trimmed = name.trim();
    const auto sizeBefore = presets.size();

    // Every match is removed, so duplicates from a hand-edited file go together; the name is
    // trimmed but not shortened.
    presets.erase (std::remove_if (presets.begin(), presets.end(),
                                   [&] (const CustomRmsPreset& p) { return p.name.equalsIgnoreCase (trimmed); }),
                   presets.end());

    return presets.size() != sizeBefore;
}

bool removePresetExactly (std::vector<CustomRmsPreset>& presets, const CustomRmsPreset& preset)
{
    const auto match = std::find_if (presets.begin(), presets.end(), [&] (const CustomRmsPreset& p)
    {
        // Unlike removePresetsNamed, this match is case-sensitive and also compares settings; only
        // the first match is erased.
        return p.name == preset.name && p.settings == preset.settings;
    });

    if (match == presets.end())
        return false;

    presets.erase (match);
    return true;
}
