#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "ui/FlatLookAndFeel.h"

// Asks the user to confirm an action inside the window: a full-size overlay that
// dims the window, with a centred box holding a title, a message and two buttons.
// One dialog is reused for every question.
class ConfirmDialog : public juce::Component
{
public:
    class ButtonLF : public FlatLookAndFeel
    {
    public:
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOver, bool isButtonDown) override;
    };

    static constexpr int boxHeight = 172;

    ConfirmDialog();
    ~ConfirmDialog() override;

    void show (const juce::String& title, const juce::String& message, const juce::String& confirmText,
               const juce::String& cancelText, bool japanese, std::function<void()> action);
    void confirm();
    void cancel();

    bool keyPressed (const juce::KeyPress&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ButtonLF buttonLook;

public:
    juce::Label titleLabel, messageLabel;
    juce::TextButton cancelButton, confirmButton;
    juce::Rectangle<int> boxBounds;
    std::function<void()> onConfirm;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmDialog)
};
