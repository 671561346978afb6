// The gear's measurement menu (right click) and the custom weighting overlay it opens.
#include "editor/KestruneEditor.h"

juce::PopupMenu KestruneEditor::buildMeasurementMenu() { return {}; }
void KestruneEditor::showMeasurementMenu() {}
void KestruneEditor::onMeasurementMenuResult (int) {}
void KestruneEditor::openCustomWeightingOverlay() {}
