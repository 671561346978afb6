#include "editor/KestruneEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorTexts.h"
#include "persistence/AppSettings.h"
#include "ui/Fonts.h"

#include <algorithm>

KestruneEditor::KestruneEditor (KestruneProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow),
      processor (processorToShow)
{
    resizeGrip.setMouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor);

    buildRoleControls();
    buildMeterBars();
    buildSectionSidebar();
    buildMeterControls();
    buildSectionTableHeaders();
    buildVocalPanel();
    buildInstPanel();
    buildSectionTable();
    buildHistoryControls();
    buildTitleBar();

    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Fonts that name no typeface were cached for the previous default.
    juce::Typeface::clearTypefaceCache();

    shownSection = processor.getCurrentSection();
    setSectionCount (processor.numSections.load());
    updateRoleVisibility();

    readStoredZoom();
    getOpenEditors().push_back (this);
    startTimer (50);
}

KestruneEditor::~KestruneEditor()
{
    auto& open = getOpenEditors();
    open.erase (std::remove (open.begin(), open.end(), this), open.end());

    // A call-out closes asynchronously and may outlive this editor: it must not keep pointing
    // at a look-and-feel member that is about to go.
    if (auto* callOut = openCallOut.getComponent())
    {
        callOut->setLookAndFeel (nullptr);

        if (auto* box = dynamic_cast<juce::CallOutBox*> (callOut))
            box->dismiss();
    }

    clearOwnLookAndFeels();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    setLookAndFeel (nullptr);
    stopTimer();
}

std::vector<KestruneEditor*>& KestruneEditor::getOpenEditors()
{
    static std::vector<KestruneEditor*> openEditors;
    return openEditors;
}

// Every child that carries one of this editor's look-and-feel variants is cleared before the
// variants go; a child without one is left alone.
void KestruneEditor::clearOwnLookAndFeels()
{
    const std::array<const juce::LookAndFeel*, 9> variants { &bellLookAndFeel, &offsetSliderLF, &linkAllLF, &abToggleLF, &titleBtnLF,
                                                            &roleTabLF, &langToggleLF, &settingsMenuLF, &squareCallOutBoxLF };
    const auto clear = [&variants] (juce::Component* component)
    {
        if (component != nullptr && std::find (variants.begin(), variants.end(), &component->getLookAndFeel()) != variants.end())
            component->setLookAndFeel (nullptr);
    };

    for (size_t i = 0; i < 16; ++i)
        for (auto* button : { &rowBypassButtons[i], &rowResetButtons[i], &rowLinkButtons[i], &rowLockButtons[i] })
            clear (button);

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &updateButton, &offsetSlider, &instOffsetSlider, &linkAllButton, &abButton, &abCopyButton, &vocalTabButton,
             &instTabButton, &englishButton, &japaneseButton, undoButton.get(), redoButton.get(), sidebarButton.get() })
        clear (component);

    // Any other child that was given one.
    std::function<void (juce::Component&)> sweep = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            clear (child);
            sweep (*child);
        }
    };
    sweep (*this);
}

//==============================================================================
void KestruneEditor::buildRoleControls()
{
    offsetSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    offsetSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    offsetSlider.setTextValueSuffix (" dB");
    offsetSlider.setVelocityModeParameters (0.35, 1, 0.0, false, juce::ModifierKeys::shiftModifier);
    addAndMakeVisible (offsetSlider);

    for (auto* tab : { &vocalTabButton, &instTabButton })
    {
        tab->setClickingTogglesState (true);
        tab->setRadioGroupId (1);
        tab->setLookAndFeel (&roleTabLF);
    }

    addAndMakeVisible (instTabButton);
    addAndMakeVisible (vocalTabButton);

    if (auto* role = processor.parameters.getParameter ("role"))
    {
        roleAttachment = std::make_unique<juce::ParameterAttachment> (*role, [this] (float value)
        {
            const auto roleIndex = static_cast<int> (value);
            instTabButton.setToggleState (roleIndex == KestruneProcessor::roleInst, juce::dontSendNotification);
            vocalTabButton.setToggleState (roleIndex == KestruneProcessor::roleVocal, juce::dontSendNotification);
            updateRoleVisibility();
        });
        roleAttachment->sendInitialUpdate();
        instTabButton.onClick = [this] { roleAttachment->setValueAsCompleteGesture (1.0f); };
        vocalTabButton.onClick = [this] { roleAttachment->setValueAsCompleteGesture (2.0f); };
    }

    vocalTabButton.renamable = true;
    vocalTabButton.setMouseCursor (juce::MouseCursor::IBeamCursor);

    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffeaefe9));
    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setIndents (0, 0);
    nameEditor.setBorder ({});
    nameEditor.setTextToShowWhenEmpty ("name", juce::Colour (0xff7e7f83));
    addChildComponent (nameEditor);
    addChildComponent (nameEditClickCatcher);

    for (auto* button : { &englishButton, &japaneseButton })
    {
        button->setClickingTogglesState (true);
        button->setRadioGroupId (3);
        button->setLookAndFeel (&langToggleLF);
        addChildComponent (*button);
    }

    englishButton.setToggleState (processor.tooltipLang.load() != 1, juce::dontSendNotification);
    japaneseButton.setToggleState (processor.tooltipLang.load() == 1, juce::dontSendNotification);
}

// The steps below add their widgets so that the layout can place them; their styles, texts
// and callbacks are set where each area is built in full.
void KestruneEditor::buildMeterBars()
{
    vocalMeter.style = instMeter.style = 1;
    vocalMeter.showScale = true;
    vocalMeter.setCaption ("Vocal");
    instMeter.setCaption ("Inst");
    addChildComponent (vocalMeter);
    addChildComponent (instMeter);
}

void KestruneEditor::buildSectionSidebar()
{
    sectionListViewport.setViewedComponent (&sectionListContent, false);
    sectionListViewport.setScrollBarsShown (true, false);
    addAndMakeVisible (sectionListViewport);

    for (auto& button : sectionButtons)
        sectionListContent.addChildComponent (button);

    allRowLabel.setText ("ALL", juce::dontSendNotification);
    addChildComponent (sectionsTitleLabel);
    addChildComponent (allRowLabel);

    for (auto* button : { &allBypassButton, &allResetButton, &allLinkButton, &allLockButton })
        addChildComponent (*button);

    addChildComponent (prevSectionButton);
    addChildComponent (nextSectionButton);
}

void KestruneEditor::buildMeterControls()
{
    addChildComponent (railModeButton);

    for (auto* caption : { &vocalMeterModeCaption, &instMeterModeCaption, &vocalMeterCaption, &instMeterCaption })
        addChildComponent (*caption);
}

void KestruneEditor::buildSectionTableHeaders()
{
    for (auto& label : tableHeaderLabels)
        addChildComponent (label);

    addChildComponent (sectionColumnLabel);
}

namespace
{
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

void styleLabel (juce::Label& label, const LabelStyle& style, const juce::String& text = {})
{
    label.setJustificationType (style.justification);
    label.setFont (makeMonoFont (style.height, style.bold ? juce::Font::bold : juce::Font::plain));
    label.setColour (juce::Label::textColourId, juce::Colour (style.colour));
    label.setBorderSize ({});

    if (text.isNotEmpty())
        label.setText (text, juce::dontSendNotification);
}
} // namespace

void KestruneEditor::buildVocalPanel()
{
    styleLabel (vocalLufsCaption, captionStyle, "VOCAL LUFS");
    styleLabel (instLufsCaption, captionStyle, "INST LUFS");
    styleLabel (gainDetailCaption, captionStyle, "GAIN DETAIL");
    styleLabel (sectionHeadingLabel, { juce::Justification::centredLeft, 18.0f, true, 0xffeaefe9 });
    styleLabel (sectionLinkTagLabel, { juce::Justification::centredLeft, 12.0f, true, 0xff7cf2c8 });
    styleLabel (learnStatusLabel, { juce::Justification::topLeft, 16.0f, false, 0xff7e7f83 });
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

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &vocalLufsCaption, &instLufsCaption, &gainDetailCaption, &sectionHeadingLabel, &sectionLinkTagLabel,
             &learnStatusLabel, &vocalLufsValueLabel, &instLufsValueLabel, &vocalLufsUnitLabel, &instLufsUnitLabel,
             &matchGainCaption, &offsetGainCaption, &totalGainCaption, &matchGainValueLabel, &vocalOffsetField,
             &totalGainValueLabel, &matchGainUnitLabel, &offsetGainUnitLabel, &totalGainUnitLabel, &vocalChart })
        addAndMakeVisible (*component);

    offsetSliderLabel.setText ("Offset Gain", juce::dontSendNotification);
    addChildComponent (offsetSliderLabel);
}

void KestruneEditor::buildInstPanel()
{
    styleLabel (targetInstLufsCaption, captionStyle, "INST LUFS");
    styleLabel (targetLufsCaption, captionStyle, "TARGET LUFS");
    styleLabel (targetMatchGainCaption, captionStyle, "MATCH GAIN");
    styleLabel (instOffsetCaption, captionStyle, "OFFSET GAIN");
    styleLabel (targetTotalGainCaption, captionStyle, "TOTAL GAIN");
    styleLabel (targetInstLufsValueLabel, bigValueStyle, noValueText());
    styleLabel (targetLufsField, bigValueStyle, noValueText());
    styleLabel (targetMatchGainValueLabel, valueStyle, noValueText());
    styleLabel (instOffsetField, valueStyle, noValueText());
    styleLabel (targetTotalGainValueLabel, valueStyle, noValueText());
    styleLabel (targetInstLufsUnitLabel, lufsUnitStyle, "LUFS");
    styleLabel (targetLufsUnitLabel, lufsUnitStyle, "LUFS");

    for (auto* unit : { &targetMatchGainUnitLabel, &instOffsetUnitLabel, &targetTotalGainUnitLabel })
        styleLabel (*unit, dbUnitStyle, "dB");

    instOffsetSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    instOffsetSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    instOffsetSlider.setVelocityModeParameters (0.35, 1, 0.0, false, juce::ModifierKeys::shiftModifier);
    instOffsetSlider.setLookAndFeel (&offsetSliderLF);

    if (processor.parameters.getParameter ("instOffset") != nullptr)
        instOffsetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            processor.parameters, "instOffset", instOffsetSlider);

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &targetInstLufsCaption, &targetLufsCaption, &targetMatchGainCaption, &instOffsetCaption,
             &targetTotalGainCaption, &targetInstLufsValueLabel, &targetLufsField, &targetMatchGainValueLabel,
             &instOffsetField, &targetTotalGainValueLabel, &targetInstLufsUnitLabel, &targetLufsUnitLabel,
             &targetMatchGainUnitLabel, &instOffsetUnitLabel, &targetTotalGainUnitLabel, &instOffsetSlider,
             &instLearnButton, &instChart, &setTargetButton, &backToStatusButton })
        addChildComponent (*component);
}

void KestruneEditor::buildSectionTable()
{
    for (auto& column : sectionCells)
        for (auto& cell : column)
            sectionListContent.addChildComponent (cell);

    for (auto* row : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
        for (auto& button : *row)
            sectionListContent.addChildComponent (button);
}

void KestruneEditor::buildHistoryControls()
{
    for (auto* button : { &abButton, &abCopyButton })
    {
        button->setLookAndFeel (&abToggleLF);
        addAndMakeVisible (*button);
    }
}

void KestruneEditor::buildTitleBar()
{
    addAndMakeVisible (linkStatusLabel);
    linkAllButton.setLookAndFeel (&linkAllLF);
    addChildComponent (linkAllButton);
    addAndMakeVisible (settingsButton);
    addChildComponent (updateButton);
    wireResizeGrip();
    addAndMakeVisible (resizeGrip);
}

//==============================================================================
void KestruneEditor::setSectionCount (int count)
{
    appliedSectionCount = std::clamp (count, 1, 16);
    setSize (editorgeometry::editorWidth (shownPartnerCount), editorgeometry::baseHeight);
    resized();
    repaint();
}

void KestruneEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The update indicator belongs to the update menu; nothing else broadcasts to the editor.
}

int KestruneEditor::currentRole() const
{
    // The parameter itself, not the tree's cached value: that one may not have followed yet
    // when the role attachment calls back.
    if (auto* role = processor.parameters.getParameter ("role"))
        return static_cast<int> (role->convertFrom0to1 (role->getValue()));

    return KestruneProcessor::roleNone;
}

bool KestruneEditor::showsMatchingControls() const
{
    const auto role = currentRole();
    return role == KestruneProcessor::roleVocal
           || (role == KestruneProcessor::roleInst && ! processor.roleConflict.load() && processor.instTargetUiOpen.load());
}

void KestruneEditor::updateRoleVisibility()
{
    const auto role = currentRole();
    const bool vocal = role == KestruneProcessor::roleVocal;
    const bool side = vocal && sidebarVisible;
    const auto count = processor.numSections.load();
    const bool inst = role == KestruneProcessor::roleInst && ! processor.roleConflict.load();
    const bool panel = inst && processor.instTargetUiOpen.load();
    const bool status = inst && ! processor.instTargetUiOpen.load();

    for (juce::Component* component : std::initializer_list<juce::Component*> {
             &offsetSlider, &offsetSliderLabel, &linkAllButton, sidebarButton.get(), &sectionColumnLabel })
        if (component != nullptr)
            component->setVisible (vocal);

    abButton.setVisible (true);
    abCopyButton.setVisible (true);

    for (juce::Component* component : { static_cast<juce::Component*> (&sectionsTitleLabel), static_cast<juce::Component*> (&allRowLabel),
                                        static_cast<juce::Component*> (&allBypassButton), static_cast<juce::Component*> (&allResetButton),
                                        static_cast<juce::Component*> (&allLinkButton), static_cast<juce::Component*> (&allLockButton) })
        component->setVisible (side);

    for (int i = 0; i < 16; ++i)
    {
        const bool rowShown = vocal && i < count;
        sectionButtons[(size_t) i].setVisible (rowShown);

        for (auto& column : sectionCells)
        {
            if (! vocal)
                column[(size_t) i].setText ({}, juce::dontSendNotification);

            column[(size_t) i].setVisible (rowShown);
        }

        for (auto* row : { &rowBypassButtons, &rowResetButtons, &rowLinkButtons, &rowLockButtons })
            (*row)[(size_t) i].setVisible (rowShown);
    }

    for (auto& label : tableHeaderLabels)
        label.setVisible (vocal);

    for (juce::Component* component : std::initializer_list<juce::Component*> { &learnButton, &prevSectionButton, &nextSectionButton })
        component->setVisible (vocal);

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
    setTargetButton.setVisible (status);

    for (juce::Component* component : std::initializer_list<juce::Component*> { &vocalMeterModeCaption, &instMeterModeCaption, &vocalMeterCaption, &instMeterCaption })
        component->setVisible (false);

    linkStatusLabel.setVisible (true);
    instTabButton.setVisible (true);
    vocalTabButton.setVisible (true);
    englishButton.setVisible (! vocal && ! panel);
    japaneseButton.setVisible (! vocal && ! panel);
    englishButton.setToggleState (processor.tooltipLang.load() != 1, juce::dontSendNotification);
    japaneseButton.setToggleState (processor.tooltipLang.load() == 1, juce::dontSendNotification);

    setSectionCount (count);
    resized();
    repaint();
}

//==============================================================================
SectionRowState KestruneEditor::computeSectionRowState (int index) const
{
    SectionRowState row;
    row.index = index;

    if (index < 0 || index >= KestruneProcessor::numSectionSlots)
        return row;

    const auto& section = processor.sections[(size_t) index];
    const auto slot = processor.linkSlot; // held for the whole computation
    const auto* entry = slot != nullptr ? &slot->vocalEntries[(size_t) index] : nullptr;

    row.learning = entry != nullptr && entry->learning.load();
    row.frozen = section.frozen.load();
    row.selfLufs = section.selfLufs.load();
    row.partnerLufs = section.partnerLufs.load();
    row.hasVocal = row.frozen && row.selfLufs > -119.5f;
    row.hasInst = row.frozen && row.partnerLufs > -119.5f;
    row.complete = row.hasVocal && row.hasInst;
    row.shown = index == shownSection;
    row.locked = section.locked.load();
    row.bypass = section.bypass.load();
    row.linkGroup = section.linkGroup.load();
    row.gainDb = section.gainDb.load();
    row.offsetDb = processor.getSectionOffsetDb (index);

    if (row.learning)
    {
        row.seconds = row.displaySeconds = entry->seconds.load();
    }
    else
    {
        row.seconds = section.seconds.load();
        const auto analysed = section.analysisSeconds.load();
        row.displaySeconds = ! row.frozen ? 0.0f : (row.shown && analysed > 0.05f ? analysed : row.seconds);
    }

    return row;
}

bool KestruneEditor::refreshSectionRows()
{
    bool changed = false;
    const auto count = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);

    for (int i = 0; i < count; ++i)
    {
        const auto fresh = computeSectionRowState (i);
        auto& cached = sectionRowStates[(size_t) i];

        // A NaN compares unequal and so counts as a change.
        changed = changed || fresh.learning != cached.learning || fresh.shown != cached.shown
                  || fresh.complete != cached.complete || fresh.linkGroup != cached.linkGroup
                  || ! (fresh.selfLufs == cached.selfLufs) || ! (fresh.gainDb == cached.gainDb);
        cached = fresh;
    }

    return changed;
}

//==============================================================================
// The refresh of each area is added with that area; here the timer keeps the shown section,
// the row cache, the role and the section count current.
void KestruneEditor::timerCallback()
{
    int learningSection = -1;

    if (const auto slot = processor.linkSlot)
        for (int i = 0; i < KestruneProcessor::numSectionSlots && learningSection < 0; ++i)
            if (slot->vocalEntries[(size_t) i].learning.load())
                learningSection = i;

    shownSection = learningSection >= 0 ? learningSection : processor.displayedSection.load();
    refreshSectionRows();

    const auto role = currentRole();
    const auto conflict = processor.roleConflict.load() ? 1 : 0;
    const auto open = processor.instTargetUiOpen.load() ? 1 : 0;

    if (role != lastRole || conflict != lastRoleConflict || open != lastTargetPanelState)
    {
        lastRole = role;
        lastRoleConflict = conflict;
        lastTargetPanelState = open;
        instTabButton.setToggleState (role == KestruneProcessor::roleInst, juce::dontSendNotification);
        vocalTabButton.setToggleState (role == KestruneProcessor::roleVocal, juce::dontSendNotification);
        updateRoleVisibility();
        repaint();
    }

    if (processor.numSections.load() != appliedSectionCount)
    {
        setSectionCount (processor.numSections.load());
        updateRoleVisibility();
    }

    if (role == KestruneProcessor::roleVocal)
        refreshVocalMeters();
}

namespace
{
// Floats that differ, NaN included.
bool differs (float a, float b) { return ! (a == b); }
} // namespace

// The two own meters follow the processor's display values of the current mode.
void KestruneEditor::refreshVocalMeters()
{
    const auto mode = std::clamp (processor.measMode.load(), 0, 2);
    const bool rms = mode > 0;
    const auto display = processor.meterDispMode.load();
    const auto& p = processor;

    const float level = rms ? p.vocalRmsDb.load() : display == 2 ? p.vocalRunningLufs.load() : display == 1 ? p.vocalMomentaryLufs.load() : p.vocalShortTermLufs.load();
    const float afterGain = rms ? p.vocalRmsAfterGain.load() : display == 2 ? p.vocalRunningLufsAfterGain.load() : display == 1 ? p.vocalMomentaryAfterGain.load() : p.vocalShortTermAfterGain.load();
    const float inst = rms ? p.instRmsDb.load() : display == 2 ? p.instRunningLufs.load() : display == 1 ? p.instMomentaryLufs.load() : p.instShortTermLufs.load();

    const float vocalValues[] { level, afterGain, p.vocalPeakLeftDb.load(), p.vocalPeakRightDb.load(), rms ? -120.0f : p.vocalSectionLufs.load() };
    float* vocalFields[] { &vocalMeter.level, &vocalMeter.levelAfterGain, &vocalMeter.peakLeft, &vocalMeter.peakRight, &vocalMeter.markerLevel };
    const float instValues[] { inst, p.instPeakLeftDb.load(), p.instPeakRightDb.load(), rms ? -120.0f : p.instSectionLufs.load(), rms ? -120.0f : p.sectionTargetLufs.load() };
    float* instFields[] { &instMeter.level, &instMeter.peakLeft, &instMeter.peakRight, &instMeter.markerLevel, &instMeter.targetLevel };

    const auto update = [] (juce::Component& bar, const float* values, float* const* fields, size_t count)
    {
        bool changed = false;

        for (size_t i = 0; i < count; ++i)
            if (differs (*fields[i], values[i]))
            {
                *fields[i] = values[i];
                changed = true;
            }

        if (changed)
            bar.repaint();
    };

    update (vocalMeter, vocalValues, vocalFields, 5);
    update (instMeter, instValues, instFields, 5);
}

//==============================================================================
void KestruneEditor::showCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area)
{
    if (auto* previous = dynamic_cast<juce::CallOutBox*> (openCallOut.getComponent()))
        previous->dismiss();

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), area, this);
    box.setLookAndFeel (&squareCallOutBoxLF);
    openCallOut = &box;
}
