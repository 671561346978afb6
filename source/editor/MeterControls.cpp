// The meter column's own bars, the learn and rail buttons, their captions and display ranges.
#include "editor/EditorTexts.h"
#include "editor/KestruneEditor.h"
#include "persistence/AppSettings.h"
#include "ui/Fonts.h"

#include <algorithm>

namespace
{
// Repaints only when the value really changes; Value needs != and assignment.
template <typename Value>
void setAndRepaint (MeterBarBase& bar, Value& field, Value value)
{
    if (field != value)
    {
        field = value;
        bar.repaint();
    }
}

void styleCaption (juce::Label& label, const juce::String& text, juce::uint32 colour)
{
    // dontSendNotification keeps Label listeners from firing while captions are restyled.
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, juce::Colour (colour));
}

void applyRange (MeterBarBase& bar, LufsRange range)
{
    // Both bounds are written together, so a change to either one repaints the bar once.
    if (bar.rangeMin != range.min || bar.rangeMax != range.max)
    {
        bar.rangeMin = range.min;
        bar.rangeMax = range.max;
        bar.repaint();
    }
}
} // namespace

void KestruneEditor::buildMeterBars()
{
    // Both own bars get the same style and an empty marker tag; only the vocal bar shows the
    // scale.
    for (MeterBarBase* bar : { static_cast<MeterBarBase*> (&vocalMeter), static_cast<MeterBarBase*> (&instMeter) })
    {
        setAndRepaint (*bar, bar->style, 1);
        bar->markerTag = {};
    }

    setAndRepaint (vocalMeter, vocalMeter.showScale, true);
    vocalMeter.setCaption ("Vocal");
    instMeter.setCaption ("Inst");
    wireMeterClicks();
    // The bars are added hidden here and made visible later by buildMeterControls.
    addChildComponent (vocalMeter);
    addChildComponent (instMeter);
    // The bars start with the persisted display range.
    applyMeterRange();
}

void KestruneEditor::buildMeterControls()
{
    learnButton.setButtonText ("MATCH TO INST");
    learnButton.onClick = [this] { processor.toggleLearnCurrentSection(); };
    addAndMakeVisible (learnButton);
    addAndMakeVisible (vocalMeter);
    addAndMakeVisible (instMeter);

    styleCaption (vocalMeterCaption, "Vocal LUFS", 0xffeaefe9);
    styleCaption (instMeterCaption, "Inst LUFS", 0xffeaefe9);

    for (auto* caption : { &vocalMeterModeCaption, &instMeterModeCaption })
    {
        // Every mode caption starts with "Short-term" until refreshMeterCaptions overwrites it at
        // the end of buildMeterControls.
        styleCaption (*caption, "Short-term", 0xff7e7f83);
        caption->setFont (makeMonoFont (9.0f));
    }

    for (auto* caption : { &vocalMeterModeCaption, &instMeterModeCaption, &vocalMeterCaption, &instMeterCaption })
        addAndMakeVisible (*caption);

    // Its click opens the meter display menu (wireMenusAndPopups).
    addAndMakeVisible (railModeButton);
    refreshMeterCaptions();
}

juce::String KestruneEditor::pickLanguageText (const char* english, const char* japanese) const
{
    // A tooltipLang of 1 picks Japanese and any other value picks English. Both texts are read as
    // UTF-8, so the literals passed in must be UTF-8.
    return juce::String (juce::CharPointer_UTF8 (processor.tooltipLang.load() == 1 ? japanese : english));
}

bool KestruneEditor::meterCaptionsOutdated() const
{
    // Compared against the snapshot that refreshMeterCaptions stores. The mode is clamped in the
    // same way, so an out-of-range mode such as 5 matches a stored 2 and does not keep reporting
    // stale captions.
    return processor.meterDispMode.load() != lastCaptionDisplayMode
           || std::clamp (processor.measMode.load(), 0, 2) != lastCaptionMeasurementMode
           || processor.rmsTime.load() != lastCaptionRmsTime;
}

void KestruneEditor::refreshMeterCaptions()
{
    const auto display = processor.meterDispMode.load();
    const auto mode = std::clamp (processor.measMode.load(), 0, 2);
    // The snapshot is stored first, so meterCaptionsOutdated returns false until a value changes
    // again.
    lastCaptionDisplayMode = display;
    lastCaptionMeasurementMode = mode;
    lastCaptionRmsTime = processor.rmsTime.load();

    const auto name = measurementModeName (mode);
    juce::String shortCaption = name;

    if (mode == 0)
    {
        const char* longTexts[] = { "Short-term LUFS", "Momentary LUFS", "Integrated LUFS" };
        const char* shortTexts[] = { "Short-term", "Momentary", "Integrated" };
        // Display values other than 1 or 2 fall back to Short-term. For example, a display value
        // of 2 gives "Integrated LUFS" on the rail button and "Integrated" on the mode captions.
        const auto index = display == 1 || display == 2 ? display : 0;
        railModeButton.setButtonText (longTexts[index]);
        shortCaption = shortTexts[index];
    }
    else
    {
        // In RMS modes the mode captions keep the mode name as their text.
        railModeButton.setButtonText (mode == 1 ? "K-weighted RMS" : "Custom RMS");
    }

    vocalMeterModeCaption.setText (shortCaption, juce::dontSendNotification);
    instMeterModeCaption.setText (shortCaption, juce::dontSendNotification);
    vocalMeterCaption.setText ("Vocal " + name, juce::dontSendNotification);
    instMeterCaption.setText ("Inst " + name, juce::dontSendNotification);
    tableHeaderLabels[0].setText ("Vocal " + name, juce::dontSendNotification);
    tableHeaderLabels[1].setText ("Inst " + name, juce::dontSendNotification);
    vocalLufsCaption.setText ("VOCAL " + name, juce::dontSendNotification);
    instLufsCaption.setText ("INST " + name, juce::dontSendNotification);
}

// One persisted range goes to the own bars and to every partner bar; applyRange repaints only the
// bars whose bounds change.
void KestruneEditor::applyMeterRange()
{
    const auto range = AppSettings::getInstance()->getMeterRange();
    applyRange (vocalMeter, range);
    applyRange (instMeter, range);

    for (auto& partner : partnerMeters)
        applyRange (*partner, range);
}

void KestruneEditor::applyLearnRange()
{
    // The learn charts use their own persisted range, separate from the meter bars.
    const auto range = AppSettings::getInstance()->getLearnRange();
    vocalChart.setDisplayRange (range.min, range.max);
    instChart.setDisplayRange (range.min, range.max);
}
