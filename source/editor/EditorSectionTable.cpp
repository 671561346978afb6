// The sidebar's section list: one row per section (a click target, seven text cells and four
// icon buttons), the "ALL" row, the chevrons, and the per-tick refresh of the row texts.

#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "ui/Fonts.h"
#include "ui/SvgAssets.h"

#include <algorithm>
#include <cmath>

namespace
{
// Orange marks learning and match gains, teal marks a non-zero offset, and grey marks placeholders
// and idle icons.
constexpr juce::uint32 textColour = 0xffeaefe9, greyColour = 0xff7e7f83, orangeColour = 0xffe0922f, tealColour = 0xff7cf2c8;

// Groups 1 to 3 each get their own colour. Group 0 and any other value fall back to grey, so the
// cycle (group + 1) % 4 returns to grey after group 3.
juce::Colour linkGroupColour (int group)
{
    switch (group)
    {
        case 1: return juce::Colour (0xffc04a4a);
        case 2: return juce::Colour (0xff3ecf82);
        case 3: return juce::Colour (0xff4a82c0);
        default: return juce::Colour (greyColour);
    }
}

// The colour is written only when it differs, but the repaint always runs, so a right-click reset
// or an ALL-row click shows its new group at once.
void showLinkColour (SvgIconButton& button, int group)
{
    const auto colour = linkGroupColour (group);

    if (button.iconColours.normal != colour)
        button.iconColours.normal = colour;

    button.repaint();
}

// One decimal, halves to even, as the cells show levels.
float roundToTenth (float value)
{
    // For example, -18.25 * 10 = -182.5, which rounds to the even -182 and gives -18.2.
    return std::nearbyint (value * 10.0f) / 10.0f;
}

// Each level is rounded before subtracting, so the gain equals the difference of the two
// one-decimal numbers shown. For example, partner -18.26 rounds to -18.3 and self -21.04 rounds to
// -21.0, giving about +2.7.
float matchGainOf (const SectionRowState& row)
{
    return roundToTenth (row.partnerLufs) - roundToTenth (row.selfLufs);
}

// refreshSectionTable uses this field-by-field comparison to skip re-rendering a row whose
// snapshot has not moved since it was last drawn.
bool sameRow (const SectionRowState& a, const SectionRowState& b)
{
    // Floats by ==, so a NaN never counts as unchanged.
    return a.index == b.index && a.learning == b.learning && a.frozen == b.frozen && a.hasVocal == b.hasVocal
           && a.hasInst == b.hasInst && a.complete == b.complete && a.shown == b.shown && a.locked == b.locked
           && a.bypass == b.bypass && a.linkGroup == b.linkGroup && a.selfLufs == b.selfLufs && a.partnerLufs == b.partnerLufs
           && a.gainDb == b.gainDb && a.offsetDb == b.offsetDb && a.seconds == b.seconds && a.displaySeconds == b.displaySeconds;
}

// Colour and text are each written only when they differ from what the label holds. An unchanged
// cell is then left untouched on every tick.
void setCell (juce::Label& cell, const juce::String& text, juce::uint32 colour)
{
    if (cell.findColour (juce::Label::textColourId) != juce::Colour (colour))
        cell.setColour (juce::Label::textColourId, juce::Colour (colour));

    if (cell.getText() != text)
        cell.setText (text, juce::dontSendNotification);
}

// togglesOnClick makes the button keep an on/off state, which bypass and lock need. Of the row
// buttons, only reset asks for the hover highlight.
void styleIcon (SvgIconButton& button, const char* icon, juce::uint32 normal, bool togglesOnClick, bool hoverHighlight)
{
    button.icon = loadSvgResource (icon);
    button.iconColours.normal = juce::Colour (normal);
    button.setClickingTogglesState (togglesOnClick);
    button.boxed = false;
    button.hoverHighlight = hoverHighlight;
}
} // namespace

//==============================================================================
void KestruneEditor::buildSectionSidebar()
{
    sectionColumnLabel.setText ("Section", juce::dontSendNotification);
    // Passing true places the label to the left of the first section button.
    sectionColumnLabel.attachToComponent (&sectionButtons[0], true);
    addAndMakeVisible (sectionColumnLabel);

    sectionListContent.paintCallback = [this] (juce::Graphics& g) { paintSectionList (g); };
    // Passing false means the viewport does not delete the content component, which the editor
    // owns as a member.
    sectionListViewport.setViewedComponent (&sectionListContent, false);
    // Only the vertical scrollbar is shown; the list never scrolls sideways.
    sectionListViewport.setScrollBarsShown (true, false, false, false);
    sectionListViewport.setScrollBarThickness (8);
    sectionListViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (greyColour));
    addAndMakeVisible (sectionListViewport);

    for (auto& button : sectionButtons)
    {
        button.setButtonText ({});
        button.setClickingTogglesState (true);
        // Radio group 2 keeps at most one section button on. The attachment callback below still
        // sets every toggle explicitly from the parameter.
        button.setRadioGroupId (2);
        sectionListContent.addAndMakeVisible (button);
    }

    if (auto* section = processor.parameters.getParameter ("section"))
    {
        sectionAttachment.reset();
        // Any earlier attachment is released first. On each parameter change the callback rounds
        // the value to a slot index, turns only that button on and re-runs the layout.
        sectionAttachment = std::make_unique<juce::ParameterAttachment> (*section, [this] (float value)
        {
            const auto selected = juce::roundToInt (value);

            for (size_t i = 0; i < sectionButtons.size(); ++i)
                sectionButtons[i].setToggleState ((int) i == selected, juce::dontSendNotification);

            resized();
        });
        // This pushes the current parameter value through the callback, so the buttons match the
        // parameter before any change arrives.
        sectionAttachment->sendInitialUpdate();

        // Click handlers are wired only when the "section" parameter exists. selectSection also
        // returns early when no attachment was made.
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            sectionButtons[(size_t) i].onClick = [this, i] { selectSection (i); };
    }

    // The chevrons move one section at a time; stepSection clamps them at both ends.
    prevSectionButton.onClick = [this] { stepSection (-1); };
    nextSectionButton.onClick = [this] { stepSection (+1); };
    addAndMakeVisible (prevSectionButton);
    addAndMakeVisible (nextSectionButton);

    sectionsTitleLabel.setText ("SECTIONS", juce::dontSendNotification);
    sectionsTitleLabel.setJustificationType (juce::Justification::centredLeft);
    sectionsTitleLabel.setFont (makeMonoFont (18.0f, juce::Font::bold));
    sectionsTitleLabel.setColour (juce::Label::textColourId, juce::Colour (textColour));
    addChildComponent (sectionsTitleLabel);
}

void KestruneEditor::buildSectionTableHeaders()
{
    for (auto& column : sectionCells)
        for (auto& cell : column)
        {
            cell.setJustificationType (juce::Justification::centred);
            cell.setFont (makeMonoFont (10.5f));
            cell.setBorderSize ({});
            sectionListContent.addAndMakeVisible (cell);
        }

    // The loop below reads one header per label, so tableHeaderLabels must not hold more entries
    // than this list.
    const char* headers[] { "Vocal LUFS", "Inst LUFS", "Learn Time", "Match Gain", "Offset Gain", "Gain", "Bypass", "Reset", "Offset Link", "Lock" };

    for (size_t i = 0; i < tableHeaderLabels.size(); ++i)
    {
        auto& label = tableHeaderLabels[i];
        label.setText (headers[i], juce::dontSendNotification);
        label.setJustificationType (juce::Justification::centredRight);
        label.setFont (makeMonoFont (10.5f));
        // The first six headers belong to value columns and are grey. The last four name the icon
        // columns and use the text colour.
        label.setColour (juce::Label::textColourId, juce::Colour (i < 6 ? greyColour : textColour));
        addAndMakeVisible (label);
    }
}

void KestruneEditor::buildSectionTable()
{
    for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
    {
        const auto row = (size_t) i;
        // Bypass uses the text colour when active and turns grey when toggled on, meaning
        // bypassed. Lock starts as a grey unlock icon and switches to a lock icon in the text
        // colour when toggled.
        styleIcon (rowBypassButtons[row], "icon_bypass_svg", textColour, true, false);
        rowBypassButtons[row].iconColours.toggled = juce::Colour (greyColour);
        styleIcon (rowResetButtons[row], "icon_reset_svg", greyColour, false, true);
        styleIcon (rowLinkButtons[row], "icon_link_svg", greyColour, false, false);
        styleIcon (rowLockButtons[row], "icon_unlock_svg", greyColour, true, false);
        rowLockButtons[row].toggledIcon = loadSvgResource ("icon_lock_svg");
        rowLockButtons[row].iconColours.toggled = juce::Colour (textColour);
        wireSectionRowButtons (i);

        for (auto* button : { &rowBypassButtons[row], &rowResetButtons[row], &rowLinkButtons[row], &rowLockButtons[row] })
            sectionListContent.addAndMakeVisible (*button);
    }

    allRowLabel.setText ("ALL", juce::dontSendNotification);
    allRowLabel.setJustificationType (juce::Justification::centredRight);
    allRowLabel.setFont (makeMonoFont (14.0f, juce::Font::bold));
    allRowLabel.setColour (juce::Label::textColourId, juce::Colour (greyColour));
    addAndMakeVisible (allRowLabel);

    // The ALL buttons are added to the editor itself, not to the scrolling list content, so they
    // stay in place when the list scrolls.
    const std::pair<SvgIconButton*, const char*> allButtons[] { { &allBypassButton, "icon_bypass_svg" }, { &allResetButton, "icon_reset_svg" },
                                                                 { &allLinkButton, "icon_link_svg" }, { &allLockButton, "icon_unlock_svg" } };

    for (auto [button, icon] : allButtons)
    {
        button->icon = loadSvgResource (icon);
        button->iconColours.normal = juce::Colour (greyColour);
        button->boxed = false;
        addAndMakeVisible (*button);
    }

    wireAllSectionsButtons();
}

void KestruneEditor::wireSectionRowButtons (int row)
{
    auto& section = processor.sections[(size_t) row];
    auto& bypass = rowBypassButtons[(size_t) row];

    // By the time onClick runs, the button has already toggled itself. For a locked section the
    // toggle is set back to the stored bypass; otherwise the new state goes to the processor.
    bypass.onClick = [this, row, &section, &bypass]
    {
        if (section.locked.load())
            bypass.setToggleState (section.bypass.load(), juce::dontSendNotification); // refused: put back
        else
            processor.setSectionBypassed (row, bypass.getToggleState());
    };

    // Reset and link are ignored on a locked row; only the lock button acts there.
    rowResetButtons[(size_t) row].onClick = [this, row, &section]
    {
        if (! section.locked.load())
            processor.resetSectionUndoable (row);
    };

    // A left click advances the group 0→1→2→3→0; for example, group 3 becomes (3 + 1) % 4 = 0,
    // meaning unlinked. The icon takes its new colour when the row is next refreshed.
    rowLinkButtons[(size_t) row].onClick = [this, row, &section]
    {
        if (! section.locked.load())
            processor.setSectionLinkGroup (row, (section.linkGroup.load() + 1) % 4);
    };

    // A right click unlinks straight to group 0 and recolours the icon immediately, without
    // waiting for the row refresh.
    rowLinkButtons[(size_t) row].onRightClick = [this, row, &section]
    {
        if (section.locked.load())
            return;

        processor.setSectionLinkGroup (row, 0);
        showLinkColour (rowLinkButtons[(size_t) row], 0);
    };

    // Lock is never refused. The button's new toggle state is passed on as it is, which is how a
    // locked row gets unlocked.
    rowLockButtons[(size_t) row].onClick = [this, row]
    { processor.setSectionLocked (row, rowLockButtons[(size_t) row].getToggleState()); };
}

void KestruneEditor::wireAllSectionsButtons()
{
    // The count is clamped to the slot range, so the loops below stay inside the section arrays
    // even if numSections is out of range.
    const auto sectionsInUse = [this] { return std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots); };

    // Locked sections are left out of the test. If every unlocked section in use is already
    // bypassed, the click un-bypasses all; otherwise it bypasses all. For example, A unlocked and
    // bypassed with B locked and not bypassed leads to un-bypass.
    allBypassButton.onClick = [this, sectionsInUse]
    {
        bool everyUnlockedBypassed = true;

        for (int i = 0; i < sectionsInUse(); ++i)
            if (! processor.sections[(size_t) i].locked.load() && ! processor.sections[(size_t) i].bypass.load())
                everyUnlockedBypassed = false;

        processor.setAllSectionsBypassed (! everyUnlockedBypassed);
    };

    allResetButton.onClick = [this] { processor.clearAllSections(); };

    // The ALL link group is the editor's own counter and is never read back from the sections. It
    // therefore cycles on its own, regardless of the groups the rows show.
    allLinkButton.onClick = [this]
    {
        allLinkGroup = (allLinkGroup + 1) % 4;
        processor.setAllSectionsLinkGroup (allLinkGroup);
        showLinkColour (allLinkButton, allLinkGroup);
    };

    allLinkButton.onRightClick = [this]
    {
        allLinkGroup = 0;
        processor.setAllSectionsLinkGroup (0);
        showLinkColour (allLinkButton, 0);
    };

    // All sections in use get locked unless every one is already locked, in which case they are
    // unlocked. With zero sections in use, allLocked stays true and the call asks to unlock.
    allLockButton.onClick = [this, sectionsInUse]
    {
        bool allLocked = true;

        for (int i = 0; i < sectionsInUse(); ++i)
            allLocked = allLocked && processor.sections[(size_t) i].locked.load();

        processor.setAllSectionsLocked (! allLocked);
    };
}

//==============================================================================
void KestruneEditor::selectSection (int section)
{
    // Without the attachment there is no parameter to drive, so the request is dropped.
    if (sectionAttachment == nullptr)
        return;

    // The requested index is stored and the counter bumped before the parameter changes. The
    // counter moves even when the same section is picked twice.
    processor.requestedSection = section;
    processor.sectionRequestCount.fetch_add (1);
    // A complete gesture wraps the change in begin and end, so the host sees it as one edit.
    sectionAttachment->setValueAsCompleteGesture ((float) section);
}

void KestruneEditor::stepSection (int delta)
{
    const auto count = processor.numSections.load();
    // The target is the processor's current section plus delta, clamped to 0..count-1, with a
    // count of 0 treated as 1. For example, count 3, current 2 and delta +1 give 3, which clamps
    // to 2.
    const auto target = std::clamp (processor.getCurrentSection() + delta, 0, std::max (count, 1) - 1);
    int current = 0;

    // The parameter's own value is denormalised and clamped the same way. When the target equals
    // it nothing is sent, so a chevron at either end does nothing.
    if (auto* section = processor.parameters.getParameter ("section"))
        current = std::clamp (juce::roundToInt (section->convertFrom0to1 (section->getValue())), 0, std::max (count, 1) - 1);

    if (target == current || sectionAttachment == nullptr)
        return;

    selectSection (target);
}

//==============================================================================
void KestruneEditor::refreshSectionTable()
{
    // Only rows of sections in use are refreshed; rows beyond the count keep what they last
    // showed.
    const auto count = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);

    for (int i = 0; i < count; ++i)
    {
        const auto& row = sectionRowStates[(size_t) i];
        auto& rendered = renderedRows[(size_t) i];
        const auto storedSeconds = processor.sections[(size_t) i].seconds.load();
        const auto& hold = matchGainHolds[(size_t) i];
        // A match-gain hold keeps its countdown inside refreshSectionCells. While one is running
        // without both levels present, the row must be redrawn each tick even if its snapshot is
        // unchanged.
        const bool holdRunning = ! (row.hasVocal && row.hasInst && ! row.learning) && hold.held; // counts down, then drops
        const bool learnEndRunning = ! row.learning && learnEndHolds[(size_t) i] > 0;

        // A row is skipped only if its snapshot, the stored learn seconds and every hold match
        // what was last drawn. storedSeconds is checked on its own because cell 3 reads it from
        // the processor, not from the snapshot.
        if (rendered.valid && sameRow (rendered.row, row) && rendered.storedSeconds == storedSeconds && ! holdRunning && ! learnEndRunning)
            continue;

        refreshSectionCells (i, row);
        rendered = { row, storedSeconds, true };
    }
}

void KestruneEditor::refreshSectionCells (int i, const SectionRowState& row)
{
    const auto r = (size_t) i;
    const auto matchGain = matchGainOf (row);
    const auto offset = row.offsetDb;
    auto& hold = matchGainHolds[r];

    // Column 0: the match gain, held a moment after a level goes away.
    if (! row.learning && row.hasVocal && row.hasInst)
    {
        // With both levels present and no learn running, the gain is shown and a 3-tick hold is
        // armed. If a level then goes while the section stays frozen, the next three refreshes
        // show the held gain (ticks 3→2→1→0), and the fourth shows the placeholder.
        hold = { matchGain, true, 3 };
        setCell (sectionCells[0][r], formatSignedNumber (matchGain), greyColour);
    }
    else if (! row.learning && row.frozen && hold.held && hold.ticks > 0)
    {
        --hold.ticks;
        setCell (sectionCells[0][r], formatSignedNumber (hold.gainDb), greyColour);
    }
    else
    {
        hold = {};
        setCell (sectionCells[0][r], noValueText(), greyColour);
    }

    // The offset cell takes its colour from the row's link group, matching the link icon.
    setCell (sectionCells[1][r], formatSignedNumber (offset), linkGroupColour (row.linkGroup).getARGB());

    // The partner level is shown only when an instrument level exists.
    if (row.hasInst)
        setCell (sectionCells[2][r], juce::String (row.partnerLufs, 1), textColour);
    else
        setCell (sectionCells[2][r], noValueText(), greyColour);

    // The stored seconds come from the processor, not the snapshot, so a frozen section shows the
    // time its learn took.
    const auto storedSeconds = processor.sections[r].seconds.load();

    // During a learn, the live seconds are shown. Afterwards a frozen section shows its stored
    // time if positive; otherwise "--", which asPanelValue later turns into the placeholder.
    if (row.learning)
        setCell (sectionCells[3][r], juce::String (row.seconds, 1) + " s", textColour);
    else if (row.frozen && storedSeconds > 0.0f)
        setCell (sectionCells[3][r], juce::String (storedSeconds, 1) + " s", textColour);
    else
        setCell (sectionCells[3][r], "--", greyColour);

    // Cell 4 carries the dB unit; the VOCAL panel strips it again when copying the value.
    if (row.learning)
        setCell (sectionCells[4][r], noValueText(), orangeColour);
    else if (row.complete)
        setCell (sectionCells[4][r], formatGainDb (matchGain), orangeColour);
    else
        setCell (sectionCells[4][r], noValueText(), greyColour);

    // Offsets of at least 0.05 dB in magnitude, which read as non-zero at one decimal, are teal.
    // For example, 0.04 shows "+0.0 dB" in grey.
    setCell (sectionCells[5][r], formatGainDb (offset), std::abs (offset) >= 0.05f ? tealColour : greyColour);

    // Column 6 reads "Learning" until the result is frozen, at most 10 ticks after the learn.
    auto& learnEnd = learnEndHolds[r];

    // The value is 10 during a learn and 0 once frozen; otherwise it counts down. After a learn
    // stops, "Learning" therefore stays for up to 10 refreshes, cut short as soon as the section
    // is frozen.
    if (row.learning)
        learnEnd = 10;
    else if (row.frozen)
        learnEnd = 0;
    else if (learnEnd > 0)
        --learnEnd;

    if (row.learning || learnEnd >= 1)
        setCell (sectionCells[6][r], "Learning", orangeColour);
    else
    {
        // The offset is rounded to a tenth before adding, so the total equals the sum of the match
        // gain and offset as shown. A bypassed row shows the total in grey.
        const auto total = matchGain + roundToTenth (offset);
        const auto shownColour = row.bypass ? greyColour : textColour;

        // A frozen row with both levels shows the total. An unfrozen row with a non-zero offset
        // shows the offset alone, since there is no match gain yet. Anything else shows the
        // placeholder.
        if (row.frozen && row.hasVocal && row.hasInst)
            setCell (sectionCells[6][r], formatSignedNumber (total), shownColour);
        else if (! row.frozen && std::abs (offset) >= 0.05f)
            setCell (sectionCells[6][r], formatSignedNumber (offset), shownColour);
        else
            setCell (sectionCells[6][r], noValueText(), greyColour);
    }

    // Button states and the link icon follow the snapshot only where they differ. This also undoes
    // a toggle the processor refused.
    if (rowBypassButtons[r].getToggleState() != row.bypass)
        rowBypassButtons[r].setToggleState (row.bypass, juce::dontSendNotification);

    if (rowLockButtons[r].getToggleState() != row.locked)
        rowLockButtons[r].setToggleState (row.locked, juce::dontSendNotification);

    const auto linkColour = linkGroupColour (row.linkGroup);

    if (rowLinkButtons[r].iconColours.normal != linkColour)
    {
        rowLinkButtons[r].iconColours.normal = linkColour;
        rowLinkButtons[r].repaint();
    }
}
