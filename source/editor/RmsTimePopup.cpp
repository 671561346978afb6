/*
 * Builds the RMS Time call-out. The title is a bold mono label, and the slider below it runs from
 * 0.5 to 10 s in 0.1 s steps. The slider starts at the given time without sending a change
 * notification and uses the help text as its tooltip. resized keeps a 10 px side margin and an 8
 * px top and bottom margin, gives the title at most 18 px of height and gives the slider the rest,
 * clamping both at zero in a tiny popup.
 */
#include "editor/RmsTimePopup.h"

#include "ui/Fonts.h"

#include <algorithm>

RmsTimePopup::RmsTimePopup (const juce::String& title, float rmsTime, const juce::String& helpText)
{
    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (makeMonoFont (12.0f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffeaefe9));
    addAndMakeVisible (titleLabel);

    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
    slider.setRange (0.5, 10.0, 0.1);
    slider.setTextValueSuffix (" s");
    slider.setNumDecimalPlacesToDisplay (1);
    slider.setValue (rmsTime, juce::dontSendNotification);
    slider.setTooltip (helpText);
    addAndMakeVisible (slider);

    setSize (popupWidth, popupHeight);
}

void RmsTimePopup::resized()
{
    const auto w = std::max (getWidth() - 20, 0);
    const auto h = std::max (getHeight() - 16, 0);
    const auto lh = std::min (h, 18);
    titleLabel.setBounds (10, 8, w, lh);
    slider.setBounds (10, 8 + lh, w, h - lh);
}
