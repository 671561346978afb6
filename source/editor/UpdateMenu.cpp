// The update button: shown while a newer version is known, and its menu.
#include "editor/KestruneEditor.h"

juce::PopupMenu KestruneEditor::buildUpdateMenu() { return {}; }
void KestruneEditor::showUpdateMenu() {}
void KestruneEditor::onUpdateMenuResult (int, juce::String) {}
void KestruneEditor::refreshUpdateIndicator() {}
