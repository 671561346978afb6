// The gear's measurement menu (right click) and the custom weighting overlay it opens.
#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "engine/linking/InstanceRegistry.h"

#include <algorithm>

namespace
{
    enum MeasurementItem
    {
        lufsItem = 300,
        kRmsItem = 301,
        customRmsItem = 302,
        lockedNoteItem = 399,
        rmsTimeItem = 400,
        customSettingsItem = 401
    };

    int clampedMode (const KestruneProcessor& processor) { return std::clamp ((int) processor.measMode.load(), 0, 2); }
}

juce::PopupMenu KestruneEditor::buildMeasurementMenu()
{
    const auto learning = InstanceRegistry::getInstance().isAnyInstanceLearning();
    const auto mode = clampedMode (processor);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&settingsMenuLF);
    menu.addSectionHeader (pickLanguageText ("Measurement Mode", "測定モード"));
    menu.addItem (lufsItem, "LUFS", ! learning, mode == 0);
    menu.addItem (kRmsItem, "K-weighted RMS", ! learning, mode == 1);
    menu.addItem (customRmsItem, "Custom Weighted RMS", ! learning, mode == 2);

    if (learning)
        menu.addItem (lockedNoteItem, lockedWhileMeasuringText (processor.tooltipLang.load()), false, false);

    if (mode != 0)
    {
        menu.addSeparator();
        menu.addItem (rmsTimeItem, "RMS Time: " + juce::String (processor.rmsTime.load(), 1) + " s ...", ! learning, false);
    }

    if (mode == 2)
        menu.addItem (customSettingsItem, pickLanguageText ("Custom Settings...", "Custom設定..."));

    return menu;
}

void KestruneEditor::showMeasurementMenu()
{
    // The menu can outlive this editor: the host may close the window while it is open.
    juce::Component::SafePointer<KestruneEditor> editor (this);
    buildMeasurementMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                          [editor] (int id)
                                          {
                                              if (auto* e = editor.getComponent())
                                                  e->onMeasurementMenuResult (id);
                                          });
}

void KestruneEditor::onMeasurementMenuResult (int id)
{
    if (id >= lufsItem && id <= customRmsItem)
    {
        // Learning may have started since the menu opened.
        const auto mode = id - lufsItem;
        if (mode == clampedMode (processor) || InstanceRegistry::getInstance().isAnyInstanceLearning())
            return;

        processor.setMeasurementSettings (mode, processor.rmsTime.load());
        InstanceRegistry::getInstance().shareMeasurementSettings (&processor, processor.measMode.load(), processor.rmsTime.load());
        refreshMeterCaptions();
        repaint();
    }
    else if (id == rmsTimeItem)
    {
        showRmsTimePopup (callOutAnchorOf (settingsButton));
    }
    else if (id == customSettingsItem)
    {
        openCustomWeightingOverlay();
    }
}

void KestruneEditor::openCustomWeightingOverlay()
{
    if (customWeightingOverlay == nullptr)
    {
        customWeightingOverlay = std::make_unique<CustomWeightedRmsEditor> (processor);
        // Kept in front of every sibling: a partner bar added later while it is open goes
        // behind it instead of over it, and takes none of its clicks.
        customWeightingOverlay->setAlwaysOnTop (true);
        addAndMakeVisible (*customWeightingOverlay);
    }

    // Loads the working copy from the processor and shows it over the whole window.
    customWeightingOverlay->open (getLocalBounds());
}
