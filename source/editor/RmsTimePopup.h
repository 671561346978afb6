#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The RMS Time call-out's content: a title and a slider for the averaging time in seconds.
// The opener wires the slider's callbacks.
class RmsTimePopup : public juce::Component
{
public:
    static constexpr int popupWidth = 260, popupHeight = 64;

    RmsTimePopup (const juce::String& title, float rmsTime, const juce::String& helpText);

    void resized() override;

    juce::Label titleLabel;
    juce::Slider slider;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RmsTimePopup)
};
