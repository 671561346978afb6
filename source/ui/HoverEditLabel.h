#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A typed value field: a label that shows a light wash under the pointer to say
// that it can be edited, with an I-beam cursor.
class HoverEditLabel : public juce::Label
{
public:
    HoverEditLabel();

    bool hovered = false;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
};

// Makes the text editor that a value label opens sit as a strip along the label's
// bottom, in the label's font, with no box of its own.
void styleInlineEditor (juce::Label& label, juce::TextEditor& editor);
