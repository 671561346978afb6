/*
 * Builds the editor's controls in a fixed sequence, installs its look-and-feel, reads the
 * processor's current state, then joins the process-wide list of open editors and starts a 50 ms
 * timer. The destructor undoes this in reverse: it leaves the list, closes its menus and call-out,
 * and detaches every look-and-feel variant before those members are destroyed. The role tabs
 * mirror the "role" parameter through a ParameterAttachment. Section rows are computed from the
 * processor's atomics and cached, so refreshSectionRows can report whether a repaint-relevant
 * value changed.
 */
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
    wireControlActions();

    // Also made the process-wide default, so components without a look-and-feel of their own draw
    // with it; the destructor resets the default to nullptr.
    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    // Fonts that name no typeface were cached for the previous default.
    juce::Typeface::clearTypefaceCache();

    shownSection = processor.getCurrentSection();
    applyTooltipLanguage (processor.tooltipLang.load());
    // The strip for the peers already linked, so that the first size is the whole size: in a
    // host, a later change could come from a tick before the host has attached the window.
    shownPartnerCount = countShownPartners();
    rebuildPartnerMeters();
    // Clamps the count, applies the window size for the partner strip counted above, and lays out.
    setSectionCount (processor.numSections.load());
    // Asked once per opening: a failed check is retried by the next editor that opens.
    updateLink.handleEditorEvent (EditorUpdateLink::EditorEvent::opened);
    refreshUpdateIndicator();
    updateRoleVisibility();
    refreshMeterCaptions();

    // The transform is touched only when the stored zoom is not 1.
    readStoredZoom();
    // Joined last, so setEditorZoom calls from other editors reach this one only once it is fully
    // built.
    getOpenEditors().push_back (this);
    // 50 ms, so the audio thread's values are polled about 20 times a second.
    startTimer (50);
}

KestruneEditor::~KestruneEditor()
{
    // Leaving the list first means no other editor's linked zoom change can reach this one while
    // it is being torn down.
    auto& open = getOpenEditors();
    open.erase (std::remove (open.begin(), open.end(), this), open.end());
    dismissOwnMenus();

    // A call-out closes asynchronously and may outlive this editor: it must not keep pointing
    // at a look-and-feel member that is about to go.
    if (auto* callOut = openCallOut.getComponent())
    {
        callOut->setLookAndFeel (nullptr);

        if (auto* box = dynamic_cast<juce::CallOutBox*> (callOut))
            box->dismiss();
    }

    // Runs while the children still exist; the main lookAndFeel is not among the variants and is
    // released by setLookAndFeel (nullptr) below.
    clearOwnLookAndFeels();
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
    setLookAndFeel (nullptr);
    stopTimer();
}

std::vector<KestruneEditor*>& KestruneEditor::getOpenEditors()
{
    // A function-local static, shared by every editor in the process and created on the first
    // call.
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
        // Null is skipped, which covers the DrawableButtons held in unique_ptrs if they were never
        // made.
        if (component != nullptr && std::find (variants.begin(), variants.end(), &component->getLookAndFeel()) != variants.end())
            component->setLookAndFeel (nullptr);
    };

    // Sixteen rows, matching the sizes of the row button arrays.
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
        // Radio group 1: turning one tab on turns the other off; the language buttons use group 3
        // the same way.
        tab->setRadioGroupId (1);
        tab->setLookAndFeel (&roleTabLF);
    }

    addAndMakeVisible (instTabButton);
    addAndMakeVisible (vocalTabButton);

    // Without a "role" parameter the tabs get no onClick and currentRole reports roleNone.
    if (auto* role = processor.parameters.getParameter ("role"))
    {
        roleAttachment = std::make_unique<juce::ParameterAttachment> (*role, [this] (float value)
        {
            // The callback receives the unnormalised value, so truncating it gives the role index.
            const auto roleIndex = static_cast<int> (value);
            instTabButton.setToggleState (roleIndex == KestruneProcessor::roleInst, juce::dontSendNotification);
            vocalTabButton.setToggleState (roleIndex == KestruneProcessor::roleVocal, juce::dontSendNotification);
            updateRoleVisibility();
        });
        // Sets the tabs from the parameter's present value at once, without waiting for a change.
        roleAttachment->sendInitialUpdate();
        // setValueAsCompleteGesture takes unnormalised values, so 1 and 2 are role indices in the
        // parameter's own range.
        instTabButton.onClick = [this] { roleAttachment->setValueAsCompleteGesture (1.0f); };
        vocalTabButton.onClick = [this] { roleAttachment->setValueAsCompleteGesture (2.0f); };
    }

    vocalTabButton.renamable = true;
    vocalTabButton.setMouseCursor (juce::MouseCursor::IBeamCursor);

    // Fully transparent colours leave only the text visible over the tab underneath.
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffeaefe9));
    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setIndents (0, 0);
    nameEditor.setBorder ({});
    nameEditor.setTextToShowWhenEmpty ("name", juce::Colour (0xff7e7f83));
    // Added hidden; it stays invisible until a rename is begun.
    addChildComponent (nameEditor);
    addChildComponent (nameEditClickCatcher);

    for (auto* button : { &englishButton, &japaneseButton })
    {
        button->setClickingTogglesState (true);
        button->setRadioGroupId (3);
        button->setLookAndFeel (&langToggleLF);
        addChildComponent (*button);
    }

    // Exactly one of the pair is on: any language value other than 1 shows English.
    englishButton.setToggleState (processor.tooltipLang.load() != 1, juce::dontSendNotification);
    japaneseButton.setToggleState (processor.tooltipLang.load() == 1, juce::dontSendNotification);
}

//==============================================================================
void KestruneEditor::setSectionCount (int count)
{
    // For example, 0 becomes 1 and 20 becomes 16, and the window size and layout follow the
    // clamped value.
    appliedSectionCount = std::clamp (count, 1, 16);
    applyWindowSize();
    resized();
    repaint();
}

// Only the shared update checker broadcasts to the editor.
void KestruneEditor::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUpdateIndicator();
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
    // VOCAL always shows them; INST only when there is no role conflict and the target panel is
    // open.
    return role == KestruneProcessor::roleVocal
           || (role == KestruneProcessor::roleInst && ! processor.roleConflict.load() && processor.instTargetUiOpen.load());
}

//==============================================================================
SectionRowState KestruneEditor::computeSectionRowState (int index) const
{
    SectionRowState row;
    row.index = index;

    // An out-of-range index returns a default row whose only set field is its index.
    if (index < 0 || index >= KestruneProcessor::numSectionSlots)
        return row;

    const auto& section = processor.sections[(size_t) index];
    const auto slot = processor.linkSlot; // held for the whole computation
    const auto* entry = slot != nullptr ? &slot->vocalEntries[(size_t) index] : nullptr;

    row.learning = entry != nullptr && entry->learning.load();
    row.frozen = section.frozen.load();
    row.selfLufs = section.selfLufs.load();
    row.partnerLufs = section.partnerLufs.load();
    // A level must be above -119.5 to count, so a stored -120 means no measurement even on a
    // frozen row.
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
        // For example, an unfrozen row shows 0; the shown frozen row with 12.3 s analysed shows
        // 12.3; other frozen rows show their stored seconds.
        row.displaySeconds = ! row.frozen ? 0.0f : (row.shown && analysed > 0.05f ? analysed : row.seconds);
    }

    return row;
}

bool KestruneEditor::refreshSectionRows()
{
    bool changed = false;
    // The cache array has 17 entries, so every clamped index fits.
    const auto count = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);

    for (int i = 0; i < count; ++i)
    {
        const auto fresh = computeSectionRowState (i);
        auto& cached = sectionRowStates[(size_t) i];

        // A NaN compares unequal and so counts as a change.
        changed = changed || fresh.learning != cached.learning || fresh.shown != cached.shown
                  || fresh.complete != cached.complete || fresh.linkGroup != cached.linkGroup
                  || ! (fresh.selfLufs == cached.selfLufs) || ! (fresh.gainDb == cached.gainDb);
        // All fields are stored, though only the ones compared above decide whether a change is
        // reported.
        cached = fresh;
    }

    return changed;
}

//==============================================================================
void KestruneEditor::showCallOut (std::unique_ptr<juce::Component> content, juce::Rectangle<int> area)
{
    // Only one call-out is open at a time; the previous one is dismissed before the new one
    // launches.
    if (auto* previous = dynamic_cast<juce::CallOutBox*> (openCallOut.getComponent()))
        previous->dismiss();

    auto& box = juce::CallOutBox::launchAsynchronously (std::move (content), area, this);
    box.setLookAndFeel (&squareCallOutBoxLF);
    box.setArrowSize (0.0f);
    // Placed again now that the look's border and the arrow size are known.
    box.updatePosition (area, getLocalBounds());
    box.repaint();
    // A SafePointer, so it reads null once the box deletes itself after closing.
    openCallOut = &box;
}

// Top-level coordinates, not screen ones: the window's own place on the screen would
// otherwise shift the call-out.
juce::Rectangle<int> KestruneEditor::callOutAnchorOf (juce::Component& control) const
{
    return getTopLevelComponent()->getLocalArea (&control, control.getLocalBounds());
}
