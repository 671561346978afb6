// Which control opens which menu or popup, and the language buttons.
#include "editor/KestruneEditor.h"

void KestruneEditor::wireMenusAndPopups()
{
    railModeButton.onClick = [this] { showMeterDisplayMenu(); };
    settingsButton.onClick = [this] { showSettingsMenu(); };
    settingsButton.onRightClick = [this] { showMeasurementMenu(); };
    updateButton.onClick = [this] { showUpdateMenu(); };
    updateButton.onRightClick = [this] { showUpdateMenu(); };
    englishButton.onClick = [this] { setTooltipLanguage (0); };
    japaneseButton.onClick = [this] { setTooltipLanguage (1); };

    vocalChart.onRangeClicked = [this] { showRangePopup (false, vocalChart.getRangeBadgeBoundsInTopLevel()); };
    instChart.onRangeClicked = [this] { showRangePopup (false, instChart.getRangeBadgeBoundsInTopLevel()); };
}
