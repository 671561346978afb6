// The RMS Time and display range call-outs.
#include "editor/KestruneEditor.h"

void KestruneEditor::showRmsTimePopup (juce::Rectangle<int>) {}
void KestruneEditor::showRangePopup (bool, juce::Rectangle<int>) {}
