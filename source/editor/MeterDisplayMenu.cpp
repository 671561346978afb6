// The rail button's menu: meter display mode, RMS time, display range and peer bars.
#include "editor/EditorTexts.h"
#include "editor/KestruneEditor.h"
#include "engine/linking/InstanceRegistry.h"

namespace
{
// Peer items use firstPeerId plus the VOCAL number. The LUFS display ids 1 to 3 sit below
// firstPeerId, so the result handler reaches them through its final branch.
constexpr int rmsTimeId = 400, lockedNoteId = 399, displayRangeId = 200, firstPeerId = 100;
constexpr int momentaryId = 1, shortTermId = 2, integratedId = 3;
// This is the number of bits in the int32 hiddenVocalMask.
constexpr int peersWithMaskBit = 32;

// Only VOCAL numbers 1..32 have a bit in the mask; the others are always shown.
bool isPeerHidden (uint32_t mask, int vocalNumber)
{
    // VOCAL number 3 tests bit 1u << 2 = 4, so a mask of 0b100 hides it. Numbers 0 and 33 return
    // false.
    return vocalNumber >= 1 && vocalNumber <= peersWithMaskBit && (mask & (1u << (vocalNumber - 1))) != 0;
}

juce::String publishedName (const LinkSlot& slot)
{
    const auto name = slot.loadName();
    // A missing name gives an empty string, which the caller replaces with "Vo" plus the number.
    return name != nullptr ? juce::String::fromUTF8 (name->c_str()) : juce::String();
}
} // namespace

juce::PopupMenu KestruneEditor::buildMeterDisplayMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&settingsMenuLF);

    // measMode is not clamped here; any positive value gets the RMS items.
    const auto mode = processor.measMode.load();
    const auto display = processor.meterDispMode.load();

    if (mode > 0)
    {
        const bool learning = InstanceRegistry::getInstance().isAnyInstanceLearning();
        menu.addItem (rmsTimeId, "RMS Time: " + juce::String (processor.rmsTime.load(), 1) + " s ...", ! learning, false);

        if (learning)
            menu.addItem (lockedNoteId, lockedWhileMeasuringText (processor.tooltipLang.load()), false, false);
    }
    else
    {
        // The display values are 1 for Momentary, 0 for Short-term and 2 for Integrated, and each
        // item is ticked when its value is the current one.
        menu.addItem (momentaryId, pickLanguageText ("Momentary LUFS (400 ms)", "Momentary LUFS（400ミリ秒）"), true, display == 1);
        menu.addItem (shortTermId, pickLanguageText ("Short-term LUFS (3 s)", "Short-term LUFS（3秒）"), true, display == 0);
        menu.addItem (integratedId, pickLanguageText ("Integrated LUFS", "Integrated LUFS（積分値）"), true, display == 2);
    }

    menu.addSeparator();
    menu.addItem (displayRangeId, pickLanguageText ("Set display range...", "表示範囲を設定..."));

    // Peer items appear only while this instance has the Vocal role.
    if (currentRole() != KestruneProcessor::roleVocal)
        return menu;

    const auto peers = processor.getPeerVocalSlots();

    // The separator is added only when at least one peer exists.
    if (! peers.empty())
        menu.addSeparator();

    const auto mask = (uint32_t) processor.hiddenVocalMask.load();
    const bool japanese = processor.tooltipLang.load() == 1;

    for (const auto& peer : peers)
    {
        const auto number = peer->vocalNumber.load();

        // Peers without a VOCAL number yet get no item.
        if (number < 1)
            continue;

        auto name = publishedName (*peer);

        if (name.isEmpty())
            name = "Vo" + juce::String (number);

        const auto text = japanese ? name + juce::String (juce::CharPointer_UTF8 (" を表示")) : "Show " + name;
        // The item is ticked while the peer is shown; choosing it flips the peer's mask bit.
        menu.addItem (firstPeerId + number, text, true, ! isPeerHidden (mask, number));
    }

    return menu;
}

void KestruneEditor::showMeterDisplayMenu()
{
    // The menu may answer after this editor is gone.
    juce::Component::SafePointer<KestruneEditor> editor (this);
    buildMeterDisplayMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&railModeButton),
                                           [editor] (int id)
                                           {
                                               // A SafePointer becomes null once the editor is
                                               // deleted, so a late answer is dropped.
                                               if (editor != nullptr)
                                                   editor->onMeterDisplayMenuResult (id);
                                           });
}

void KestruneEditor::onMeterDisplayMenuResult (int id)
{
    // An id of 0 means the menu was dismissed without a choice.
    if (id == 0)
        return;

    // The range and RMS time ids (200, 400) are tested before the firstPeerId branch because both
    // are at least 100.
    if (id == displayRangeId)
    {
        showRangePopup (true, callOutAnchorOf (railModeButton));
    }
    else if (id == rmsTimeId)
    {
        showRmsTimePopup (callOutAnchorOf (railModeButton));
    }
    else if (id >= firstPeerId)
    {
        const auto number = id - firstPeerId;

        // Numbers above 32 have no bit, so those clicks change nothing except the repaint.
        if (number >= 1 && number <= peersWithMaskBit)
            processor.hiddenVocalMask.fetch_xor ((int32_t) (1u << (number - 1)));

        repaint();
    }
    else
    {
        // Id 1 stores 1, id 2 stores 0 and id 3 stores 2; for example, choosing Integrated (id 3)
        // stores 2.
        processor.meterDispMode.store (id == momentaryId ? 1 : id == shortTermId ? 0 : 2);
        refreshMeterCaptions();
        repaint();
    }
}
