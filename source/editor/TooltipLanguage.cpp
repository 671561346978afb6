// The tooltip language of every control, and the tooltip window.
#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "editor/TooltipTexts.h"

namespace
{
// The delay in milliseconds before the tooltip window shows a tip for a hovered control.
// rebuildTooltipWindow passes it to juce::TooltipWindow.
constexpr int tooltipDelayMs = 700;
} // namespace

void KestruneEditor::setTooltipLanguage (int lang)
{
    // The language is stored in the processor first, so it survives the editor being closed. Value
    // 1 means Japanese and any other value means English.
    processor.tooltipLang.store (lang);
    applyTooltipLanguage (lang);

    // The toggle buttons follow the stored value rather than lang. dontSendNotification changes
    // their state without calling their listeners.
    const bool japanese = processor.tooltipLang.load() == 1;
    englishButton.setToggleState (! japanese, juce::dontSendNotification);
    japaneseButton.setToggleState (japanese, juce::dontSendNotification);
    repaint();
}

// Every text is set even while there is no tooltip window, so turning tooltips on later shows
// the current language at once.
void KestruneEditor::applyTooltipLanguage (int lang)
{
    namespace tips = tooltipTexts;
    // The look-and-feel gets the same "1 means Japanese" test that TooltipText::in uses.
    lookAndFeel.japaneseTooltips = (lang == 1);
    const auto text = [lang] (const TooltipText& tip) { return tip.in (lang); };

    offsetSlider.setTooltip (text (tips::offsetGain));
    vocalOffsetField.setTooltip (text (tips::offsetGain));
    instTabButton.setTooltip (text (tips::instTab));
    vocalTabButton.setTooltip (text (tips::vocalTab));

    // Every section button gets the same text.
    for (auto& button : sectionButtons)
        button.setTooltip (text (tips::sectionSlot));

    learnButton.setTooltip (text (tips::learn));
    railModeButton.setTooltip (text (tips::railMode));
    vocalChart.plotTooltip = text (tips::vocalChart);
    vocalChart.setTooltip (vocalChart.plotTooltip);

    // Both charts get the same range badge tooltip and are repainted so the change shows at once.
    for (auto* chart : { &vocalChart, &instChart })
    {
        chart->badgeTooltip = displayRangeTooltip (lang);
        chart->message = "Not measured";
        chart->repaint();
    }

    instChart.plotTooltip = text (tips::instChart);
    instChart.setTooltip (instChart.plotTooltip);
    instLearnButton.setTooltip (text (tips::instLearn));

    // The four row arrays are indexed by the same row, so each must be at least as long as
    // rowResetButtons.
    for (size_t row = 0; row < rowResetButtons.size(); ++row)
    {
        rowResetButtons[row].setTooltip (text (tips::rowReset));
        rowBypassButtons[row].setTooltip (text (tips::rowBypass));
        rowLinkButtons[row].setTooltip (text (tips::rowLink));
        rowLockButtons[row].setTooltip (text (tips::rowLock));
    }

    abButton.setTooltip (text (tips::abSwitch));
    abCopyButton.setTooltip (text (tips::abCopy));

    // These three buttons are held by pointer and may not exist. Each one is skipped when its
    // pointer is null.
    if (undoButton != nullptr)
        undoButton->setTooltip (text (tips::undo));
    if (redoButton != nullptr)
        redoButton->setTooltip (text (tips::redo));
    if (sidebarButton != nullptr)
        sidebarButton->setTooltip (text (tips::sidebar));

    linkAllButton.setTooltip (text (tips::linkAll));
    allBypassButton.setTooltip (text (tips::allBypass));
    allResetButton.setTooltip (text (tips::allReset));
    allLinkButton.setTooltip (text (tips::allLink));
    allLockButton.setTooltip (text (tips::allLock));
    settingsButton.setTooltip (text (tips::settings));
    resizeGrip.setTooltip (text (tips::resizeGrip));

    // The update button's tooltip is also chosen by language, so it is rebuilt here too.
    refreshUpdateIndicator();
}

void KestruneEditor::rebuildTooltipWindow()
{
    // The window is created only once while tooltips are on, so repeated calls keep the existing
    // window. Turning tooltips off destroys it, and no tips show until it is built again.
    if (processor.showTooltips.load())
    {
        if (tooltipWindow == nullptr)
            tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    }
    else
    {
        tooltipWindow.reset();
    }
}
