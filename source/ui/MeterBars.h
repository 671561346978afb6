#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's loudness bars. They hold no model state: the editor writes the fields from its
// timer, repaints when something changed, and reacts to the callbacks.
class MeterBarBase : public juce::Component
{
public:
    std::function<void (bool shiftDown)> onMeterClick;
    std::function<void (bool entered)> onHoverChanged;

    float markerLevel = -200.0f;   // at or below -119: not drawn
    float targetLevel = -200.0f;   // drawn only by bars that tag the target
    float peakLeft = -120.0f;
    float peakRight = -120.0f;
    float barWidth = 0.0f;         // vertical bar width; at or below 0 means 30
    float rangeMin = -36.0f;
    float rangeMax = 0.0f;
    int hitMargin = 0;             // clicks this close to the left or right edge miss
    juce::String caption;
    juce::String markerTag;
    int learnState = 0;            // 0 normal, 1 learning, 2 skipped
    int style = 0;                 // 1 vertical, anything else compact
    bool showScale = false;

    void setCaption (const juce::String& newCaption);
    void setMarkerTag (const juce::String& newTag);

    bool hitTest (int x, int y) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

protected:
    // The compact style's panel behind the bar.
    void paintCompactBackground (juce::Graphics&);
};

// The editor's own meter and the peer VOCAL bars: fill after gain, ghost band to the level
// before gain.
class VocalMeterBar : public MeterBarBase
{
public:
    float level = -120.0f;           // before the applied gain
    float levelAfterGain = -120.0f;  // the fill and the value
    juce::Colour markerColour { 0xffffffff };
    juce::Colour customColour;
    bool useCustomColour = false;

    void paint (juce::Graphics&) override;
};

// The INST partner's meter, tagging the target line.
class InstMeterBar : public MeterBarBase
{
public:
    float level = -120.0f;
    juce::Colour fillColour { 0xff8f9994 };

    void paint (juce::Graphics&) override;
};
