#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The meter display mode selector: the mode label with a small down chevron.
class RailModeButton : public juce::Button
{
public:
    explicit RailModeButton (const juce::String& label = {}) : juce::Button (label) {}

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RailModeButton)
};
