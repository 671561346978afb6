/*
 * Draws call-out boxes as a plain filled rectangle with a 1 px border, ignoring the arrow path
 * passed in. The border size of 0 leaves no margin around the content. Text editors inside get a 1
 * px frame whose colour follows focus.
 */
#include "ui/SquareCallOutBoxLF.h"

#include "ui/Palette.h"

void SquareCallOutBoxLF::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path&, juce::Image&)
{
    g.setColour (juce::Colour (palette::raised));
    g.fillRect (box.getLocalBounds());
    g.setColour (juce::Colour (palette::line));
    g.drawRect (box.getLocalBounds(), 1);
}

int SquareCallOutBoxLF::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}

void SquareCallOutBoxLF::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // isEnabled() is false also when a parent is disabled.
    if (! editor.isEnabled())
        return;

    // A read-only editor keeps the normal outline even when focused, and focus on a child of the
    // editor also counts.
    const bool focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}
