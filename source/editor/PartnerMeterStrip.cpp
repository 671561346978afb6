// The VOCAL editor's partner strip: one vertical bar per shown peer VOCAL, in the peer palette,
// after the own and INST meters.

#include "editor/KestruneEditor.h"

#include "persistence/AppSettings.h"

namespace
{
constexpr juce::uint32 partnerPalette[] { 0xff5ab4f0, 0xfff5d54a, 0xffe0922f, 0xffb98cf2, 0xfff28cba, 0xff8cf2a8, 0xfff2c08c };

std::unique_ptr<VocalMeterBar> makePartnerBar()
{
    auto bar = std::make_unique<VocalMeterBar>();
    bar->style = 1;
    bar->showScale = false;
    bar->markerTag = {};

    // The stored range is repaired on reading; the file itself is left as it is.
    const auto range = AppSettings::getInstance()->getMeterRange();
    bar->rangeMin = range.min;
    bar->rangeMax = range.max;
    return bar;
}
} // namespace

juce::Colour KestruneEditor::partnerColour (size_t position)
{
    return juce::Colour (partnerPalette[position % std::size (partnerPalette)]);
}

void KestruneEditor::rebuildPartnerMeters()
{
    while ((int) partnerMeters.size() < shownPartnerCount)
    {
        const auto position = partnerMeters.size();
        partnerMeters.push_back (makePartnerBar());
        partnerMeters.back()->onMeterClick = [this, position] (bool shift) { partnerMeterClicked (position, shift); };
        addAndMakeVisible (*partnerMeters.back());
    }

    while ((int) partnerMeters.size() > shownPartnerCount)
    {
        removeChildComponent (partnerMeters.back().get());
        partnerMeters.pop_back();
    }

    partnerNames.resize (partnerMeters.size());

    for (size_t i = 0; i < partnerMeters.size(); ++i)
    {
        auto& bar = *partnerMeters[i];
        const auto colour = partnerColour (i);

        if (bar.customColour != colour || ! bar.useCustomColour)
        {
            bar.customColour = colour;
            bar.useCustomColour = true;
            bar.repaint();
        }
    }
}

// A click resets the integrated meters everywhere; a Shift-click only the peer this bar shows,
// looked up again now, since peers may have come, gone or been hidden since the bar was made.
void KestruneEditor::partnerMeterClicked (size_t position, bool shift)
{
    if (! shift)
    {
        processor.requestMeterReset();
        return;
    }

    std::vector<std::shared_ptr<LinkSlot>> shown;
    collectShownPartners (shown);

    if (position < shown.size())
        shown[position]->meterResetEpoch.fetch_add (1);
}
