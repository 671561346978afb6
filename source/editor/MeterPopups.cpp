// The RMS Time and display range call-outs.
#include "editor/KestruneEditor.h"
#include "editor/RmsTimePopup.h"
#include "engine/linking/InstanceRegistry.h"
#include "persistence/AppSettings.h"
#include "ui/RangeEditPopup.h"

namespace
{
// These are the bounds each range popup is given for its reset values, one pair for the meter bars
// and one for the learn charts.
constexpr float meterResetMin = -36.0f, meterResetMax = 0.0f;
constexpr float learnResetMin = -30.0f, learnResetMax = -6.0f;

bool anyInstanceLearning() { return InstanceRegistry::getInstance().isAnyInstanceLearning(); }
} // namespace

// No popup opens while any instance is learning.
void KestruneEditor::showRmsTimePopup (juce::Rectangle<int> anchor)
{
    // The learn in progress is evaluated with the RMS time it started with.
    if (anyInstanceLearning())
        return;

    auto popup = std::make_unique<RmsTimePopup> (
        "RMS Time", processor.rmsTime.load(),
        pickLanguageText ("RMS Time is the averaging time for K-RMS and Custom RMS (0.5-10 s; shorter reacts faster). "
                          "Changing it re-evaluates K-RMS from stored history and clears Custom RMS history, which then "
                          "requires a re-measure.",
                          "RMS TimeはK-RMSとCustom RMSの平均化時間です（0.5〜10秒、短いほど速く反応）。"
                          "変更するとK-RMSは保存履歴から再計算され、Custom RMSは履歴を消去して再測定が必要になります。"));

    // The call-out may outlive this editor: every callback checks first.
    const juce::Component::SafePointer<KestruneEditor> editor (this);
    // A raw pointer is enough because the lambdas are stored on this slider and can run only while
    // it exists.
    auto* slider = &popup->slider;

    // The drag start and end callbacks bracket each drag with the processor's begin and end
    // gesture calls.
    slider->onDragStart = [editor]
    {
        if (editor != nullptr)
            editor->processor.beginRmsTimeGesture();
    };

    slider->onDragEnd = [editor]
    {
        if (editor != nullptr)
            editor->processor.endRmsTimeGesture();
    };

    slider->onValueChange = [editor, slider]
    {
        if (editor == nullptr)
            return;

        // If learning starts while the popup is open, the slider snaps back to the processor value
        // without notification, so this callback does not run again.
        if (anyInstanceLearning())
        {
            slider->setValue (editor->processor.rmsTime.load(), juce::dontSendNotification);
            return;
        }

        // The captions show the RMS time in their snapshot, so they are refreshed after every
        // accepted change.
        editor->processor.setRmsTime ((float) slider->getValue());
        editor->refreshMeterCaptions();
    };

    // The anchor arrives in top-level coordinates and is converted to this editor's local area.
    showCallOut (std::move (popup), getLocalArea (getTopLevelComponent(), anchor));
}

// When meterRange is true the popup edits the meter bars' range; otherwise it edits the learn
// charts' range.
void KestruneEditor::showRangePopup (bool meterRange, juce::Rectangle<int> anchor)
{
    RangeEditPopupTexts texts { pickLanguageText ("LUFS Display Range", "LUFS表示範囲"),
                                pickLanguageText ("Min", "最小"),
                                pickLanguageText ("Max", "最大"),
                                pickLanguageText ("Reset", "リセット"),
                                pickLanguageText ("Cancel", "キャンセル"),
                                pickLanguageText ("OK", "OK") };

    auto& settings = *AppSettings::getInstance();
    const auto range = meterRange ? settings.getMeterRange() : settings.getLearnRange();
    auto popup = std::make_unique<RangeEditPopup> (range.min, range.max,
                                                   meterRange ? meterResetMin : learnResetMin,
                                                   meterRange ? meterResetMax : learnResetMax,
                                                   std::move (texts));

    const juce::Component::SafePointer<KestruneEditor> editor (this);
    // The new range is saved to AppSettings first and then applied. For example, applying -40 and
    // -3 to the meter range calls setMeterRange, and applyMeterRange then repaints the bars whose
    // bounds changed.
    popup->onApply = [editor, meterRange] (float newMin, float newMax)
    {
        if (editor == nullptr)
            return;

        if (meterRange)
        {
            AppSettings::getInstance()->setMeterRange (newMin, newMax);
            editor->applyMeterRange();
        }
        else
        {
            AppSettings::getInstance()->setLearnRange (newMin, newMax);
            editor->applyLearnRange();
        }
    };

    // The popup goes into the call-out with the same anchor conversion as the RMS time popup.
    showCallOut (std::move (popup), getLocalArea (getTopLevelComponent(), anchor));
}
