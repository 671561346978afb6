/*
 * Adds a hover wash to a label and places the label's inline text editor as a borderless strip.
 * The mouse handlers set hovered and repaint before passing the event on, and paint reads the
 * flag.
 */
#include "ui/HoverEditLabel.h"

HoverEditLabel::HoverEditLabel()
{
    setMouseCursor (juce::MouseCursor::IBeamCursor);
}

void HoverEditLabel::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    juce::Label::mouseEnter (e);
}

void HoverEditLabel::mouseExit (const juce::MouseEvent& e)
{
    hovered = false;
    repaint();
    juce::Label::mouseExit (e);
}

void HoverEditLabel::paint (juce::Graphics& g)
{
    // No wash while the text editor is open, so the wash shows only over the plain label.
    if (hovered && getCurrentTextEditor() == nullptr)
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    }
    getLookAndFeel().drawLabel (g, *this);
}

void styleInlineEditor (juce::Label& label, juce::TextEditor& editor)
{
    const auto border = label.getBorderSize();
    const auto font = label.getFont();

    editor.setJustification (juce::Justification::bottomRight);
    editor.setIndents (0, 0);
    editor.setBorder ({ border.getTop(), border.getLeft(), border.getBottom(), juce::jmax (border.getRight() - 2, 0) });
    editor.setFont (font);

    // The strip is the top and bottom borders plus one line of text rounded up, never taller than
    // the label, and sits at the label's bottom edge.
    const int stripHeight = juce::jmin (label.getHeight(), border.getTopAndBottom() + (int) std::ceil (font.getHeight()));
    editor.setBounds (0, label.getHeight() - stripHeight, label.getWidth(), stripHeight);

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
}
