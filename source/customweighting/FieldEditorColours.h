#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The overlay's typed fields draw their own frame: the editor inside is transparent, with the
// panel's text colour and a teal caret and selection.
inline void applyFieldEditorColours (juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffeaefe9));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff7cf2c8).withAlpha ((juce::uint8) 0x4c));
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffeaefe9));
    editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff7cf2c8));
}
