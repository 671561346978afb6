#pragma once

#include <juce_core/juce_core.h>

// Pure helpers that turn editor state into display text, or into a measure the layout needs
// for text. `language` is the instance's tooltip language: 1 Japanese, anything else English.

// "LUFS", "K-RMS" or "Custom RMS" for a measurement mode; unknown modes read as LUFS.
juce::String measurementModeName (int mode);

// The note on menu items that cannot change while a learn runs.
juce::String lockedWhileMeasuringText (int language);

// Tooltip of the displayed-range badge of the learn history charts.
juce::String displayRangeTooltip (int language);

// The notice that a section must be measured again in `mode`.
juce::String remeasureText (int language, int mode);

// Names longer than 6 characters (code points) shortened to 5 and "...".
juce::String elideName (const juce::String& name);

// "+1.5 dB" / "-0.3 dB": the sign always shown for 0 and above, one decimal.
juce::String formatGainDb (float gainDb);

// The number of formatGainDb without the unit, as the section cells show it.
juce::String formatSignedNumber (float value);

// Vertical offset that puts bold monospaced text of height `small` on the baseline of height
// `big`: the difference of their descents, rounded.
int textBaselineOffset (float big, float small);

// The text the editors show for a value that does not exist: "—".
const juce::String& noValueText();
