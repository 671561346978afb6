// The gear's settings menu: language, tooltips, manual, zoom, updates, version.
#include "editor/KestruneEditor.h"

juce::PopupMenu KestruneEditor::buildSettingsMenu() { return {}; }
void KestruneEditor::showSettingsMenu() {}
void KestruneEditor::onSettingsMenuResult (int) {}
