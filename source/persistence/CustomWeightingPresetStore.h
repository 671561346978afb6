#pragma once

#include "engine/weighting/CustomWeightedRmsSettings.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The user's named custom weighting presets: their text form inside the settings
// file, the rules a name must meet, and the list edits behind saving and deleting.
// "Standard K" and "Flat" are factory sets and never stored.

struct CustomRmsPreset
{
    juce::String name;
    CustomWeightedRmsSettings settings;
};

namespace PresetNameRules
{
    constexpr int maxLength = 48; // code points
}

// The trimmed name when it may be saved: 1..48 code points and not a factory
// name in any letter case. A long name is refused, not shortened.
std::optional<juce::String> acceptPresetName (const juce::String& name);

// XML text of a "customWeightedRmsPresets" tree; names trimmed and cut to 48,
// settings sanitised.
juce::String presetsToXml (const std::vector<CustomRmsPreset>& presets);

// Never fails: text that fails the plain-XML check or is not a preset list gives an
// empty list, unnamed presets are dropped, missing or unreadable band values take
// their defaults, the rest is sanitised.
std::vector<CustomRmsPreset> presetsFromXml (const juce::String& text);

// Replaces the first preset of the same name ignoring case (taking the new
// spelling) or appends one, then sorts by name ignoring case.
void storePreset (std::vector<CustomRmsPreset>& presets, const juce::String& acceptedName,
                  const CustomWeightedRmsSettings& settings);

// Removes every preset of that (trimmed) name ignoring case; true when any was removed.
bool removePresetsNamed (std::vector<CustomRmsPreset>& presets, const juce::String& name);

// Removes only the first preset with exactly this name (same letter case) and these
// settings: the one the user picked, never a look-alike; true when it was found.
bool removePresetExactly (std::vector<CustomRmsPreset>& presets, const CustomRmsPreset& preset);
