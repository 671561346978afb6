#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "engine/weighting/CustomWeightedRmsSettings.h"

// The stored form of one custom weighting: a "customWeightedRms" tree with six
// "slot" children, one per band.

// Sanitises its own copy first, so the stored tree is always usable as it stands.
juce::ValueTree writeCustomWeightingTree (CustomWeightedRmsSettings settings);

// Always usable settings: a missing tree, another type or another schema version
// gives "Standard K"; otherwise each slot overrides its band of "Standard K"
// field by field, and the result is sanitised.
CustomWeightedRmsSettings readCustomWeightingTree (const juce::ValueTree& tree);
