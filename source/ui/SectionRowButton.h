#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A transparent click target over one painted section row.
class SectionRowButton : public juce::Button
{
public:
    SectionRowButton() : juce::Button ({}) {}

protected:
    void paintButton (juce::Graphics&, bool, bool) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionRowButton)
};
