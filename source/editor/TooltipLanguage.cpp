// The tooltip language of every control, and the tooltip window.
#include "editor/KestruneEditor.h"

void KestruneEditor::setTooltipLanguage (int) {}
void KestruneEditor::applyTooltipLanguage (int) {}
void KestruneEditor::rebuildTooltipWindow() {}
