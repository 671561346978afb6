#pragma once

#include "ui/FlatLookAndFeel.h"

// The RMS time and display range call-outs: a plain square panel without an arrow, and the
// outline of the text fields inside it.
class SquareCallOutBoxLF : public FlatLookAndFeel
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
};
