#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

#include "ui/FlatLookAndFeel.h"

// The popup's texts in the chosen language.
struct RangeEditPopupTexts
{
    juce::String title, minCaption, maxCaption, reset, cancel, ok;
};

// A typed range limit: trimmed; fails on an empty or sign/point-only text, on any
// character outside digits, '.', '-' and '+', and on a value that is not finite.
// The leading number counts ("-3-" reads as -3).
std::optional<float> parseRangeNumber (const juce::String& text);

// The panel in which the user types the lower and upper dB limits of a display
// range; shown inside a call-out box. It parses, reports through onApply and closes;
// ordering and limiting the two values is the receiver's business.
class RangeEditPopup : public juce::Component
{
public:
    class PopupBtnLF : public FlatLookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isMouseOver, bool isButtonDown) override;
        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    };

    static constexpr int popupWidth = 232;

    RangeEditPopup (float min, float max, float defaultMin, float defaultMax, RangeEditPopupTexts&& texts);
    ~RangeEditPopup() override;

    std::function<void (float, float)> onApply;

    int getTitleHeight() const;
    void resetFields();
    void cancel();
    void apply();
    void dismissEnclosingCallOut();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setUpField (juce::TextEditor& field, float value);

    juce::String title, minCaption, maxCaption, resetText, cancelText, okText;

public:
    const float initialMin, initialMax;
    const float defaultMin, defaultMax;

private:
    PopupBtnLF buttonLook;

public:
    juce::TextEditor minField, maxField;
    juce::TextButton resetButton, cancelButton, okButton;

private:
    juce::Rectangle<int> titleArea, minCaptionArea, maxCaptionArea, minUnitArea, maxUnitArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeEditPopup)
};
