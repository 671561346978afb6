#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A role tab (INST or VOCAL). A renamable tab shows a light wash under the pointer
// and reports double clicks, which start the rename.
class RoleTabButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    std::function<void()> onDoubleClick;
    bool renamable = false;
    // While the name is edited over the tab its own text is empty; the underline is then
    // measured on this text instead (empty: the tab's text).
    juce::String underlineText;

    void mouseDoubleClick (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoleTabButton)
};
