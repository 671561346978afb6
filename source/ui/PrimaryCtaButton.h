#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The glowing green call-to-action of the INST panel, with an optional arrow.
class PrimaryCtaButton : public juce::Button
{
public:
    enum Arrow { forward = 0, back = 1, none = 2 };

    explicit PrimaryCtaButton (const juce::String& text = {}) : juce::Button (text) {}

    int arrow = none;

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    void paintArrow (juce::Graphics&, float plateHeight) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PrimaryCtaButton)
};
