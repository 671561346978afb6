#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The gear button of the title bar: an outlined box with a gear drawn as a path.
// A right press goes to onRightClick (when set) and never clicks the button.
class IconButton : public juce::Button
{
public:
    IconButton();

    std::function<void()> onRightClick;
    juce::Colour iconColour { juce::Colours::transparentBlack };
    bool rightClickPending = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The gear outline: eight teeth round a centre hole (even-odd filled).
    static juce::Path makeGearPath (juce::Point<float> centre, float radius);

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    juce::Colour gearColourFor (bool isOver, bool isDown) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
