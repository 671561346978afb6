// The band strip, the six type buttons and the four knobs of the weighting overlay.
#include "customweighting/CustomWeightedRmsEditor.h"

#include "BinaryData.h"
#include "customweighting/FieldEditorColours.h"
#include "ui/Fonts.h"

namespace
{
    // The six type buttons share this radio group id, so toggling one type untoggles the others.
    constexpr int typeRadioGroup = 7411;
    // updateSelectedBandControls stores the selected band's colour on the type buttons and knob
    // sliders under this key. The look-and-feel draw methods, which only receive the component,
    // read it back through storedBandColour.
    const juce::Identifier bandColourProperty ("bandColour");

    // Scales the colour's alpha, rounds it, and caps it at 255. For example, alpha 255 with k of
    // 0.35 gives 89.25, which rounds to 89.
    juce::Colour withAlphaTimes (juce::Colour c, float k)
    {
        return c.withAlpha ((juce::uint8) juce::jmin (255.0f, std::round ((float) c.getAlpha() * k)));
    }

    bool enabledWithParent (const juce::Component& c)
    {
        // Looks only one level up. A component counts as disabled when it or its direct parent is
        // disabled, so a dimmed KnobCell fades its slider and field too.
        return c.isEnabled() && (c.getParentComponent() == nullptr || c.getParentComponent()->isEnabled());
    }

    juce::Colour storedBandColour (const juce::Component& c)
    {
        const auto* v = c.getProperties().getVarPointer (bandColourProperty);
        // Mirrors the int64 that updateSelectedBandControls stores from getARGB. A component with
        // no stored colour falls back to the accent colour.
        return v != nullptr ? juce::Colour ((juce::uint32) (juce::int64) *v) : juce::Colour (0xff7cf2c8);
    }

    // One entry per knob. A decimals value of -1 makes formatKnobValue round to a whole number,
    // and skewed puts a skew on the slider's range.
    struct KnobRange
    {
        CustomWeightedRmsEditor::BandField field;
        const char* unit;
        double minimum, maximum, interval;
        int decimals;
        bool skewed;
    };

    // setupKnobs and updateSelectedBandControls pair these entries with knobs() by position. The
    // order must therefore match the order knobs() returns the cells in.
    const KnobRange knobRanges[] {
        { CustomWeightedRmsEditor::BandField::frequency, "Hz", 20.0, 20000.0, 1.0, -1, true },
        { CustomWeightedRmsEditor::BandField::gain, "dB", -24.0, 24.0, 0.1, 1, false },
        { CustomWeightedRmsEditor::BandField::q, "", 0.1, 10.0, 0.01, 2, false },
        { CustomWeightedRmsEditor::BandField::slope, "dB/oct", 0.0, 96.0, 0.1, 1, false },
    };

    // A disabled band dims every knob. Otherwise frequency is always usable, gain is usable except
    // for high-pass and low-pass, Q is usable except for tilt, and slope only for the two pass
    // types. For example, a tilt band keeps frequency and gain and dims Q and slope.
    bool knobUsable (CustomWeightedRmsEditor::BandField field, const CustomWeightedRmsBand& band)
    {
        if (! band.enabled)
            return false;
        const bool pass = band.type == CustomWeightedRmsBand::highPass || band.type == CustomWeightedRmsBand::lowPass;
        switch (field)
        {
            case CustomWeightedRmsEditor::BandField::frequency: return true;
            case CustomWeightedRmsEditor::BandField::gain: return ! pass;
            case CustomWeightedRmsEditor::BandField::q: return band.type != CustomWeightedRmsBand::tilt;
            case CustomWeightedRmsEditor::BandField::slope: return pass;
        }
        // Reached only for a field value outside the four listed cases.
        return false;
    }

}

//==============================================================================
juce::Colour CustomWeightedRmsEditor::darkenBandColour (juce::Colour c)
{
    // Keeps the hue and alpha, cuts saturation to 70 % and brightness to 40 %. For example, a
    // colour at brightness 1.0 drops to 0.4.
    return juce::Colour::fromHSV (c.getHue(), juce::jmin (1.0f, c.getSaturation() * 0.7f),
                                  juce::jmin (1.0f, c.getBrightness() * 0.4f), c.getAlpha());
}

// Shared by BandRow::updateFromBand and BandRow::paint, so the enable icon and the row body get
// their colours from one place. A disabled band scales the chip and number alpha by 0.35.
CustomWeightedRmsEditor::BandRowColours CustomWeightedRmsEditor::computeBandRowColours (int index, bool on, bool selected)
{
    const auto band = bandColour (index);
    const float off = on ? 1.0f : 0.35f;
    BandRowColours c;
    if (selected)
    {
        // A selected row is filled with its band colour, or with the darkened colour when the band
        // is off, and uses dark ink on top.
        c.fill = on ? band : darkenBandColour (band);
        c.outline = c.fill;
        c.chip = withAlphaTimes (juce::Colour (0xff0d1a13), off);
        c.number = withAlphaTimes (band, off);
        c.typeName = withAlphaTimes (juce::Colour (0xff0d1a13), on ? 1.0f : 0.6f);
        c.iconNormal = juce::Colour (0xff0d1a13).withAlpha ((juce::uint8) 0x66);
        c.iconToggled = juce::Colour (0xff0d1a13);
    }
    else
    {
        // An unselected row uses a neutral fill and shows the band colour only in its chip and
        // toggled icon.
        c.fill = juce::Colour (on ? 0xff1b2225 : 0xff151a1e);
        c.outline = juce::Colour (0xff242b26);
        c.chip = withAlphaTimes (band, off);
        c.number = withAlphaTimes (juce::Colour (0xff090c10), off);
        c.typeName = juce::Colour (on ? 0xffeaefe9 : 0xff5e6a63);
        c.iconNormal = juce::Colour (0xff4a5350);
        c.iconToggled = band;
    }
    return c;
}

// A negative decimals value rounds to an integer, so 1234.6 Hz shows as "1235". Otherwise the
// value keeps that many decimals, so 2.36 with one decimal shows as "2.4".
juce::String CustomWeightedRmsEditor::formatKnobValue (int decimals, double value)
{
    if (decimals < 0)
        return juce::String (juce::roundToInt (value));
    return juce::String (value, decimals);
}

//==============================================================================
CustomWeightedRmsEditor::BandRow::BandRow (CustomWeightedRmsEditor& ownerToUse, int bandIndex)
    : owner (ownerToUse), index (bandIndex)
{
    enableButton.setSvg (BinaryData::icon_bypass_svg, (size_t) BinaryData::icon_bypass_svgSize);
    enableButton.boxed = false;
    enableButton.hoverHighlight = true;
    // Clicking flips the toggle state before onClick runs, so enableButtonClicked reads the new
    // state.
    enableButton.setClickingTogglesState (true);
    enableButton.onClick = [this] { enableButtonClicked(); };
    addAndMakeVisible (enableButton);
}

void CustomWeightedRmsEditor::BandRow::resized()
{
    // The fixed 12 by 13 icon sits at x 9, centred vertically. For example, a row 30 high places
    // it at y 8.
    enableButton.setBounds (9, (getHeight() - 13) / 2, 12, 13);
}

void CustomWeightedRmsEditor::BandRow::updateFromBand()
{
    const auto& band = owner.workingSettings.bands[(size_t) index];
    const auto colours = computeBandRowColours (index, band.enabled, index == owner.selectedBand);
    enableButton.iconColours = { colours.iconNormal, colours.iconToggled };
    // dontSendNotification keeps this sync from firing onClick, which would otherwise write the
    // band back and call editDone again.
    enableButton.setToggleState (band.enabled, juce::dontSendNotification);
    enableButton.repaint();
    repaint();
}

void CustomWeightedRmsEditor::BandRow::enableButtonClicked()
{
    // The new toggle state goes into the working band before editDone, so editDone sees the
    // change.
    owner.workingSettings.bands[(size_t) index].enabled = enableButton.getToggleState();
    owner.editDone();
}

void CustomWeightedRmsEditor::BandRow::mouseDown (const juce::MouseEvent&)
{
    // A press anywhere on the row, outside the enable button, selects its band.
    owner.selectBand (index);
}

void CustomWeightedRmsEditor::BandRow::paint (juce::Graphics& g)
{
    const auto& band = owner.workingSettings.bands[(size_t) index];
    const auto colours = computeBandRowColours (index, band.enabled, index == owner.selectedBand);
    const float w = (float) getWidth(), h = (float) getHeight();
    // The half-pixel inset puts the 1 px outline on pixel centres. jmax keeps the size from going
    // negative on a row narrower than 1 px.
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, w - 1), juce::jmax (0.0f, h - 1));

    g.setColour (colours.fill);
    g.fillRoundedRectangle (shape, 5.0f);
    g.setColour (colours.outline);
    g.drawRoundedRectangle (shape, 5.0f, 1.0f);

    // A 15 px chip at x 28, centred vertically. It shows the band number counted from 1.
    const juce::Rectangle<float> chip (28.0f, h / 2 - 7.5f, 15.0f, 15.0f);
    g.setColour (colours.chip);
    g.fillEllipse (chip);
    g.setColour (colours.number);
    g.setFont (makeSansFont (9.5f, juce::Font::bold));
    g.drawText (juce::String (index + 1), chip.getSmallestIntegerContainer(), juce::Justification::centred, false);

    // The type name starts at x 50 and leaves 7 px on the right. For example, a row 120 wide gets
    // 63 px. Below 8 px the name is skipped.
    const int tw = juce::jmax (0, getWidth() - 57);
    if (tw >= 8)
    {
        const auto name = owner.bandTypeName (band.type);
        g.setColour (colours.typeName);
        g.setFont (makeFontForText (name, 12.0f));
        g.drawFittedText (name, 50, 0, tw, getHeight(), juce::Justification::centredLeft, 1);
    }
}

void CustomWeightedRmsEditor::createBandRows()
{
    // Always six rows. updateFromBand and layoutBandRows dereference all six pointers, so this
    // must run before either of them.
    for (int i = 0; i < 6; ++i)
    {
        bandRows[(size_t) i] = std::make_unique<BandRow> (*this, i);
        addAndMakeVisible (*bandRows[(size_t) i]);
    }
}

//==============================================================================
CustomWeightedRmsEditor::ValueField::ValueField()
{
    // The field edits on a single or double click. Because the third argument is false, losing
    // focus keeps the typed text instead of discarding it.
    setEditable (true, true, false);
    setJustificationType (juce::Justification::centred);
    setFont (makeSansFont (14.0f));
    setColour (juce::Label::textColourId, juce::Colour (0xffeaefe9));
    // Every built-in background and outline is transparent, because paint draws its own frame and
    // text.
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xffeaefe9));
}

// Hover is tracked before passing the event on to Label, so paint can draw the hover outline.
void CustomWeightedRmsEditor::ValueField::mouseEnter (const juce::MouseEvent& e) { hovered = true; repaint(); juce::Label::mouseEnter (e); }
void CustomWeightedRmsEditor::ValueField::mouseExit (const juce::MouseEvent& e) { hovered = false; repaint(); juce::Label::mouseExit (e); }

void CustomWeightedRmsEditor::ValueField::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, getWidth() - 1.0f), juce::jmax (0.0f, getHeight() - 1.0f));
    // While editing, the field draws only a dark box with an accent outline and returns. The
    // TextEditor on top shows the text.
    if (isBeingEdited())
    {
        g.setColour (juce::Colour (0xff090c10));
        g.fillRoundedRectangle (shape, 4.0f);
        g.setColour (juce::Colour (0xff7cf2c8));
        g.drawRoundedRectangle (shape, 4.0f, 1.0f);
        return;
    }
    const bool enabled = enabledWithParent (*this);
    if (hovered && enabled)
    {
        g.setColour (juce::Colour (0xff242b26));
        g.drawRoundedRectangle (shape, 4.0f, 1.0f);
    }
    // A disabled field, or a field in a disabled KnobCell, fades its text to 45 % alpha.
    g.setColour (withAlphaTimes (juce::Colour (0xffeaefe9), enabled ? 1.0f : 0.45f));
    g.setFont (getFont());
    g.drawText (getText(), getLocalBounds(), getJustificationType(), true);
}

void CustomWeightedRmsEditor::ValueField::editorShown (juce::TextEditor* fieldEditor)
{
    fieldEditor->setJustification (juce::Justification::centred);
    fieldEditor->applyFontToAllText (getFont());
    fieldEditor->setBorder ({});
    applyFieldEditorColours (*fieldEditor);
    // Selecting all the text makes the first keystroke replace the shown value.
    fieldEditor->selectAll();
    repaint();
}

void CustomWeightedRmsEditor::ValueField::editorAboutToBeHidden (juce::TextEditor*) { repaint(); }

//==============================================================================
CustomWeightedRmsEditor::KnobCell::KnobCell()
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The arc runs from 1.25π to 2.75π, a 270 degree sweep with a gap at the bottom. The final
    // true makes a drag stop at the ends instead of wrapping.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.25f, juce::MathConstants<float>::pi * 2.75f, true);
    slider.onValueChange = [this] {
        // The text is not overwritten while the user is typing in the field. It is resynced when
        // commitTypedValue runs.
        if (! valueField.isBeingEdited())
            valueField.setText (formatted (slider.getValue()), juce::dontSendNotification);
        if (onValueChange)
            onValueChange (slider.getValue());
    };
    // onTextChange fires when an edit is committed, so each committed edit is parsed and clamped.
    valueField.onTextChange = [this] { commitTypedValue(); };
    addAndMakeVisible (slider);
    addAndMakeVisible (valueField);
}

juce::String CustomWeightedRmsEditor::KnobCell::formatted (double value) const
{
    // Without a textFromValue, juce::String prints the full double.
    return textFromValue ? textFromValue (value) : juce::String (value);
}

void CustomWeightedRmsEditor::KnobCell::setValue (double value)
{
    // dontSendNotification keeps a value pushed in from the band from reaching onValueChange and
    // being written straight back.
    slider.setValue (value, juce::dontSendNotification);
    if (! valueField.isBeingEdited())
        valueField.setText (formatted (slider.getValue()), juce::dontSendNotification);
}

void CustomWeightedRmsEditor::KnobCell::setDimmed (bool shouldBeDimmed)
{
    // Returns early when the state is unchanged, which avoids re-enabling the children and
    // repainting.
    if (shouldBeDimmed == dimmed)
        return;
    dimmed = shouldBeDimmed;
    slider.setEnabled (! dimmed);
    valueField.setEnabled (! dimmed);
    // A dimmed field also stops taking clicks, so a click passes through instead of starting an
    // edit.
    valueField.setInterceptsMouseClicks (! dimmed, false);
    repaint();
}

void CustomWeightedRmsEditor::KnobCell::setLabel (const juce::String& text) { label = text; repaint(); }
void CustomWeightedRmsEditor::KnobCell::setUnit (const juce::String& text) { unit = text; resized(); repaint(); }

void CustomWeightedRmsEditor::KnobCell::commitTypedValue()
{
    // Only digits, the point and signs survive, so "120 Hz" becomes "120". Text with no digits
    // becomes "", which parses as 0 and is then clamped to the minimum.
    const auto digits = valueField.getText().retainCharacters ("0123456789.+-");
    const double typed = digits.getDoubleValue();
    // Out-of-range input is pinned to the slider's range. With the frequency knob, 25000 becomes
    // 20000 and 5 becomes 20.
    const double clamped = typed < slider.getMinimum() ? slider.getMinimum() : juce::jmin (typed, slider.getMaximum());
    slider.setValue (clamped, juce::dontSendNotification);
    // The text is rewritten from the slider's value, so the field shows the value the slider
    // actually holds, formatted like a drag.
    valueField.setText (formatted (slider.getValue()), juce::dontSendNotification);
    if (onValueChange)
        onValueChange (slider.getValue());
}

// The cell stacks a label up to 15 high, a gap of up to 3, a square knob of up to 60 and a value
// row of up to 17 at the bottom, with up to 3 px above that row. Each piece shrinks first when the
// cell is short. For example, a cell 70 by 120 gives a 60 px knob at (5, 29).
void CustomWeightedRmsEditor::KnobCell::resized()
{
    const int w = getWidth(), h = getHeight();
    const int lh = juce::jmin (h, 15);
    labelArea = { 0, 0, w, lh };
    const int gap = juce::jmin (h - lh, 3);
    const int rest = h - lh - gap;
    const int fh = juce::jmin (rest, 17);
    const int knobArea = rest - fh - juce::jmin (rest - fh, 3);
    const int k = juce::jmin (knobArea, w, 60);
    slider.setBounds ((w - k) / 2, lh + gap + (knobArea - k) / 2, k, k);

    // The unit is measured in the same 10 pt font that paint uses, plus 5 px. With a unit 12 px
    // wide in a cell 70 wide, u is 17, the group spans 70, the field gets 53 and the unit gets 17.
    const int u = unit.isEmpty() ? 0 : juce::roundToInt (makeSansFont (10.0f).getStringWidthFloat (unit)) + 5;
    const int gw = juce::jmin (w, u + juce::jmin (juce::jmax (w - u, 0), 56));
    const int gx = (w - gw) / 2;
    const int fw = juce::jmin (juce::jmax (gw - u, 0), gw);
    valueField.setBounds (gx, h - fh, fw, fh);
    unitArea = { gx + fw, h - fh, gw - fw, fh };
    // This replaces the centred justification that ValueField's constructor sets, so the number
    // sits on the same baseline as the unit.
    if (valueField.getJustificationType() != juce::Justification::centredBottom)
        valueField.setJustificationType (juce::Justification::centredBottom);
}

void CustomWeightedRmsEditor::KnobCell::paint (juce::Graphics& g)
{
    // The label and unit fade to 45 % alpha together with the dimmed slider and field.
    const auto colour = withAlphaTimes (juce::Colour (0xff828d85), dimmed ? 0.45f : 1.0f);
    g.setColour (colour);
    g.setFont (makeFontForText (label, 12.0f).withExtraKerningFactor (0.14f));
    g.drawFittedText (label, labelArea, juce::Justification::centred, 1);
    if (unit.isNotEmpty())
    {
        g.setFont (makeSansFont (10.0f));
        g.drawText (unit, unitArea, juce::Justification::bottomLeft, true);
    }
}

//==============================================================================
void CustomWeightedRmsEditor::setupTypeButtons()
{
    for (int i = 0; i < 6; ++i)
    {
        auto& button = typeButtons[(size_t) i];
        addAndMakeVisible (button);
        button.setRadioGroupId (typeRadioGroup);
        button.setClickingTogglesState (true);
        button.setLookAndFeel (&typeButtonLookAndFeel);
        // The button's position i is passed as the band type, so the six buttons must be in the
        // same order as the type numbering.
        button.onClick = [this, i] { setSelectedBandType (i); };
    }
}

void CustomWeightedRmsEditor::setupKnobs()
{
    // Each cell is paired by index with the knobRanges entry of the same position.
    const auto cells = knobs();
    for (size_t k = 0; k < cells.size(); ++k)
    {
        auto& cell = *cells[k];
        const auto& knob = knobRanges[k];
        addAndMakeVisible (cell);
        cell.slider.setLookAndFeel (&knobLookAndFeel);
        cell.setUnit (knob.unit);
        cell.slider.setRange (knob.minimum, knob.maximum, knob.interval);
        // setSkewFactorFromMidPoint puts 632 Hz at the middle of the knob's travel across the 20
        // Hz to 20 kHz range.
        if (knob.skewed)
            cell.slider.setSkewFactorFromMidPoint (632.0);
        // decimals is captured by value, so the lambda keeps no reference into knobRanges.
        cell.textFromValue = [decimals = knob.decimals] (double v) { return formatKnobValue (decimals, v); };
        cell.onValueChange = [this, field = knob.field] (double v) { setSelectedBandField (field, v); };
    }
}

void CustomWeightedRmsEditor::setSelectedBandType (int type)
{
    // jlimit clamps selectedBand into 0 to 5, so an out-of-range selection writes to the first or
    // last band.
    workingSettings.bands[(size_t) juce::jlimit (0, 5, selectedBand)].type = type;
    editDone();
}

void CustomWeightedRmsEditor::setSelectedBandField (BandField field, double value)
{
    auto& band = workingSettings.bands[(size_t) juce::jlimit (0, 5, selectedBand)];
    switch (field)
    {
        case BandField::frequency: band.frequencyHz = value; break;
        case BandField::gain: band.gainDb = value; break;
        case BandField::q: band.q = value; break;
        case BandField::slope: band.slopeDbPerOct = value; break;
    }
    bandValueChanged (false);
}

void CustomWeightedRmsEditor::updateSelectedBandControls()
{
    const int index = juce::jlimit (0, 5, selectedBand);
    // The colour is stored as an int64 var, which storedBandColour casts back to a 32-bit ARGB
    // value.
    const auto colour = (juce::int64) bandColour (index).getARGB();
    const auto& band = workingSettings.bands[(size_t) index];

    for (auto& button : typeButtons)
    {
        button.getProperties().set (bandColourProperty, colour);
        button.repaint();
        // The type buttons follow the selected band's enabled flag, so types cannot be changed on
        // a disabled band.
        button.setEnabled (band.enabled);
    }

    const auto cells = knobs();
    for (size_t k = 0; k < cells.size(); ++k)
    {
        cells[k]->slider.getProperties().set (bandColourProperty, colour);
        cells[k]->slider.repaint();
        // The knobs are dimmed according to knobUsable for the selected band.
        cells[k]->setDimmed (! knobUsable (knobRanges[k].field, band));
    }
}

void CustomWeightedRmsEditor::layoutBandPanel (juce::Rectangle<int>& body)
{
    // The panel takes up to 120 px from the bottom of body, followed by a 10 px gap. Both amounts
    // are capped by what is left, so a short body is never cut below zero.
    bandPanelArea = body.removeFromBottom (juce::jmin (body.getHeight(), 120));
    body.removeFromBottom (juce::jmin (body.getHeight(), 10));

    const auto geometry = bandPanelLayout (bandPanelArea);
    const auto t = geometry.typeArea;
    // Buttons are up to 28 high in two rows with a 6 px gap, and the block is centred vertically.
    // For example, a 70 px area gives (70 - 6) / 2 = 32, capped to 28. That makes a 62 px block
    // starting 4 px down.
    const int bh = juce::jmin ((t.getHeight() - 6) / 2, 28);
    const int blockTop = t.getY() + (t.getHeight() - (2 * bh + 6)) / 2;

    for (int row = 0; row < 2; ++row)
    {
        int x = t.getX();
        int remaining = t.getWidth();
        const int y = blockTop + row * (bh + 6);
        for (int col = 0; col < 3; ++col)
        {
            // Each column is (W - 12) / 3 wide, with 6 px gaps. The remaining count stops a column
            // from running past the area's end. With W of 200, the columns are 62 wide at x 0, 68
            // and 136, leaving 2 px unused.
            const int width = juce::jmin ((t.getWidth() - 12) / 3, remaining);
            typeButtons[(size_t) (row * 3 + col)].setBounds (x, y, width, bh);
            remaining -= width;
            const int gap = juce::jmin (remaining, 6);
            x += width + gap;
            remaining -= gap;
        }
    }

    const auto k = geometry.knobArea;
    int x = k.getX();
    int remaining = k.getWidth();
    for (auto* cell : knobs())
    {
        // Four knobs with three 10 px gaps, so each knob is (W - 30) / 4 wide.
        const int width = juce::jmin ((k.getWidth() - 30) / 4, remaining);
        cell->setBounds (x, k.getY(), width, k.getHeight());
        remaining -= width;
        const int gap = juce::jmin (remaining, 10);
        x += width + gap;
        remaining -= gap;
    }
}

void CustomWeightedRmsEditor::layoutBandRows (juce::Rectangle<int>& body)
{
    // The strip takes up to 30 px from the bottom of what is left of body, followed by a 10 px
    // gap.
    const int rh = juce::jmin (body.getHeight(), 30);
    const auto strip = body.removeFromBottom (rh);
    body.removeFromBottom (juce::jmin (body.getHeight(), 10));

    int x = strip.getX();
    int remaining = strip.getWidth();
    for (int i = 0; i < 6; ++i)
    {
        // The first five rows get (W - 30) / 6 each, and the sixth takes whatever remains, so the
        // strip is filled exactly. With W of 400, five rows of 61 plus five 6 px gaps use 335, and
        // the last row is 65 wide.
        const int width = i < 5 ? juce::jmin ((strip.getWidth() - 30) / 6, remaining) : remaining;
        bandRows[(size_t) i]->setBounds (x, strip.getY(), width, rh);
        remaining -= width;
        const int gap = i < 5 ? juce::jmin (remaining, 6) : 0;
        x += width + gap;
        remaining -= gap;
    }
}

//==============================================================================
void CustomWeightedRmsEditor::TypeButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                                   bool isOver, bool isDown)
{
    // A button fades to 45 % when it or its parent is disabled.
    const float f = enabledWithParent (b) ? 1.0f : 0.45f;
    const auto colour = storedBandColour (b);
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f));

    if (b.getToggleState())
    {
        const float a = 0.12f * f;
        // The fill alpha is set absolutely to 12 % of full, scaled by f, and ignores the colour's
        // own alpha. When enabled, 0.12 × 255 gives 31.
        g.setColour (colour.withAlpha ((juce::uint8) (a <= 0 ? 0 : a >= 1 ? 255 : juce::roundToInt (255.0f * a))));
        g.fillRoundedRectangle (shape, 5.0f);
        g.setColour (withAlphaTimes (colour, f));
        g.drawRoundedRectangle (shape, 5.0f, 1.2f);
        return;
    }

    // An untoggled button picks its fill from pressed, hover and idle shades, in that order of
    // precedence.
    g.setColour (withAlphaTimes (juce::Colour (isDown ? 0xff1c211d : isOver ? 0xff343d36 : 0xff2a322c), f));
    g.fillRoundedRectangle (shape, 5.0f);
    g.setColour (withAlphaTimes (juce::Colour (0xff343d36), f));
    g.drawRoundedRectangle (shape, 5.0f, 1.0f);
}

void CustomWeightedRmsEditor::TypeButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    const float f = enabledWithParent (b) ? 1.0f : 0.45f;
    // Only the toggled button writes its label in the band colour.
    const auto colour = b.getToggleState() ? storedBandColour (b) : juce::Colour (0xffeaefe9);
    const auto text = b.getButtonText();
    g.setColour (withAlphaTimes (colour, f));
    g.setFont (makeFontForText (text, 12.0f));
    // The text is inset 3 px on each side.
    g.drawFittedText (text, 3, 0, juce::jmax (0, b.getWidth() - 6), b.getHeight(), juce::Justification::centred, 1);
}

void CustomWeightedRmsEditor::KnobLF::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                                                        float startAngle, float endAngle, juce::Slider& slider)
{
    const float s = (float) juce::jmin (width, height);
    // Below 8 px the knob draws nothing.
    if (s < 8.0f)
        return;

    // Sizes scale from a 59 px design: at 59 px the arc radius is 23, the stroke is 7 wide and the
    // thumb radius is 4.
    const float r = s * 23.0f / 59.0f, t = s * 7.0f / 59.0f, thumb = s * 4.0f / 59.0f;
    const float cx = (float) x + (float) width / 2.0f, cy = (float) y + (float) height / 2.0f;
    const bool enabled = enabledWithParent (slider);
    const float angle = startAngle + proportion * (endAngle - startAngle);
    const juce::PathStrokeType stroke (t, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (cx, cy, r, r, 0.0f, startAngle, endAngle, true);
    g.setColour (juce::Colour (0xff090c10));
    g.strokePath (track, stroke);

    // At the minimum, only the track and the thumb are drawn.
    if (angle > startAngle + 0.0001f)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, r, r, 0.0f, startAngle, angle, true);
        const auto colour = storedBandColour (slider);
        g.setColour (enabled ? colour : CustomWeightedRmsEditor::darkenBandColour (colour));
        g.strokePath (value, stroke);
    }

    g.setColour (juce::Colour (enabled ? 0xffeaefe9 : 0xff6b6f6d));
    // JUCE measures arc angles clockwise from twelve o'clock, so sin gives the x offset and -cos
    // gives the y offset, which puts the thumb on the arc's end.
    const float tx = cx + std::sin (angle) * r, ty = cy - std::cos (angle) * r;
    g.fillEllipse (tx - thumb, ty - thumb, 2 * thumb, 2 * thumb);
}
