// The names above the meter rail's bars: the own and INST meters, then one per partner bar.

#include "editor/EditorTexts.h"
#include "editor/KestruneEditor.h"

void KestruneEditor::paintMeterCaptions (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff7e7f83));

    if (currentRole() == KestruneProcessor::roleVocal)
    {
        drawMeterCaption (g, vocalMeter, elideName (getVocalDisplayName()), true, true);
        drawMeterCaption (g, instMeter, "INST", false, false);
    }
    else if (currentRole() == KestruneProcessor::roleInst)
    {
        drawMeterCaption (g, vocalMeter, "INST", true, true);
        drawMeterCaption (g, instMeter, "VOCAL", false, false);
    }

    for (size_t i = 0; i < partnerMeters.size(); ++i)
    {
        const auto& bar = *partnerMeters[i];

        if (! bar.isVisible() || bar.getWidth() <= 0 || bar.getHeight() <= 0)
            continue;

        const auto name = i < partnerNames.size() ? partnerNames[i] : juce::String();
        const auto number = i < partnerNumbers.size() ? partnerNumbers[i] : 0;
        // A peer without a name is called by its VOCAL number, or by its place when it has none yet.
        const auto label = name.isNotEmpty() ? elideName (name) : "Vo" + juce::String (number < 1 ? (int) i + 2 : number);
        g.setColour (juce::Colour (0xff7e7f83));
        drawCaptionText (g, label, { bar.getX(), meterCaptionTop, bar.getWidth(), 18 });
    }
}
