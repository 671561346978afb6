#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's one visual style: dark, flat, green-grey with a teal accent. Installed on the
// editor and as the framework's default, so framework components (menus, call-outs, tooltips,
// text editors, sliders) draw with it too. Fonts that name no typeface render in JetBrains Mono.
class FlatLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FlatLookAndFeel();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;

    juce::Font getLabelFont (juce::Label&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The tooltip text laid out at maxWidth, shared by the two tooltip operations.
    juce::TextLayout layoutTooltipText (const juce::String& text, float maxWidth) const;

    // A button background's fill in this state: the palette's steps, or the button's own colour
    // brightened or darkened (shared with the variants).
    static juce::Colour buttonFillColour (juce::Colour base, bool toggled, bool isMouseOver, bool isButtonDown);

    // Tooltips set in the Japanese face; the editor follows its tooltip language.
    bool japaneseTooltips = true;
};
