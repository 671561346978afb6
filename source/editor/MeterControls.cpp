// The meter column's own bars, the learn and rail buttons, their captions and display ranges.
#include "editor/KestruneEditor.h"

// The steps below add their widgets so that the layout can place them; their styles, texts
// and callbacks are set where each area is built in full.
void KestruneEditor::buildMeterBars()
{
    vocalMeter.style = instMeter.style = 1;
    vocalMeter.showScale = true;
    vocalMeter.setCaption ("Vocal");
    instMeter.setCaption ("Inst");
    addChildComponent (vocalMeter);
    addChildComponent (instMeter);
}

void KestruneEditor::buildMeterControls()
{
    addChildComponent (railModeButton);

    for (auto* caption : { &vocalMeterModeCaption, &instMeterModeCaption, &vocalMeterCaption, &instMeterCaption })
        addChildComponent (*caption);
}


juce::String KestruneEditor::pickLanguageText (const char* english, const char* japanese) const
{
    return juce::String (juce::CharPointer_UTF8 (processor.tooltipLang.load() == 1 ? japanese : english));
}

void KestruneEditor::refreshMeterCaptions() {}
void KestruneEditor::applyMeterRange() {}
void KestruneEditor::applyLearnRange() {}
