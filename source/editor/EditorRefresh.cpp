// The editor's one timer: every 50 ms it polls the processor, its own link slot and the
// partners' slots and hands the values to the refresh steps of each area. Nothing outside the
// editor calls into it; no pointer to a partner or slot is kept from one tick to the next.

#include "editor/KestruneEditor.h"

namespace
{
// The first section whose learn is running in the own slot, or -1.
int learningSectionOf (const std::shared_ptr<LinkSlot>& slot)
{
    if (slot != nullptr)
        for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
            if (slot->vocalEntries[(size_t) i].learning.load())
                return i;

    return -1;
}
} // namespace

void KestruneEditor::timerCallback()
{
    const auto learningSection = learningSectionOf (processor.linkSlot);
    const bool learningShown = learningSection >= 0;
    shownSection = learningShown ? learningSection : processor.displayedSection.load();

    const bool rowsChanged = refreshSectionRows();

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

    refreshRoleTabTexts();

    if (processor.numSections.load() != appliedSectionCount)
    {
        setSectionCount (processor.numSections.load());
        updateRoleVisibility();
    }

    refreshPartnerMeters();
    refreshLinkStatus();

    if (undoButton != nullptr)
        undoButton->setEnabled (! processor.undoStack.empty());

    if (redoButton != nullptr)
        redoButton->setEnabled (! processor.redoStack.empty());

    refreshAbControls();

    refreshVocalChart (learningShown);

    if (role == KestruneProcessor::roleVocal)
    {
        refreshVocalMeters();
        refreshSectionTable();
        refreshSectionInfo (learningShown);
        refreshHistoryControls();
        refreshLearnButton (rowsChanged);
        return;
    }

    if (role == KestruneProcessor::roleInst)
    {
        processor.pollInstLearn();

        if (conflict == 0 && open == 1)
        {
            refreshInstTargetPanel (processor.instLearnRunning.load());
            refreshInstMeters();
        }
    }
}

// Every role shows the A/B buttons. The toggle is compared with the slot itself, not with the
// slot last seen: a click toggles the button before the processor has switched (or refused),
// and an undo may bring the other slot back.
void KestruneEditor::refreshAbControls()
{
    lastAbSlot = processor.currentAB;
    const bool onB = lastAbSlot == 1;

    if (abButton.getToggleState() != onB)
        abButton.setToggleState (onB, juce::dontSendNotification);

    const juce::String copyText (onB ? "B > A" : "A > B");

    if (abCopyButton.getButtonText() != copyText)
        abCopyButton.setButtonText (copyText);
}
