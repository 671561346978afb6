// The update button: shown while a newer version is known, and its menu.
#include "editor/KestruneEditor.h"

#include "persistence/AppSettings.h"

namespace
{
    // PopupMenu reports 0 when the menu is dismissed without a choice, so neither id may be 0.
    enum UpdateItem
    {
        openReleasePageItem = 1,
        checkOnLaunchItem = 3
    };
}

juce::PopupMenu KestruneEditor::buildUpdateMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&settingsMenuLF);
    menu.addItem (openReleasePageItem, pickLanguageText ("Open release page", "リリースページを開く"));
    menu.addSeparator();
    // The tick reflects AppSettings at build time, so each opening shows the current setting.
    menu.addItem (checkOnLaunchItem, pickLanguageText ("Check for updates on launch", "起動時に更新を確認"), true,
                  AppSettings::getInstance()->getUpdateChecksEnabled());
    return menu;
}

void KestruneEditor::showUpdateMenu()
{
    // With no checker there is nothing to offer, and the menu is not shown.
    if (updateLink.getChecker() == nullptr)
        return;

    // The page is the one known when the menu opened, whatever a check stores meanwhile.
    const auto releaseUrl = UpdateChecker::getLatestSeenUrl();
    // The editor may be deleted before the async menu returns. In that case getComponent gives
    // null and the choice is dropped.
    juce::Component::SafePointer<KestruneEditor> editor (this);
    buildUpdateMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&updateButton),
                                     [editor, releaseUrl] (int id)
                                     {
                                         if (auto* e = editor.getComponent())
                                             e->onUpdateMenuResult (id, releaseUrl);
                                     });
}

void KestruneEditor::onUpdateMenuResult (int id, juce::String releaseUrl)
{
    // The release page opens only when a URL was known at the time the menu opened.
    if (id == openReleasePageItem && releaseUrl.isNotEmpty())
        openReleasePage (releaseUrl, pageOpener);
    else if (id == checkOnLaunchItem)
        toggleUpdateChecksOnLaunch();
}

void KestruneEditor::toggleUpdateChecksOnLaunch()
{
    // This flips the stored setting. On enabling, the checker is asked to check if a check is due.
    const auto enabled = ! AppSettings::getInstance()->getUpdateChecksEnabled();
    AppSettings::getInstance()->setUpdateChecksEnabled (enabled);

    if (enabled)
        if (const auto& checker = updateLink.getChecker())
            checker->checkIfDue();

    refreshUpdateIndicator();
}

void KestruneEditor::refreshUpdateIndicator()
{
    // The button shows only when a checker exists and a newer version is known.
    const auto available = updateLink.getChecker() != nullptr && UpdateChecker::isUpdateAvailable();
    updateButton.setVisible (available);

    if (available)
    {
        // CharPointer_UTF8 is needed because the text starts with a non-ASCII bullet character.
        updateButton.setButtonText (juce::String (juce::CharPointer_UTF8 ("● Update available")));
        updateButton.setTooltip (pickLanguageText ("An update is available.", "更新が利用可能です。"));
    }

    // The title bar makes room for the button, or takes the room back.
    resized();
    repaint();
}
