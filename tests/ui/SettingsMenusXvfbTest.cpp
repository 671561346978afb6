// The gear's two menus and the update menu on a real display: each opens from a real mouse
// click on its button, in the menu look, and a dismissal changes nothing; an editor closed
// while its menu is open leaves a later choice in that menu without effect (run under
// AddressSanitizer in CI: a choice reaching the deleted editor would be a use after free).

#include "editor/KestruneEditor.h"
#include "persistence/AppSettings.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/PeerMouse.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

struct KestruneEditorTestAccess
{
    static juce::Component& settingsButton (KestruneEditor& e) { return e.settingsButton; }
    static juce::Component& updateButton (KestruneEditor& e) { return e.updateButton; }
    static juce::LookAndFeel& menuLook (KestruneEditor& e) { return e.settingsMenuLF; }
};

namespace
{
using Access = KestruneEditorTestAccess;

const uitest::ScopedTempHome home;

int desktopWindows() { return juce::Desktop::getInstance().getNumComponents(); }

juce::Component* topDesktopWindow() { return juce::Desktop::getInstance().getComponent (desktopWindows() - 1); }

AppSettings& settings() { return *AppSettings::getInstance(); }

// Which button, which mouse button, and how many steps down the keyboard takes to reach an
// item that would change something.
struct MenuCase
{
    const char* name;
    std::function<juce::Component& (KestruneEditor&)> button;
    uitest::Button mouseButton;
    int downSteps;
};

const MenuCase menuCases[] {
    { "settings", [] (KestruneEditor& e) -> juce::Component& { return Access::settingsButton (e); }, uitest::Button::left, 2 },
    { "measurement", [] (KestruneEditor& e) -> juce::Component& { return Access::settingsButton (e); }, uitest::Button::right, 2 },
    { "update (left)", [] (KestruneEditor& e) -> juce::Component& { return Access::updateButton (e); }, uitest::Button::left, 1 },
    { "update (right)", [] (KestruneEditor& e) -> juce::Component& { return Access::updateButton (e); }, uitest::Button::right, 1 },
};

class MenusOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run through run-with-own-display.sh";
        settings().setLatestSeen ("9.9.0", "https://example.com/releases/9.9.0"); // shows the update button
        settings().setUpdateChecksEnabled (true);
        settings().setZoomLinked (true);
        settings().setEditorZoom (1.0f);
        processor.tooltipLang = 0;
        editor = std::make_unique<KestruneEditor> (processor);
        editor->pageOpener = [this] (const juce::StringArray&) { ++pagesOpened; return true; };
        ASSERT_TRUE (uitest::showFocusedOnDesktop (*editor));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        uitest::pumpMessages();
        editor.reset();
        uitest::pumpMessages();
    }

    // Clicks the button for real; the menu window it opened, or null.
    juce::Component* openMenu (const MenuCase& menuCase)
    {
        auto& button = menuCase.button (*editor);
        EXPECT_TRUE (button.isShowing()) << menuCase.name;
        const auto before = desktopWindows();
        uitest::PeerMouse mouse (button);
        mouse.click (button.getLocalBounds().getCentre().toFloat(), { menuCase.mouseButton });
        uitest::pumpUntil ([before] { return desktopWindows() == before + 1; });
        return desktopWindows() == before + 1 ? topDesktopWindow() : nullptr;
    }

    // What any item of the three menus could change.
    std::string state() const
    {
        return std::to_string (processor.showTooltips.load()) + std::to_string (processor.tooltipLang.load())
               + std::to_string (processor.measMode.load()) + std::to_string (settings().getUpdateChecksEnabled())
               + std::to_string (settings().getZoomLinked()) + std::to_string (settings().getEditorZoom())
               + std::to_string (pagesOpened);
    }

    static void waitUntilGone (juce::Component::SafePointer<juce::Component>& window)
    {
        uitest::pumpUntil ([&window] { return window == nullptr; });
    }

    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
    int pagesOpened = 0;
};

TEST_F (MenusOnScreen, EachMenuOpensFromItsButtonInTheMenuLookAndADismissalChangesNothing)
{
    for (const auto& menuCase : menuCases)
    {
        const auto before = state();
        const auto windows = desktopWindows();
        juce::Component::SafePointer<juce::Component> menu (openMenu (menuCase));
        ASSERT_NE (menu.getComponent(), nullptr) << menuCase.name;
        EXPECT_EQ (&menu->getLookAndFeel(), &Access::menuLook (*editor)) << menuCase.name;

        juce::PopupMenu::dismissAllActiveMenus();
        waitUntilGone (menu);
        EXPECT_EQ (menu.getComponent(), nullptr) << menuCase.name;
        EXPECT_EQ (desktopWindows(), windows) << menuCase.name;
        EXPECT_EQ (state(), before) << menuCase.name;
    }
}

TEST_F (MenusOnScreen, AChoiceArrivingAfterTheEditorClosedDoesNothing)
{
    for (const auto& menuCase : menuCases)
    {
        if (editor == nullptr)
            SetUp();

        juce::Component::SafePointer<juce::Component> menu (openMenu (menuCase));
        ASSERT_NE (menu.getComponent(), nullptr) << menuCase.name;
        const auto before = state();

        // The user picks an item; its result is delivered later, and the host closes the
        // window in between.
        for (int i = 0; i < menuCase.downSteps; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        editor.reset();

        waitUntilGone (menu);
        EXPECT_EQ (menu.getComponent(), nullptr) << menuCase.name;
        EXPECT_EQ (state(), before) << menuCase.name;
    }
}

TEST_F (MenusOnScreen, TheSameChoiceActsWhileTheEditorIsOpen)
{
    const std::pair<int, std::function<bool()>> expectedChanges[] {
        { 0, [this] { return processor.showTooltips.load(); } },
        { 1, [this] { return processor.measMode.load() == 1; } },
        { 2, [this] { return pagesOpened == 1; } },
    };

    for (const auto& [index, changed] : expectedChanges)
    {
        const auto& menuCase = menuCases[index];
        juce::Component::SafePointer<juce::Component> menu (openMenu (menuCase));
        ASSERT_NE (menu.getComponent(), nullptr) << menuCase.name;

        for (int i = 0; i < menuCase.downSteps; ++i)
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

        waitUntilGone (menu);
        uitest::pumpUntil (changed);
        EXPECT_TRUE (changed()) << menuCase.name << ": the keys reach the item the closed-editor case picks";
    }
}

TEST_F (MenusOnScreen, AMenuLeftOpenClosesWithTheEditor)
{
    juce::Component::SafePointer<juce::Component> menu (openMenu (menuCases[0]));
    ASSERT_NE (menu.getComponent(), nullptr);
    const auto before = state();

    editor.reset();
    waitUntilGone (menu);
    EXPECT_EQ (menu.getComponent(), nullptr) << "the closing editor dismisses its menu";
    EXPECT_EQ (state(), before);
}
} // namespace
