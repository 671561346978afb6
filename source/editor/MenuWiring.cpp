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

// The framework keeps a menu open when the button it was opened on is deleted: a window the
// host closes takes its menus with it. Its menus are the desktop windows drawn in its menu
// look; only when one of them is open are all open menus dismissed, as any click would have
// done. A result still on its way finds the editor gone: the callbacks hold safe pointers.
void KestruneEditor::dismissOwnMenus()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        if (auto* window = desktop.getComponent (i); window != nullptr && &window->getLookAndFeel() == &settingsMenuLF)
        {
            juce::PopupMenu::dismissAllActiveMenus();
            return;
        }
    }
}
