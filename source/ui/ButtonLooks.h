#pragma once

#include "ui/FlatLookAndFeel.h"

// Single-purpose button looks of the title bar and the panels.

// The update notice: plain text, right-aligned, in the button's own text colour.
class BellLookAndFeel : public FlatLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
};

// The Link All toggle: the flat button text.
class LinkAllLF : public FlatLookAndFeel
{
public:
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
};

// Outline-only title-bar buttons (copy, undo, redo, sidebar).
class TitleBtnLF : public FlatLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
};

// The A/B switch: "A / B" with the active slot bright (A while off, B while on).
class ABToggleLF : public FlatLookAndFeel
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&,
                               bool isMouseOver, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
};
