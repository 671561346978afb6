#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A component whose painting is supplied by its owner.
class CallbackComponent : public juce::Component
{
public:
    std::function<void (juce::Graphics&)> paintCallback;

    void paint (juce::Graphics& g) override
    {
        if (paintCallback)
            paintCallback (g);
    }
};

// Reports every press on it; sits behind an inline editor so that a click
// anywhere else ends the edit.
class ClickCatcher : public juce::Component
{
public:
    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onClick)
            onClick();
    }
};
