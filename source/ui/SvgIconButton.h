#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A button that draws a single-colour SVG picture, recoloured per state. A right
// press goes to onRightClick (when set) and never clicks the button.
class SvgIconButton : public juce::Button
{
public:
    struct IconColours
    {
        juce::Colour normal { 0xff828d85 };
        juce::Colour toggled { 0xffe0922f };
    };

    SvgIconButton();

    void setSvg (const void* data, size_t size);

    std::function<void()> onRightClick;
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<juce::Drawable> toggledIcon;
    IconColours iconColours;
    bool rightClickPending = false;
    bool boxed = false;
    bool hoverHighlight = true;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    juce::Colour iconColourFor (bool isOver, bool isDown) const;
    void paintBox (juce::Graphics&, bool highlighted) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgIconButton)
};
