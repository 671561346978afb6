// The VOCAL panel and the INST target panel: their widgets' styles, which widgets a role
// shows, the role tab texts and what a typed value in one of the three fields does.

#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "ui/Fonts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// The settings styleLabel applies to a label: alignment, mono font height and weight, and ARGB
// text colour.
struct LabelStyle
{
    juce::Justification justification;
    float height;
    bool bold;
    juce::uint32 colour;
};

const LabelStyle captionStyle { juce::Justification::centredLeft, 16.0f, true, 0xff7e7f83 };
const LabelStyle bigValueStyle { juce::Justification::bottomRight, 39.0f, true, 0xffeaefe9 };
const LabelStyle valueStyle { juce::Justification::bottomRight, 36.0f, true, 0xffeaefe9 };
const LabelStyle lufsUnitStyle { juce::Justification::bottomLeft, 16.0f, true, 0xff7e7f83 };
const LabelStyle dbUnitStyle { juce::Justification::bottomLeft, 17.0f, true, 0xff7e7f83 };

// The border is set to zero so the text uses the label's full bounds. An empty text argument
// leaves the label's current text alone.
void styleLabel (juce::Label& label, const LabelStyle& style, const juce::String& text = {})
{
    label.setJustificationType (style.justification);
    label.setFont (makeMonoFont (style.height, style.bold ? juce::Font::bold : juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colour (style.colour));
    label.setBorderSize ({});

    if (text.isNotEmpty())
        label.setText (text, juce::dontSendNotification);
}

// The INST panel's values may shrink to fit a narrow column.
void styleInstValue (juce::Label& label, const LabelStyle& style)
{
    styleLabel (label, style, noValueText());
    // A value may squeeze to 60% of its natural width before it is truncated.
    label.setMinimumHorizontalScale (0.6f);
}

void makeDoubleClickEditable (juce::Label& field)
{
    // A single click never opens the editor; a double click does, and losing focus keeps the typed
    // text rather than discarding it.
    field.setEditable (false, true, false);
}

// One complete host gesture setting `parameterId` to `value` (plain units, clamped).
void setAsGesture (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float value, float low, float high)
{
    // An unknown parameter ID does nothing.
    auto* parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return;

    // Wrapping the single set in begin/end lets the host record it as one gesture. The value is
    // clamped in plain units and then normalised: 20 typed into a -12..12 range is sent as 12.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (std::clamp (value, low, high)));
    parameter->endChangeGesture();
}
// The decimal value of typed text (0 when it holds no number), or nothing when it does not
// read as a finite float: "nan", "inf" and overlong digit strings never reach a parameter.
std::optional<float> finiteValueOf (const juce::String& text)
{
    // getDoubleValue yields 0 for text with no number. A value too large for a float becomes
    // infinite after the cast and is rejected here.
    const auto value = (float) text.getDoubleValue();
    return std::isfinite (value) ? std::optional<float> (value) : std::nullopt;
}

// As above, but text without a digit gives nothing.
std::optional<float> typedNumberOf (const juce::String& text)
{
    const auto trimmed = text.trim();
    // " -3.5 " gives -3.5, while "abc" or a lone "-" gives nothing, so the parameter keeps its
    // value.
    return trimmed.containsAnyOf ("0123456789") ? finiteValueOf (trimmed) : std::nullopt;
}

// The inline editor of a typed value field takes at most `maxLength` characters of a number.
void restrictToNumber (HoverEditLabel& field, int maxLength)
{
    // The restrictions go on in onEditorShow because the inline editor only exists while an edit
    // is open; each opening gets the field's styling and tooltip, a length cap and only digits,
    // '.', '+' and '-'.
    field.onEditorShow = [&field, maxLength]
    {
        if (auto* editor = field.getCurrentTextEditor())
        {
            styleInlineEditor (field, *editor);
            editor->setTooltip (field.getTooltip());
            editor->setInputRestrictions (maxLength, "0123456789.+-");
        }
    };
}
} // namespace

//==============================================================================
void KestruneEditor::buildVocalPanel()
{
    styleLabel (vocalLufsCaption, captionStyle, "VOCAL LUFS");
    styleLabel (instLufsCaption, captionStyle, "INST LUFS");
    styleLabel (gainDetailCaption, captionStyle, "GAIN DETAIL");
    styleLabel (sectionHeadingLabel, { juce::Justification::centredLeft, 18.0f, true, 0xffeaefe9 });
    styleLabel (sectionLinkTagLabel, { juce::Justification::centredLeft, 12.0f, true, 0xff7cf2c8 });
    styleLabel (learnStatusLabel, { juce::Justification::topLeft, 16.0f, false, 0xff7e7f83 });
    // A scale of 1.0 keeps the learn status text from being squeezed horizontally.
    learnStatusLabel.setMinimumHorizontalScale (1.0f);
    styleLabel (vocalLufsValueLabel, bigValueStyle, noValueText());
    styleLabel (instLufsValueLabel, bigValueStyle, noValueText());
    styleLabel (vocalLufsUnitLabel, lufsUnitStyle, "LUFS");
    styleLabel (instLufsUnitLabel, lufsUnitStyle, "LUFS");
    styleLabel (matchGainCaption, captionStyle, "MATCH GAIN");
    styleLabel (offsetGainCaption, captionStyle, "OFFSET GAIN");
    styleLabel (totalGainCaption, captionStyle, "TOTAL GAIN");
    styleLabel (matchGainValueLabel, valueStyle, noValueText());
    styleLabel (vocalOffsetField, valueStyle, noValueText());
    styleLabel (totalGainValueLabel, valueStyle, noValueText());

    for (auto* unit : { &matchGainUnitLabel, &offsetGainUnitLabel, &totalGainUnitLabel })
        styleLabel (*unit, dbUnitStyle, "dB");

    // The offset field opens on a double click, and each text change goes to the current section's
    // offset; six characters fit a value such as "-12.00".
    makeDoubleClickEditable (vocalOffsetField);
    vocalOffsetField.onTextChange = [this] { applyTypedSectionOffset(); };
    restrictToNumber (vocalOffsetField, 6);

    // Every VOCAL panel widget is added visible here; the offset slider label below is the
    // exception.
    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &vocalLufsCaption, &instLufsCaption, &gainDetailCaption, &sectionHeadingLabel, &sectionLinkTagLabel,
             &learnStatusLabel, &vocalLufsValueLabel, &instLufsValueLabel, &vocalLufsUnitLabel, &instLufsUnitLabel,
             &matchGainCaption, &offsetGainCaption, &totalGainCaption, &matchGainValueLabel, &vocalOffsetField,
             &totalGainValueLabel, &matchGainUnitLabel, &offsetGainUnitLabel, &totalGainUnitLabel, &vocalChart })
        addAndMakeVisible (*component);

    offsetSliderLabel.setText ("Offset Gain", juce::dontSendNotification);
    // The label starts hidden; updateRoleVisibility shows it for the VOCAL role.
    addChildComponent (offsetSliderLabel);
    applyLearnRange();
}

void KestruneEditor::buildInstPanel()
{
    styleLabel (targetInstLufsCaption, captionStyle, "INST LUFS");
    styleLabel (targetLufsCaption, captionStyle, "TARGET LUFS");
    styleLabel (targetMatchGainCaption, captionStyle, "MATCH GAIN");
    styleLabel (instOffsetCaption, captionStyle, "OFFSET GAIN");
    styleLabel (targetTotalGainCaption, captionStyle, "TOTAL GAIN");
    styleInstValue (targetInstLufsValueLabel, bigValueStyle);
    styleInstValue (targetLufsField, bigValueStyle);
    styleInstValue (targetMatchGainValueLabel, valueStyle);
    styleInstValue (instOffsetField, valueStyle);
    styleInstValue (targetTotalGainValueLabel, valueStyle);
    styleLabel (targetInstLufsUnitLabel, lufsUnitStyle, "LUFS");
    styleLabel (targetLufsUnitLabel, lufsUnitStyle, "LUFS");

    for (auto* unit : { &targetMatchGainUnitLabel, &instOffsetUnitLabel, &targetTotalGainUnitLabel })
        styleLabel (*unit, dbUnitStyle, "dB");

    // Both INST typed fields open only on a double click, like the VOCAL offset field.
    for (auto* field : { &targetLufsField, &instOffsetField })
        makeDoubleClickEditable (*field);

    targetLufsField.onTextChange = [this] { applyTypedTargetLufs(); };
    instOffsetField.onTextChange = [this] { applyTypedInstOffset(); };
    // The target field allows one more character than the offset field, since its range reaches
    // -36.
    restrictToNumber (targetLufsField, 7);
    restrictToNumber (instOffsetField, 6);

    instOffsetSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    instOffsetSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    instOffsetSlider.setVelocityModeParameters (0.35, 1, 0.0, false, juce::ModifierKeys::shiftModifier);
    instOffsetSlider.setLookAndFeel (&offsetSliderLF);

    // The slider is bound only when "instOffset" exists. Resetting first releases any earlier
    // attachment before the new one binds to the same slider.
    if (processor.parameters.getParameter ("instOffset") != nullptr)
    {
        instOffsetAttachment.reset();
        instOffsetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.parameters, "instOffset", instOffsetSlider);
    }

    instLearnButton.setButtonText ("MATCH TO TARGET LUFS");
    instLearnButton.onClick = [this] { processor.toggleInstLearn(); };
    instChart.instMode = true;
    setTargetButton.arrow = PrimaryCtaButton::forward;
    backToStatusButton.arrow = PrimaryCtaButton::back;
    // These buttons only flip the processor's instTargetUiOpen flag; updateRoleVisibility then
    // switches between the target panel and the status view.
    setTargetButton.onClick = [this] { processor.instTargetUiOpen = true; updateRoleVisibility(); };
    backToStatusButton.onClick = [this] { processor.instTargetUiOpen = false; updateRoleVisibility(); };

    // All INST widgets start hidden; updateRoleVisibility shows them when the target panel is
    // open.
    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &targetInstLufsCaption, &targetLufsCaption, &targetMatchGainCaption, &instOffsetCaption,
             &targetTotalGainCaption, &targetInstLufsValueLabel, &targetLufsField, &targetMatchGainValueLabel,
             &instOffsetField, &targetTotalGainValueLabel, &targetInstLufsUnitLabel, &targetLufsUnitLabel,
             &targetMatchGainUnitLabel, &instOffsetUnitLabel, &targetTotalGainUnitLabel, &instOffsetSlider,
             &instLearnButton, &instChart, &setTargetButton, &backToStatusButton })
        addChildComponent (*component);
}

//==============================================================================
void KestruneEditor::attachOffsetSlider (int section)
{
    // The section is clamped into the slot range, so -1 attaches slot 0.
    section = std::clamp (section, 0, KestruneProcessor::numSectionSlots - 1);
    offsetAttachment.reset(); // never bound to two parameters at once
    const auto id = KestruneProcessor::makeOffsetParameterId (section);

    // If the section's parameter is missing, the slider stays unattached.
    if (processor.parameters.getParameter (id) != nullptr)
        offsetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters, id, offsetSlider);

    // The parameter spans +-12 dB; the slider reaches +-6.
    offsetSlider.setRange (-6.0, 6.0, 0.1);
    offsetSliderLabel.setText ("Offset Gain", juce::dontSendNotification);
}

void KestruneEditor::applyTypedSectionOffset()
{
    // This field uses finiteValueOf, so text without digits reads as 0 and sets the offset to 0
    // dB, while the INST fields ignore such text.
    const auto typed = finiteValueOf (vocalOffsetField.getText());

    if (! typed.has_value())
        return;

    const auto value = *typed;
    // A locked section ignores typed values and its parameter is left untouched.
    const auto section = std::clamp (processor.getCurrentSection(), 0, KestruneProcessor::numSectionSlots - 1);

    if (processor.sections[(size_t) section].locked.load())
        return;

    // Out-of-range input is clamped by setAsGesture: 15 becomes 12 dB.
    setAsGesture (processor.parameters, KestruneProcessor::makeOffsetParameterId (section), value, -12.0f, 12.0f);
}

void KestruneEditor::applyTypedTargetLufs()
{
    // "-40" is clamped to -36 LUFS, and text without a digit changes nothing.
    if (const auto typed = typedNumberOf (targetLufsField.getText()))
        setAsGesture (processor.parameters, "targetLufs", *typed, -36.0f, -6.0f);
}

void KestruneEditor::applyTypedInstOffset()
{
    // The INST offset is clamped to ±6 dB, the same span as the INST offset slider.
    if (const auto typed = typedNumberOf (instOffsetField.getText()))
        setAsGesture (processor.parameters, "instOffset", *typed, -6.0f, 6.0f);
}

//==============================================================================
void KestruneEditor::updateRoleVisibility()
{
    const auto role = currentRole();
    const bool vocal = role == KestruneProcessor::roleVocal;
    const bool side = vocal && sidebarVisible;
    const auto count = processor.numSections.load();
    // A role conflict clears inst, so neither the target panel nor the status view shows; the
    // paint pass shows the conflict notice instead.
    const bool inst = role == KestruneProcessor::roleInst && ! processor.roleConflict.load();
    const bool panel = inst && processor.instTargetUiOpen.load();
    const bool status = inst && ! processor.instTargetUiOpen.load();

    // sidebarButton is held by pointer and may be null, which is why the entries are checked
    // before use.
    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &offsetSlider, &offsetSliderLabel, &linkAllButton, sidebarButton.get(), &sectionColumnLabel })
        if (component != nullptr)
            component->setVisible (vocal);

    abButton.setVisible (true);
    abCopyButton.setVisible (true);

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &sectionsTitleLabel, &allRowLabel, &allBypassButton, &allResetButton, &allLinkButton, &allLockButton })
        component->setVisible (side);

    for (size_t i = 0; i < 16; ++i)
    {
        // Rows appear only for the VOCAL role and below the section count: with a count of 5, rows
        // 0 to 4 show and 5 to 15 hide.
        const bool rowShown = vocal && (int) i < count;
        sectionButtons[i].setVisible (rowShown);

        // Outside the VOCAL role, marking the row invalid goes with emptying its cells, so stale
        // row contents are not taken as already rendered when the role returns.
        if (! vocal)
            renderedRows[i].valid = false; // the cells are emptied below

        for (auto& column : sectionCells)
        {
            if (! vocal)
                column[i].setText ({}, juce::dontSendNotification);

            column[i].setVisible (rowShown);
        }

        for (auto* row : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
            (*row)[i].setVisible (rowShown);
    }

    for (auto& label : tableHeaderLabels)
        label.setVisible (vocal);

    for (juce::Component* component : std::initializer_list<juce::Component*> { &learnButton, &prevSectionButton, &nextSectionButton })
        component->setVisible (vocal);

    // The meters and rail mode button serve both the VOCAL view and the INST target panel.
    for (juce::Component* component : std::initializer_list<juce::Component*> { &vocalMeter, &instMeter, &railModeButton })
        component->setVisible (vocal || panel);

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &instLearnButton, &targetInstLufsCaption, &targetLufsCaption, &targetMatchGainCaption, &instOffsetCaption,
             &targetTotalGainCaption, &targetInstLufsValueLabel, &targetLufsField, &targetMatchGainValueLabel,
             &instOffsetField, &targetTotalGainValueLabel, &targetLufsUnitLabel, &targetMatchGainUnitLabel,
             &instOffsetUnitLabel, &targetTotalGainUnitLabel, &instOffsetSlider, &instChart, &backToStatusButton })
        component->setVisible (panel);

    // The INST LUFS unit also follows the INST learn (placeInstLufsValue).
    targetInstLufsUnitLabel.setVisible (panel && ! processor.instLearnRunning.load());
    // The status view itself is painted by paintInstStatus; only its entry button is a widget.
    setTargetButton.setVisible (status);

    for (auto* caption : { &vocalMeterModeCaption, &instMeterModeCaption, &vocalMeterCaption, &instMeterCaption })
        caption->setVisible (false);

    linkStatusLabel.setVisible (true);
    instTabButton.setVisible (true);
    vocalTabButton.setVisible (true);
    // The language buttons show only outside the VOCAL view and the target panel, for example with
    // no role, during a conflict or on the INST status view.
    englishButton.setVisible (! vocal && ! panel);
    japaneseButton.setVisible (! vocal && ! panel);
    // A tooltipLang of 1 selects the Japanese button; any other value selects English.
    englishButton.setToggleState (processor.tooltipLang.load() != 1, juce::dontSendNotification);
    japaneseButton.setToggleState (processor.tooltipLang.load() == 1, juce::dontSendNotification);

    // Text, section count and layout are refreshed after the visibility changes, and the repaint
    // redraws the panel boxes whose rectangles layout may have emptied.
    refreshRoleTabTexts();
    setSectionCount (count);
    resized();
    repaint();
}

void KestruneEditor::refreshRoleTabTexts()
{
    // While the name editor is open the tab texts stay as they are, so a rename in progress is not
    // overwritten.
    if (nameEditor.isVisible())
        return;

    // Only the VOCAL role shows an elided display name on the vocal tab; every other role shows
    // plain "VOCAL".
    const auto vocalText = currentRole() == KestruneProcessor::roleVocal ? elideName (getVocalDisplayName()) : juce::String ("VOCAL");

    // Each text is set only when it differs, which avoids needless button updates.
    if (vocalTabButton.getButtonText() != vocalText)
        vocalTabButton.setButtonText (vocalText);

    if (instTabButton.getButtonText() != "INST")
        instTabButton.setButtonText ("INST");
}

juce::String KestruneEditor::getVocalDisplayName() const
{
    {
        // The lock is held only while instanceName is read. It is released before linkSlot is read
        // and taken again for the peer list.
        const std::lock_guard<std::mutex> lock (processor.partnerLock);

        if (processor.instanceName.isNotEmpty())
            return processor.instanceName;
    }

    // A null linkSlot counts as number 0, which gives plain "VOCAL".
    const auto number = processor.linkSlot != nullptr ? processor.linkSlot->vocalNumber.load() : 0;

    if (number < 1)
        return "VOCAL";

    bool peers = false;
    {
        const std::lock_guard<std::mutex> lock (processor.partnerLock);
        peers = ! processor.peerVocalSlots.empty();
    }

    // Number 2 with at least one peer gives "VOCAL2"; without peers the number is left off.
    return peers ? "VOCAL" + juce::String (number) : juce::String ("VOCAL");
}
