#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A text button that never clicks on a right press, with or without a callback.
class RClickButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    std::function<void()> onRightClick;
    bool rightClickPending = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RClickButton)
};
