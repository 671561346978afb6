// Pictures of the gear's settings menu (with its submenus), the measurement menu in each mode
// and while another instance learns, the update menu, and the editor showing its update
// button, in English and Japanese.
#include "MenuSheet.h"
#include "PictureSet.h"
#include "PrivateSettingsFolder.h"

#include "editor/KestruneEditor.h"
#include "ui/SettingsMenuLF.h"

namespace
{
    // convertTo0to1 maps the role number into the parameter's normalised range.
    // handleUpdateNowIfNeeded then delivers any pending asynchronous update at once, so the
    // processor is already in the new role when an editor is built from it.
    void setRole (KestruneProcessor& processor, int role)
    {
        auto* parameter = processor.parameters.getParameter ("role");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
        processor.handleUpdateNowIfNeeded();
    }

    void writeMeasurementMenus (pictures::PictureWriter& writer, KestruneEditor& editor, KestruneProcessor& processor,
                                KestruneProcessor& partner, const juce::String& suffix)
    {
        SettingsMenuLF look;
        // Each mode pairs a file-name part with the value stored in measMode before that menu is
        // built.
        const std::pair<const char*, int> modes[] { { "lufs", 0 }, { "k-rms", 1 }, { "custom", 2 } };

        for (const auto& [name, mode] : modes)
        {
            processor.measMode = mode;
            pictures::writeMenu (writer, juce::String ("measurement-menu-") + name + "-" + suffix, editor.buildMeasurementMenu(), look,
                                 mode == 0 ? 301 : 0);
        }

        // Setting learning on the partner's first vocal entry gives the menu's state for another
        // instance learning. It is cleared right after so later pictures do not show it.
        partner.linkSlot->vocalEntries[0].learning = true;
        pictures::writeMenu (writer, "measurement-menu-learning-" + suffix, editor.buildMeasurementMenu(), look);
        partner.linkSlot->vocalEntries[0].learning = false;
        // Resets measMode to 0 so the editor pictures that follow are taken in the first mode.
        processor.measMode = 0;
    }

    void writeSettingsMenuPictures (pictures::PictureWriter& writer)
    {
        // Declared first so it is destroyed last, after the editors and processors. Its
        // constructor deletes the AppSettings instance, so the following call works on settings
        // kept in the temporary folder.
        pictures::PrivateSettingsFolder settingsFolder;
        // Records a newer release as seen, so that the update menu and the editor's update button
        // have something to show.
        AppSettings::getInstance()->setLatestSeen ("1.2.0", "https://example.com/releases/1.2.0");

        KestruneProcessor inst, vocal;
        setRole (inst, KestruneProcessor::roleInst);
        setRole (vocal, KestruneProcessor::roleVocal);
        SettingsMenuLF look;

        // Both processors are shared by the two language passes, so every field changed inside the
        // loop has to be reset before the next pass.
        for (const auto& language : pictures::languages)
        {
            const juce::String suffix (language.suffix);
            // The language is set before the editor is constructed, so the editor is built with
            // that language.
            inst.tooltipLang = language.japanese ? 1 : 0;
            inst.showTooltips = true;
            KestruneEditor editor (inst);
            editor.manualAddress = "https://example.com/manual";
            // The menus are pictured at zoom 1.25, and the editor is set back to 1.0 before its
            // own pictures are taken.
            editor.applyZoom (1.25f);

            pictures::writeMenu (writer, "settings-menu-" + suffix, editor.buildSettingsMenu(), look, 2);
            pictures::writeMenu (writer, "update-menu-" + suffix, editor.buildUpdateMenu(), look, 1);
            writeMeasurementMenus (writer, editor, inst, vocal, suffix);

            editor.applyZoom (1.0f);
            // Calling the timer callback once by hand refreshes the editor, so the update button
            // is in its state before the snapshot is taken.
            editor.timerCallback(); // one refresh, as the first timer tick does
            writer.write ("editor-update-available-" + suffix, editor, 1.0f);
            // Takes the right 300 pixels of the bottom 30-pixel strip of the editor, and snapshots
            // that corner at scale 3 for a close-up.
            const auto footerCorner = editor.getLocalBounds().removeFromBottom (30).removeFromRight (300);
            writer.writeImage ("editor-update-button-" + suffix, editor.createComponentSnapshot (footerCorner, true, 3.0f));
        }
    }

    // Adds this function to the registry under "settings-menus" during static initialisation.
    const pictures::Registration registration ("settings-menus", &writeSettingsMenuPictures);
}
