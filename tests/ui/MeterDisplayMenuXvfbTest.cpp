// The rail button's meter display menu on a real desktop: opened by a click through the
// window's peer, dismissed, answered, and left open while the editor closes. Needs an X
// display: CTest gives each test a virtual display of its own (label "xvfb").

#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "ui/RangeEditPopup.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/PeerMouse.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <memory>

struct KestruneEditorTestAccess
{
    static juce::Button& railButton (KestruneEditor& e) { return e.railModeButton; }
    static juce::LookAndFeel& menuLook (KestruneEditor& e) { return e.settingsMenuLF; }
};

namespace
{
using Access = KestruneEditorTestAccess;

const uitest::ScopedTempHome home;

int desktopWindows() { return juce::Desktop::getInstance().getNumComponents(); }

class MeterMenuOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run through run-with-own-display.sh";
        processordriving::setRole (processor, KestruneProcessor::roleVocal);
        processor.meterDispMode = 0;
        editor = std::make_unique<KestruneEditor> (processor);
        // Away from the screen's corner, so screen and window coordinates differ.
        editor->setTopLeftPosition (120, 90);
        ASSERT_TRUE (uitest::showFocusedOnDesktop (*editor));
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        uitest::pumpMessages();
        editor.reset();
        uitest::pumpMessages();
    }

    // A real click on the rail button; returns the menu's window.
    juce::Component* clickRailButton()
    {
        const auto before = desktopWindows();
        auto& button = Access::railButton (*editor);
        uitest::PeerMouse mouse (button);
        mouse.click (button.getLocalBounds().getCentre().toFloat());
        uitest::pumpUntil ([before] { return desktopWindows() == before + 1; });
        return desktopWindows() == before + 1 ? juce::Desktop::getInstance().getComponent (desktopWindows() - 1) : nullptr;
    }

    // Picks the item at `position` with the keyboard and waits until the menu has closed.
    static void chooseItem (juce::Component& menuWindow, int position)
    {
        juce::Component::SafePointer<juce::Component> menu (&menuWindow);

        for (int i = 0; i < position; ++i)
            menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (uitest::pumpUntil ([&menu] { return menu == nullptr; })) << "the menu closes";
    }

    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
};

TEST_F (MeterMenuOnDesktop, ClickOpensTheMenuInTheMenuLookAndDismissalChangesNothing)
{
    const auto before = desktopWindows();
    auto* menuWindow = clickRailButton();
    ASSERT_NE (menuWindow, nullptr);
    EXPECT_EQ (&menuWindow->getLookAndFeel(), &Access::menuLook (*editor));

    // Opens under the rail button.
    const auto rail = Access::railButton (*editor).getScreenBounds();
    EXPECT_NEAR (menuWindow->getScreenBounds().getX(), rail.getX(), 8);
    EXPECT_GE (menuWindow->getScreenBounds().getY(), rail.getBottom() - 8);

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (uitest::pumpUntil ([before] { return desktopWindows() == before; }));
    EXPECT_EQ (desktopWindows(), before);
    EXPECT_EQ (processor.meterDispMode.load(), 0);
    EXPECT_EQ (editor->getOpenCallOut(), nullptr);
}

TEST_F (MeterMenuOnDesktop, ChosenItemsAct)
{
    auto* menuWindow = clickRailButton();
    ASSERT_NE (menuWindow, nullptr);
    chooseItem (*menuWindow, 1); // Momentary LUFS (400 ms)
    EXPECT_EQ (processor.meterDispMode.load(), 1);
    EXPECT_EQ (Access::railButton (*editor).getButtonText(), "Momentary LUFS");

    // "Set display range...": the call-out opens at the rail button, in the window.
    menuWindow = clickRailButton();
    ASSERT_NE (menuWindow, nullptr);
    chooseItem (*menuWindow, 4);
    uitest::pumpUntil ([this] { return editor->getOpenCallOut() != nullptr; });
    auto* box = editor->getOpenCallOut();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (dynamic_cast<RangeEditPopup*> (box->getChildComponent (0)), nullptr);
    const auto rail = Access::railButton (*editor).getBoundsInParent();
    EXPECT_TRUE (box->getBounds().expanded (2).intersects (rail)) << box->getBounds().toString() << " / " << rail.toString();
    EXPECT_LE (box->getY(), rail.getBottom());
}

TEST_F (MeterMenuOnDesktop, EditorClosedWhileTheMenuIsOpen)
{
    auto* menuWindow = clickRailButton();
    ASSERT_NE (menuWindow, nullptr);
    juce::Component::SafePointer<juce::Component> menu (menuWindow);

    editor.reset();
    if (menu != nullptr)
        chooseItem (*menu, 4);
    juce::PopupMenu::dismissAllActiveMenus();
    uitest::pumpUntil ([&menu] { return menu == nullptr; });

    EXPECT_EQ (menu.getComponent(), nullptr);
    EXPECT_EQ (processor.meterDispMode.load(), 0);
}
} // namespace
