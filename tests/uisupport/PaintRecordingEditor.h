#pragma once

#include "editor/KestruneEditor.h"

#include <vector>

namespace uitest
{
// An editor that records the area of every paint of its window's background.
struct PaintRecordingEditor : KestruneEditor
{
    using KestruneEditor::KestruneEditor;

    void paint (juce::Graphics& g) override
    {
        painted.push_back (g.getClipBounds());
        KestruneEditor::paint (g);
    }

    std::vector<juce::Rectangle<int>> painted;
};
}
