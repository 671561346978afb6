// The rail button's menu: meter display mode, RMS time, display range and peer bars.
#include "editor/KestruneEditor.h"

juce::PopupMenu KestruneEditor::buildMeterDisplayMenu() { return {}; }
void KestruneEditor::showMeterDisplayMenu() {}
void KestruneEditor::onMeterDisplayMenuResult (int) {}
