#pragma once

#include "ui/FlatLookAndFeel.h"

// The INST and VOCAL role tabs: text only, with a teal underline under the chosen tab.
class RoleTabLF : public FlatLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;

    // A Japanese tab text (an instance name) gets the Japanese bold face, 3 units larger.
    static juce::Font tabFont (const juce::String& text, float buttonHeight);
};

// The English and Japanese language buttons: like the tabs, smaller and plain.
class LangToggleLF : public RoleTabLF
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;

    static juce::Font toggleFont();
};
