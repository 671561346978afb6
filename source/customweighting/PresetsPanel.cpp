// The weighting overlay's preset section: factory and user chips, the name field, Save and Delete.
#include "customweighting/CustomWeightedRmsEditor.h"

#include "customweighting/FieldEditorColours.h"
#include "persistence/AppSettings.h"
#include "ui/Fonts.h"

namespace
{
    // Measures the text in the face makeFontForText picks for it and rounds to whole pixels, so
    // chip widths match the font that will actually draw each name.
    int roundedWidth (const juce::String& text, float height)
    {
        return juce::roundToInt (makeFontForText (text, height).getStringWidthFloat (text));
    }

    // The rectangle is inset half a pixel so the 1-pixel stroke falls on pixel centres; width and
    // height are clamped at zero for areas under a pixel.
    void drawDashedRoundedOutline (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour colour)
    {
        juce::Path outline;
        outline.addRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (0.0f, area.getWidth() - 1),
                                     juce::jmax (0.0f, area.getHeight() - 1), corner);
        juce::Path dashed;
        const float dashes[] { 4.0f, 3.0f };
        // createDashedStroke yields the outline of the dashed stroke (4 px on, 3 px off), which is
        // why the result is filled rather than stroked.
        juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
        g.setColour (colour);
        g.fillPath (dashed);
    }
}

//==============================================================================
CustomWeightedRmsEditor::NameEditor::NameEditor()
{
    // Single line only: Return never inserts a newline into a preset name.
    setMultiLine (false);
    setReturnKeyStartsNewLine (false);
    applyFontToAllText (makeSansFont (12.0f));
    setJustification (juce::Justification::centredLeft);
    // The 8-pixel side borders match the 8-pixel trims used for the placeholder in
    // paintOverChildren, so placeholder and typed text start at the same x.
    setBorder ({ 0, 8, 0, 8 });
    applyFieldEditorColours (*this);
}

// Japanese names are set in the face that has their characters: switched before typed or
// pasted text arrives, and again after each change (a name may lose its Japanese).
void CustomWeightedRmsEditor::NameEditor::insertTextAtCaret (const juce::String& textToInsert)
{
    // The face is chosen for the text as it will read after this insertion, and before the base
    // class inserts it, so the new characters are laid out in that face from the start.
    useFontFor (getText() + textToInsert);
    juce::TextEditor::insertTextAtCaret (textToInsert);
}

// For text changes that bypass insertTextAtCaret, such as the clear in storePreset, so the face
// can switch back.
void CustomWeightedRmsEditor::NameEditor::fontFollowsText() { useFontFor (getText()); }

void CustomWeightedRmsEditor::NameEditor::useFontFor (const juce::String& text)
{
    const auto wanted = makeFontForText (text, 12.0f);
    // Only re-applies when the typeface differs, since applyFontToAllText restyles every character
    // of the field.
    if (wanted.getTypefaceName() != getFont().getTypefaceName())
        applyFontToAllText (wanted);
}

void CustomWeightedRmsEditor::NameEditor::paint (juce::Graphics& g)
{
    // The editor's own colours are transparent, so the field's rounded background is filled here
    // before the base class draws the text over it.
    g.setColour (juce::Colour (0xff181a1d));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
    juce::TextEditor::paint (g);
}

void CustomWeightedRmsEditor::NameEditor::paintOverChildren (juce::Graphics& g)
{
    // The placeholder shows only while the field is empty and neither it nor a child has focus.
    if (getText().isEmpty() && ! hasKeyboardFocus (true) && placeholder.isNotEmpty())
    {
        g.setColour (juce::Colour (0xff5e6a63));
        g.setFont (makeFontForText (placeholder, 12.0f));
        g.drawText (placeholder, getLocalBounds().withTrimmedLeft (8).withTrimmedRight (8), juce::Justification::centredLeft, true);
    }
    // Drawn over the children so the dashed frame stays above the editor's inner text view.
    drawDashedRoundedOutline (g, getLocalBounds().toFloat(), 5.0f, juce::Colour (0xff2e383a));
}

//==============================================================================
bool CustomWeightedRmsEditor::isValidPresetName (const juce::String& trimmedName)
{
    // Validity is decided entirely by acceptPresetName: a name is valid exactly when that returns
    // a value.
    return acceptPresetName (trimmedName).has_value();
}

void CustomWeightedRmsEditor::setupPresetControls()
{
    addAndMakeVisible (nameEditor);
    addAndMakeVisible (saveButton);
    addAndMakeVisible (deleteButton);

    // Chip 0 loads the standard K preset and chip 1 the flat one; clicks never toggle them, so the
    // lit state is set only by setPresetHighlight and always reflects the settings.
    for (int k = 0; k < 2; ++k)
    {
        auto& chip = factoryChips[(size_t) k];
        addAndMakeVisible (chip);
        chip.setLookAndFeel (&chipLookAndFeel);
        chip.setClickingTogglesState (false);
        chip.onClick = [this, k] { loadFactoryPreset (k); };
    }

    addAndMakeVisible (userPresetViewport);
    // false: the viewport does not own userPresetContent, which is a member of this editor.
    userPresetViewport.setViewedComponent (&userPresetContent, false);
    // Only a horizontal bar is shown, and horizontal scrolling stays allowed even when that bar is
    // hidden, since user chips sit in one row.
    userPresetViewport.setScrollBarsShown (false, true, false, true);
    userPresetViewport.setScrollBarThickness (5);
    userPresetViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff343d36));

    saveButton.setLookAndFeel (&saveButtonLookAndFeel);
    deleteButton.setLookAndFeel (&outlineButtonLookAndFeel);
    cancelButton.setLookAndFeel (&outlineButtonLookAndFeel);
    applyButton.setLookAndFeel (&applyButtonLookAndFeel);
}

void CustomWeightedRmsEditor::reloadUserPresets()
{
    userPresets = AppSettings::getInstance()->loadCustomRmsPresets();
    rebuildUserPresetButtons();
}

void CustomWeightedRmsEditor::rebuildUserPresetButtons()
{
    // Old chips let go of the shared chipLookAndFeel before clear() destroys them.
    for (auto& chip : userPresetChips)
        chip->setLookAndFeel (nullptr);
    userPresetChips.clear();

    // x is the next chip's left edge; each chip is its text width plus 32 px, followed by an 8 px
    // gap. Widths 40 and 60 give chips 72 and 92 wide at x 0 and 80, x ends at 180 and the content
    // is 172 wide once the trailing gap is dropped; with no presets it is 0 wide.
    int x = 0;
    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        auto chip = std::make_unique<juce::TextButton> (userPresets[i].name);
        chip->setLookAndFeel (&chipLookAndFeel);
        chip->setClickingTogglesState (false);
        // The index is captured by value; the chips are rebuilt on every reload, so it stays in
        // step with userPresets.
        chip->onClick = [this, i] { loadUserPreset ((int) i); };
        const int width = roundedWidth (userPresets[i].name, 12.0f) + 32;
        // The 26 px height is provisional: layoutUserPresetRow resizes chips to the viewport's
        // visible height.
        chip->setBounds (x, 0, width, 26);
        x += width + 8;
        userPresetContent.addAndMakeVisible (*chip);
        userPresetChips.push_back (std::move (chip));
    }
    userPresetContent.setSize (juce::jmax (0, x - 8), 26);
}

// Highlight codes: 0 is none, 1 and 2 are the factory chips (index + 1), 100 + i is user preset i.
// Code 102 lights the third user chip and enables Delete, which works only on user presets.
void CustomWeightedRmsEditor::setPresetHighlight (int code)
{
    presetHighlight = code;
    for (int k = 0; k < 2; ++k)
        factoryChips[(size_t) k].setToggleState (code == k + 1, juce::dontSendNotification);
    for (size_t i = 0; i < userPresetChips.size(); ++i)
        userPresetChips[i]->setToggleState (code == 100 + (int) i, juce::dontSendNotification);
    deleteButton.setEnabled (code >= 100);
}

void CustomWeightedRmsEditor::highlightMatchingPreset()
{
    // Sanitized copies are compared, so settings that sanitize to the same values count as a
    // match; workingSettings itself is left as it is.
    auto s = workingSettings;
    sanitizeCustomWeighting (s);

    // Factory presets are tested first, so a user preset equal to one of them highlights the
    // factory chip; among equal user presets the first wins.
    if (s == makeStandardKCustomWeighting())
        return setPresetHighlight (1);
    if (s == makeFlatCustomWeighting())
        return setPresetHighlight (2);

    for (size_t i = 0; i < userPresets.size(); ++i)
    {
        auto stored = userPresets[i].settings;
        sanitizeCustomWeighting (stored);
        if (stored == s)
            return setPresetHighlight (100 + (int) i);
    }
    setPresetHighlight (0);
}

void CustomWeightedRmsEditor::updateSaveButtonState()
{
    // Save is enabled exactly when the trimmed name passes the same test saveClicked applies.
    saveButton.setEnabled (isValidPresetName (nameEditor.getText().trim()));
}

void CustomWeightedRmsEditor::loadFactoryPreset (int k)
{
    // Index 0 is standard K and any other index is flat, matching highlight codes 1 and 2 in
    // highlightMatchingPreset.
    workingSettings = k != 0 ? makeFlatCustomWeighting() : makeStandardKCustomWeighting();
    editDone();
    // The clicked chip is lit directly rather than found by matching settings.
    setPresetHighlight (k + 1);
}

void CustomWeightedRmsEditor::loadUserPreset (int i)
{
    // The index was captured when the chips were built, so it is checked against the current list.
    if (i < 0 || i >= (int) userPresets.size())
        return;
    workingSettings = userPresets[(size_t) i].settings;
    editDone();
    setPresetHighlight (100 + i);
}

int CustomWeightedRmsEditor::findUserPreset (const juce::String& name) const
{
    // Names match case-insensitively, so "Bass" and "bass" are the same preset; the first match is
    // returned, or -1 when none.
    for (size_t i = 0; i < userPresets.size(); ++i)
        if (userPresets[i].name.equalsIgnoreCase (name))
            return (int) i;
    return -1;
}

void CustomWeightedRmsEditor::saveClicked()
{
    // Trimmed as in updateSaveButtonState, and checked again here before anything is stored.
    const auto name = nameEditor.getText().trim();
    if (! isValidPresetName (name))
        return;

    // The store is shared with other windows and processes: decide on what it holds now,
    // so a preset saved meanwhile elsewhere is never overwritten unasked.
    reloadKeepingHighlight();

    // A new name is stored at once; an existing one needs confirmation, with the name captured by
    // value so storePreset can run later from the dialog.
    if (findUserPreset (name) < 0)
    {
        storePreset (name);
        return;
    }

    showConfirm (pick ("Overwrite preset?", "プリセットを上書きしますか？"),
                 pick ("A preset with this name already exists.", "同じ名前のプリセットが存在します。"),
                 pick ("Overwrite", "上書き"), [this, name] { storePreset (name); });
}

void CustomWeightedRmsEditor::reloadKeepingHighlight()
{
    // The highlighted user preset is copied before the reload because indices may shift.
    // Afterwards it is lit again only if a preset with the same name and settings is found;
    // factory codes are kept, and anything else clears to 0. Highlight 101 becomes 100 if preset 0
    // was removed elsewhere.
    const int i = presetHighlight - 100;
    const auto highlighted = i >= 0 && i < (int) userPresets.size() ? std::optional<CustomRmsPreset> (userPresets[(size_t) i])
                                                                     : std::nullopt;
    reloadUserPresets();

    int code = presetHighlight < 100 ? presetHighlight : 0;
    for (size_t k = 0; highlighted && k < userPresets.size(); ++k)
        if (userPresets[k].name == highlighted->name && userPresets[k].settings == highlighted->settings)
        {
            code = 100 + (int) k;
            break;
        }
    setPresetHighlight (code);
    // The user chip row and its saved count change, so layout and painting are redone.
    resized();
    repaint();
}

void CustomWeightedRmsEditor::storePreset (const juce::String& name)
{
    // If the store fails nothing changes, and the typed name stays in the field.
    if (! AppSettings::getInstance()->saveCustomRmsPreset (name, workingSettings))
        return;

    nameEditor.clear(); // also empties its undo history
    nameEditor.fontFollowsText();
    updateSaveButtonState();
    reloadUserPresets();
    // The saved preset is found again by name after the reload, as its place in the list comes
    // from the store; if absent, nothing is lit.
    const int i = findUserPreset (name);
    setPresetHighlight (i < 0 ? 0 : 100 + i);
    resized();
    repaint();
}

void CustomWeightedRmsEditor::deleteClicked()
{
    const int i = presetHighlight - 100;
    if (i < 0 || i >= (int) userPresets.size())
        return;

    // The preset is copied into the confirmation callback, so the one shown in the dialog is what
    // gets deleted even if the list reloads meanwhile.
    const auto preset = userPresets[(size_t) i];
    showConfirm (pick ("Delete preset?", "プリセットを削除しますか？"), preset.name, pick ("Delete", "削除"),
                 [this, preset] { deleteUserPreset (preset); });
}

void CustomWeightedRmsEditor::deleteUserPreset (const CustomRmsPreset& preset)
{
    AppSettings::getInstance()->deleteCustomRmsPresetExactly (preset);
    presetHighlight = 0;
    reloadUserPresets();
    // The deleted preset's index no longer applies, so nothing is lit and Delete is disabled.
    setPresetHighlight (0);
    resized();
    repaint();
}

//==============================================================================
void CustomWeightedRmsEditor::layoutPresetSection (juce::Rectangle<int>& body)
{
    // The section takes up to 62 px and the following gap up to 10 px, each clamped to what is
    // left, so body never goes negative.
    const int sh = juce::jmin (body.getHeight(), 62);
    const auto section = body.removeFromTop (sh);
    body.removeFromTop (juce::jmin (body.getHeight(), 10));

    const int w = section.getWidth();
    const auto chipText = [this] (int k) { return factoryChips[(size_t) k].getButtonText(); };
    // 82 px covers two chip paddings of 26, the 12 px margins on each side and the 6 px gap
    // between chips. Texts 50 and 70 wide give e = 202; with w = 800 the box is min(202, 280, 400)
    // = 202. Below 180 the box is 180, then clamped to w.
    const int e = roundedWidth (chipText (0), 12.0f) + roundedWidth (chipText (1), 12.0f) + 82;
    const int fw = e < 180 ? 180 : juce::jmin (e, juce::jmin (280, juce::jmax (0, w / 2)));
    const juce::Rectangle<int> factoryBox (section.getX(), section.getY(), juce::jmin (w, fw), sh);

    // A 14 px gap separates the two boxes, clamped to the width left over.
    const int userX = factoryBox.getRight() + juce::jmin (w - factoryBox.getWidth(), 14);
    const juce::Rectangle<int> userBox (userX, section.getY(), section.getRight() - userX, sh);

    captions.push_back ({ factoryBox, pick ("FACTORY", "ファクトリー"), {} });
    captions.push_back ({ userBox, pick ("USER PRESETS", "ユーザープリセット"),
                          juce::String ((int) userPresets.size()) + pick (" saved", " 件") });

    // Inside a box: 8 px top margin, up to 19 px for the caption, then a row of up to 26 px; 16 is
    // the top and bottom margins. With sh = 62, c = 46, the row starts 27 px down and is 26 high.
    const int c = juce::jmax (0, sh - 16);
    const int rowY = factoryBox.getY() + 8 + juce::jmin (c, 19);
    const int rowH = juce::jmin (c - juce::jmin (c, 19), 26);
    // v is the width left inside the 12 px margins; each chip and gap is taken from it, so chips
    // shrink, down to zero, rather than run past the box.
    int v = juce::jmax (0, factoryBox.getWidth() - 24);
    int x = factoryBox.getX() + 12;
    for (int k = 0; k < 2; ++k)
    {
        const int width = juce::jmin (v, roundedWidth (chipText (k), 12.0f) + 26);
        factoryChips[(size_t) k].setBounds (x, rowY, width, rowH);
        v -= width;
        const int gap = juce::jmin (v, 6);
        x += width + gap;
        v -= gap;
    }

    layoutUserPresetRow (userBox);
}

void CustomWeightedRmsEditor::layoutUserPresetRow (juce::Rectangle<int> box)
{
    const int c = juce::jmax (0, box.getHeight() - 16);
    const int y = box.getY() + 8 + juce::jmin (c, 19);
    const int rh = juce::jmin (c - juce::jmin (c, 19), 26);
    int f = juce::jmax (0, box.getWidth() - 24);
    int x = box.getX() + 12;

    // The viewport gets what remains after 256 px is kept for the name field and buttons, but no
    // more than the chips need. A 600 px box gives f = 576; with 172 px of chips the viewport is
    // 172 wide.
    const int vw = juce::jmin (juce::jmax (0, f - 256), userPresetContent.getWidth());
    userPresetViewport.setBounds (x, y, juce::jmin (f, vw), rh);

    // When the horizontal bar shows, the visible height is smaller than the viewport, and the
    // chips shrink to it so the bar does not cover them.
    const int visibleHeight = userPresetViewport.getMaximumVisibleHeight();
    if (visibleHeight > 0 && visibleHeight != userPresetContent.getHeight())
    {
        userPresetContent.setSize (userPresetContent.getWidth(), visibleHeight);
        for (auto& chip : userPresetChips)
            chip->setSize (chip->getWidth(), visibleHeight);
    }

    // The gap follows the viewport only when it has width, so with no user presets the name field
    // starts at the margin.
    x += vw;
    f -= vw;
    if (vw > 0)
    {
        const int gap = juce::jmin (f, 8);
        x += gap;
        f -= gap;
    }

    // The name field keeps 136 px for the gaps and buttons (8 + 58 + 6 + 64) and is capped at 300
    // px. Continuing the 600 px example, f = 396, the field is 260 and the buttons fill the last
    // 136 exactly; each later piece is clamped to what remains.
    const int l = juce::jmin (f, juce::jmin (juce::jmax (0, f - 136), 300));
    nameEditor.setBounds (x, y, l, rh);
    int rest = f - l;
    const int gap1 = juce::jmin (rest, 8);
    x += l + gap1;
    rest -= gap1;
    const int saveW = juce::jmin (rest, 58);
    saveButton.setBounds (x, y, saveW, rh);
    rest -= saveW;
    const int gap2 = juce::jmin (rest, 6);
    x += saveW + gap2;
    rest -= gap2;
    deleteButton.setBounds (x, y, juce::jmin (rest, 64), rh);
}

//==============================================================================
void CustomWeightedRmsEditor::ChipLF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                             bool isOver, bool isDown)
{
    // Inset half a pixel so the 1 px outline sits on pixel centres. A lit chip gets a translucent
    // fill and accent outline and returns early, so hover and press never change it.
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f));
    if (b.getToggleState())
    {
        g.setColour (juce::Colour (0xff7cf2c8).withAlpha ((juce::uint8) 0x1f));
        g.fillRoundedRectangle (shape, 5.0f);
        g.setColour (juce::Colour (0xff7cf2c8));
        g.drawRoundedRectangle (shape, 5.0f, 1.0f);
        return;
    }
    g.setColour (juce::Colour (isDown ? 0xff1c211d : isOver ? 0xff1f282a : 0xff1b2225));
    g.fillRoundedRectangle (shape, 5.0f);
    g.setColour (juce::Colour (0xff242b26));
    g.drawRoundedRectangle (shape, 5.0f, 1.0f);
}

void CustomWeightedRmsEditor::ChipLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const auto text = b.getButtonText();
    g.setColour (juce::Colour (b.getToggleState() ? 0xff7cf2c8 : 0xffeaefe9));
    g.setFont (makeFontForText (text, 12.0f));
    // Text is inset 8 px on each side and limited to one line, so drawFittedText shrinks or
    // truncates names that do not fit.
    g.drawFittedText (text, 8, 0, juce::jmax (0, b.getWidth() - 16), b.getHeight(), juce::Justification::centred, 1);
}
