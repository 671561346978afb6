/*
 * Builds the call-out panel for editing a display range's lower and upper limits: two restricted
 * text fields filled with the current values, plus reset, cancel and ok buttons drawn by a nested
 * flat look-and-feel. Reset refills the fields with the defaults, and cancel only closes. Ok
 * parses both fields, falls back to the initial value for any field that fails, reports through
 * onApply and then closes the enclosing CallOutBox. resized lays out rows on a three-column grid,
 * and paint reuses that grid.
 */
#include "ui/RangeEditPopup.h"

#include "ui/Fonts.h"
#include "ui/NumberText.h"
#include "ui/Palette.h"

#include <cmath>

namespace
{
    constexpr int fieldMaxLength = 6;
    // Typing allows only digits, the point and the minus sign; parsing also accepts a plus sign.
    const juce::String fieldCharacters { "0123456789.-" };
    const juce::String parsedCharacters { "0123456789.-+" };
}

std::optional<float> parseRangeNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    // Lone signs and points are rejected up front, since getDoubleValue would read them as 0.
    if (trimmed.isEmpty() || trimmed == "-" || trimmed == "." || trimmed == "-." || trimmed == "+")
        return std::nullopt;
    if (! trimmed.containsOnly (parsedCharacters))
        return std::nullopt;

    // getDoubleValue reads the leading number and ignores the rest, so "1.2.3" gives 1.2.
    const double value = trimmed.getDoubleValue();
    // A long digit string above float range is finite as a double but becomes infinite when cast
    // to float, so both checks are needed.
    if (! std::isfinite (value) || ! std::isfinite ((float) value))
        return std::nullopt;
    return (float) value;
}

//==============================================================================
void RangeEditPopup::PopupBtnLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool isMouseOver, bool isButtonDown)
{
    const auto box = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax ((float) button.getWidth() - 1.0f, 0.0f),
                                             juce::jmax ((float) button.getHeight() - 1.0f, 0.0f));
    g.setColour (juce::Colour (isButtonDown ? palette::buttonDown : isMouseOver ? palette::buttonHover : palette::button));
    g.fillRect (box);
    g.setColour (juce::Colour (palette::line));
    g.drawRect (box, 1.0f);
}

juce::Font RangeEditPopup::PopupBtnLF::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    // The font size is 70% of the button height, capped at 12; a 28 px button gets 12, and a 14 px
    // one gets 9.8.
    return makeFontForText (button.getButtonText(), juce::jmin (0.7f * (float) buttonHeight, 12.0f));
}

void RangeEditPopup::PopupBtnLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (juce::TextButton::textColourOffId));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), 2, 2, juce::jmax (button.getWidth() - 4, 0), juce::jmax (button.getHeight() - 4, 0),
                      juce::Justification::centred, 1);
}

//==============================================================================
RangeEditPopup::RangeEditPopup (float min, float max, float defaultMinIn, float defaultMaxIn, RangeEditPopupTexts&& texts)
    : title (std::move (texts.title)), minCaption (std::move (texts.minCaption)), maxCaption (std::move (texts.maxCaption)),
      resetText (std::move (texts.reset)), cancelText (std::move (texts.cancel)), okText (std::move (texts.ok)),
      initialMin (min), initialMax (max), defaultMin (defaultMinIn), defaultMax (defaultMaxIn)
{
    setUpField (minField, min);
    setUpField (maxField, max);

    // Each button gets its text and the shared look-and-feel; buttonLook is declared before the
    // buttons, so it is destroyed after them.
    const std::pair<juce::TextButton*, const juce::String*> buttons[] = { { &resetButton, &resetText }, { &cancelButton, &cancelText }, { &okButton, &okText } };
    for (auto [button, text] : buttons)
    {
        button->setButtonText (*text);
        button->setLookAndFeel (&buttonLook);
        addAndMakeVisible (*button);
    }
    resetButton.onClick = [this] { resetFields(); };
    cancelButton.onClick = [this] { cancel(); };
    okButton.onClick = [this] { apply(); };

    // The height is the title height plus 134: a 12 px top margin, two 26 px rows after gaps of 12
    // and 6, a 28 px button row after a 12 px gap, and 12 px at the bottom.
    setSize (popupWidth, getTitleHeight() + 134);
}

RangeEditPopup::~RangeEditPopup()
{
    // Clears the look-and-feel before buttonLook is destroyed, so no button keeps a pointer to it.
    for (auto* button : { &resetButton, &cancelButton, &okButton })
        button->setLookAndFeel (nullptr);
}

void RangeEditPopup::setUpField (juce::TextEditor& field, float value)
{
    field.setJustification (juce::Justification::centred);
    field.setInputRestrictions (fieldMaxLength, fieldCharacters);
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::plot));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (palette::text));
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (palette::line));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (palette::accent));
    field.setFont (makeSansFont (12.0f));
    field.setText (formatShortNumber (value), juce::dontSendNotification);
    addAndMakeVisible (field);
}

int RangeEditPopup::getTitleHeight() const
{
    return (int) std::ceil (makeFontForText (title, 12.0f).getHeight());
}

void RangeEditPopup::resetFields()
{
    minField.setText (formatShortNumber (defaultMin), juce::dontSendNotification);
    maxField.setText (formatShortNumber (defaultMax), juce::dontSendNotification);
}

void RangeEditPopup::cancel()
{
    dismissEnclosingCallOut();
}

void RangeEditPopup::apply()
{
    // A field that fails to parse keeps the value the popup opened with, so clearing one field
    // leaves only that limit unchanged.
    const float min = parseRangeNumber (minField.getText()).value_or (initialMin);
    const float max = parseRangeNumber (maxField.getText()).value_or (initialMax);
    if (onApply)
        onApply (min, max);
    dismissEnclosingCallOut();
}

void RangeEditPopup::dismissEnclosingCallOut()
{
    // Without an enclosing CallOutBox nothing is dismissed, and the popup stays visible.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

void RangeEditPopup::resized()
{
    const int w = getWidth();
    // The three columns share the width minus two 12 px margins and two 6 px gaps, and the last
    // column takes the rounding remainder; for w = 232 the columns are 65, 65 and 66 wide at x 12,
    // 83 and 154.
    const int columnWidth = (w - 24 - 12) / 3;
    const int columnX[] = { 12, 12 + columnWidth + 6, 12 + 2 * columnWidth + 12 };
    const int columnW[] = { columnWidth, columnWidth, (w - 24) - 2 * columnWidth - 12 };

    int y = 12;
    const auto takeRow = [&] (int gapBefore, int height)
    {
        y += gapBefore;
        // Each row is clipped to the height left, so a short component gives later rows zero
        // height instead of overflowing.
        const int rowHeight = juce::jlimit (0, juce::jmax (getHeight() - y, 0), height);
        const int top = y;
        y += rowHeight;
        return std::pair<int, int> { top, rowHeight };
    };
    const auto cell = [&] (std::pair<int, int> row, int column)
    {
        return juce::Rectangle<int> (columnX[column], row.first, columnW[column], row.second);
    };

    const auto titleRow = takeRow (0, getTitleHeight());
    titleArea = { 12, titleRow.first, juce::jmax (w - 24, 0), titleRow.second };

    const auto minRow = takeRow (12, 26);
    minCaptionArea = cell (minRow, 0);
    minField.setBounds (cell (minRow, 1));
    minUnitArea = cell (minRow, 2);

    const auto maxRow = takeRow (6, 26);
    maxCaptionArea = cell (maxRow, 0);
    maxField.setBounds (cell (maxRow, 1));
    maxUnitArea = cell (maxRow, 2);

    const auto buttonRow = takeRow (12, 28);
    resetButton.setBounds (cell (buttonRow, 0));
    cancelButton.setBounds (cell (buttonRow, 1));
    okButton.setBounds (cell (buttonRow, 2));
}

void RangeEditPopup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::raised));
    g.setColour (juce::Colour (palette::line));
    g.drawRect (getLocalBounds(), 1);

    g.setColour (juce::Colour (palette::text));
    g.setFont (makeFontForText (title, 12.0f));
    // The title and captions use makeFontForText, so their face follows the text's script; the
    // unit labels always use the sans face.
    g.drawText (title, titleArea, juce::Justification::centred, true);

    g.setColour (juce::Colour (palette::secondary));
    g.setFont (makeFontForText (minCaption, 12.0f));
    g.drawText (minCaption, minCaptionArea, juce::Justification::centred, true);
    g.setFont (makeFontForText (maxCaption, 12.0f));
    g.drawText (maxCaption, maxCaptionArea, juce::Justification::centred, true);

    g.setColour (juce::Colour (palette::muted));
    g.setFont (makeSansFont (12.0f));
    for (const auto& area : { minUnitArea, maxUnitArea })
        g.drawText ("LUFS", area, juce::Justification::centred, false);
}
