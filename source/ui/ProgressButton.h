#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The learn button: golden at rest, orange with a pulsing dot while a learn runs,
// with a light bar for the learn's progress.
class ProgressButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;

    float progress = 0.0f;
    bool running = false;
    float pulse = 0.0f;

    // Stores the pulse (clamped to 0..1) and repaints, only while running and only
    // when it moved by more than 0.001.
    void setPulse (float value);

    // Diameter and alpha of the pulsing dot for a button of height h.
    static float dotDiameter (float pulse, float h);
    static juce::uint8 dotAlpha (float pulse);

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    void paintRunning (juce::Graphics&);
    void paintIdle (juce::Graphics&, bool isOver, bool isDown);
    juce::Font labelFont() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressButton)
};
