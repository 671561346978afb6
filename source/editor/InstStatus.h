#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// The texts of the INST status view: a headline in three parts (the highlight is painted in
// the accent colour) and a body line.
struct InstStatusText
{
    juce::String lead, highlight, tail, body;
};

// Where the INST status block's pieces go inside the area it is centred in.
struct InstStatusLayout
{
    int centreX = 0;
    juce::Rectangle<float> iconArea;
    juce::TextLayout titleLayout;
    juce::TextLayout hintLayout;
    juce::Rectangle<int> titleArea;
    juce::Rectangle<int> hintArea;
    juce::Rectangle<int> buttonArea;
};

// The status texts for one language, role conflict and number of linked VOCAL instances.
InstStatusText getInstStatusText (bool japanese, bool roleConflict, int vocalCount);

// One centred paragraph of coloured pieces in one font, for a layout `width` wide. The text
// layout wraps only at spaces: Japanese text gets the project's line breaks first, placed over
// the whole paragraph, so a line may end inside any piece.
struct StatusTextPiece
{
    juce::String text;
    juce::Colour colour;
};
juce::AttributedString makeStatusParagraph (std::initializer_list<StatusTextPiece> pieces, const juce::Font& font, float width);
