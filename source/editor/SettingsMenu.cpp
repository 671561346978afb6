// The gear's settings menu: language, tooltips, manual, zoom, updates, version.
#include "editor/KestruneEditor.h"

#include "ManualAddress.h"
#include "persistence/AppSettings.h"
#include "persistence/VersionText.h"

#include <array>
#include <cmath>

namespace
{
    // The zoom steps of the menu, item ids 20..27 in this order.
    constexpr std::array<float, 8> zoomSteps { 0.5f, 0.75f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 2.0f };
    // Zoom step i has item id 20 + i, so id 25 gives 1.25.
    constexpr int firstZoomId = 20;

    // These ids must differ from each other and stay outside 20..27, which default in
    // onSettingsMenuResult reads as zoom steps.
    enum SettingsItem
    {
        showTooltipsItem = 2,
        openManualItem = 3,
        checkOnLaunchItem = 4,
        versionItem = 6,
        openReleasePageItem = 8,
        englishItem = 11,
        japaneseItem = 12,
        zoomLinkedItem = 41
    };

    juce::String percentText (float zoom) { return juce::String (juce::roundToInt (zoom * 100.0f)) + "%"; }
}

juce::String KestruneEditor::builtManualAddress()
{
    return kestr::manualAddress;
}

juce::PopupMenu KestruneEditor::buildSettingsMenu()
{
    const auto language = processor.tooltipLang.load();
    auto* settings = AppSettings::getInstance();

    juce::PopupMenu languageMenu;
    languageMenu.setLookAndFeel (&settingsMenuLF);
    languageMenu.addItem (englishItem, "English", true, language == 0);
    languageMenu.addItem (japaneseItem, "Japanese", true, language == 1);

    juce::PopupMenu zoomMenu;
    zoomMenu.setLookAndFeel (&settingsMenuLF);
    zoomMenu.addSectionHeader (pickLanguageText ("Current", "現在") + ": " + percentText (userZoom));

    for (size_t i = 0; i < zoomSteps.size(); ++i)
        zoomMenu.addItem (firstZoomId + (int) i, percentText (zoomSteps[i]), true, std::abs (userZoom - zoomSteps[i]) < 0.01f);

    zoomMenu.addSeparator();
    zoomMenu.addItem (zoomLinkedItem, pickLanguageText ("Apply to all instances", "全インスタンスに反映"), true,
                      settings->getZoomLinked());

    juce::PopupMenu menu;
    menu.setLookAndFeel (&settingsMenuLF);
    menu.addSubMenu (pickLanguageText ("Tooltip Language", "ツールチップ言語"), languageMenu);
    menu.addItem (showTooltipsItem, pickLanguageText ("Show tooltips", "ツールチップを表示"), true, processor.showTooltips.load());
    // Greyed out when no manual address is known, matching the check in the handler.
    menu.addItem (openManualItem, pickLanguageText ("Open manual", "マニュアルを開く"), manualAddress.isNotEmpty(), false);
    menu.addSubMenu (pickLanguageText ("UI Zoom", "表示サイズ"), zoomMenu);
    menu.addSeparator();

    // The release page item appears only while a checker exists and an update has been seen.
    if (updateLink.getChecker() != nullptr && UpdateChecker::isUpdateAvailable())
        menu.addItem (openReleasePageItem, pickLanguageText ("Open release page", "リリースページを開く"));

    menu.addItem (checkOnLaunchItem, pickLanguageText ("Check for updates on launch", "起動時に更新を確認"), true,
                  settings->getUpdateChecksEnabled());
    menu.addSeparator();
    // The version line is disabled, so it shows information only and never returns an id.
    menu.addItem (versionItem,
                  pickLanguageText ("Version info  Version: ", "バージョン情報  Version：") + versiontext::currentVersion,
                  false, false);
    return menu;
}

void KestruneEditor::showSettingsMenu()
{
    // The menu can outlive this editor: the host may close the window while it is open.
    juce::Component::SafePointer<KestruneEditor> editor (this);
    // The callback runs after this function has returned, so it reaches the editor only through
    // the safe pointer.
    buildSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                                       [editor] (int id)
                                       {
                                           if (auto* e = editor.getComponent())
                                               e->onSettingsMenuResult (id);
                                       });
}

void KestruneEditor::onSettingsMenuResult (int id)
{
    // A dismissed menu returns 0, which matches no case and falls outside the zoom ids, so nothing
    // changes.
    switch (id)
    {
        case englishItem: setTooltipLanguage (0); return;
        case japaneseItem: setTooltipLanguage (1); return;

        case showTooltipsItem:
        {
            // The processor's flags are shared with the audio thread: invert in one atomic step.
            auto shown = processor.showTooltips.load();
            // On failure, compare_exchange_weak reloads the current value into shown, so the loop
            // retries until one flip succeeds.
            while (! processor.showTooltips.compare_exchange_weak (shown, ! shown)) {}
            // The tooltip window is rebuilt so the new setting takes effect.
            rebuildTooltipWindow();
            return;
        }

        // Opened like the release page: checked address, argument list, never a shell.
        case openManualItem:
            if (manualAddress.isNotEmpty())
                openReleasePage (manualAddress, pageOpener);
            return;

        case openReleasePageItem:
            // The page is opened only when a checker exists and a latest URL has been seen.
            if (updateLink.getChecker() != nullptr)
                if (const auto url = UpdateChecker::getLatestSeenUrl(); url.isNotEmpty())
                    openReleasePage (url, pageOpener);
            return;

        case checkOnLaunchItem: toggleUpdateChecksOnLaunch(); return;

        case zoomLinkedItem:
        {
            // Flips the shared linked setting. Turning it off leaves every editor at its current
            // zoom.
            const auto linked = ! AppSettings::getInstance()->getZoomLinked();
            AppSettings::getInstance()->setZoomLinked (linked);

            if (linked)
                setEditorZoom (userZoom); // every open editor takes this one's zoom
            return;
        }

        default:
            // Ids 20 to 27 pick a zoom step: id 25, for example, selects 1.25.
            if (id >= firstZoomId && id < firstZoomId + (int) zoomSteps.size())
                setEditorZoom (zoomSteps[(size_t) (id - firstZoomId)]);
            return;
    }
}
