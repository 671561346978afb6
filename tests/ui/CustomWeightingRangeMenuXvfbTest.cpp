// The response graph's range menu on a real desktop. Needs an X display: CTest gives each
// test a virtual display of its own (label "xvfb").
#include <gtest/gtest.h>

#include "customweighting/CustomWeightedRmsEditor.h"
#include "engine/processor/KestruneProcessor.h"
#include "persistence/AppSettings.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"

#include <memory>

namespace
{
    // A popup menu opens as one more top-level desktop window, so this count detects it.
    int desktopWindows() { return juce::Desktop::getInstance().getNumComponents(); }

    struct RangeMenuOnDesktop : ::testing::Test
    {
        // The window is shown and focused before the overlay is added and opened. The pump lets
        // the messages that opening posts run.
        void SetUp() override
        {
            ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "run through run-with-own-display.sh";
            delete AppSettings::getInstance();
            window.setBounds (40, 40, 900, 600);
            ASSERT_TRUE (uitest::showFocusedOnDesktop (window));
            overlay = std::make_unique<CustomWeightedRmsEditor> (processor);
            window.addChildComponent (*overlay);
            overlay->open (window.getLocalBounds());
            uitest::pumpMessages();
        }

        void TearDown() override
        {
            // Menus are dismissed and their messages pumped before the overlay and window are
            // destroyed, so no menu outlives what it points into.
            juce::PopupMenu::dismissAllActiveMenus();
            uitest::pumpMessages();
            overlay.reset();
            window.removeFromDesktop();
            delete AppSettings::getInstance();
        }

        // Clicks the range button and waits for exactly one new desktop window. Returns the newest
        // one, or nullptr if the count did not rise by one.
        juce::Component* openMenu()
        {
            const auto before = desktopWindows();
            auto& button = overlay->graph.rangeButton;
            uitest::click (button, button.getLocalBounds().getCentre().toFloat());
            uitest::pumpUntil ([before] { return desktopWindows() == before + 1; });
            return desktopWindows() == before + 1 ? juce::Desktop::getInstance().getComponent (desktopWindows() - 1) : nullptr;
        }

        // Picks the first item ("6 dB") with the keyboard, as a user may.
        static void chooseFirstItem (juce::Component& menuWindow)
        {
            // Down highlights the first item and Return chooses it.
            menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            menuWindow.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        }

        uitest::ScopedTempHome home;
        KestruneProcessor processor;
        juce::Component window;
        std::unique_ptr<CustomWeightedRmsEditor> overlay;
    };
}

TEST_F (RangeMenuOnDesktop, OpensInTheMenuLookAndADismissalChangesNothing)
{
    const auto before = desktopWindows();
    auto* menuWindow = openMenu();
    ASSERT_NE (menuWindow, nullptr);
    EXPECT_EQ (&menuWindow->getLookAndFeel(), &overlay->menuLookAndFeel);

    juce::PopupMenu::dismissAllActiveMenus();
    uitest::pumpUntil ([before] { return desktopWindows() == before; });
    EXPECT_EQ (desktopWindows(), before);
    // A dismissal keeps the 24 dB range the overlay opened with.
    EXPECT_EQ (overlay->graphRangeDb, 24.0f);
    EXPECT_EQ (overlay->graph.rangeButton.getButtonText(), "24 dB");

    menuWindow = openMenu();
    ASSERT_NE (menuWindow, nullptr);
    chooseFirstItem (*menuWindow);
    // The choice arrives through the message loop, so the test pumps until the range changes.
    uitest::pumpUntil ([this] { return overlay->graphRangeDb == 6.0f; });
    EXPECT_EQ (overlay->graphRangeDb, 6.0f);
    EXPECT_EQ (overlay->graph.rangeButton.getButtonText(), "6 dB");
}

// The window (and the overlay with it) may close while the menu is still open.
TEST_F (RangeMenuOnDesktop, AMenuAnsweringAfterTheOverlayIsGoneTouchesNothing)
{
    auto* menuWindow = openMenu();
    ASSERT_NE (menuWindow, nullptr);
    // The overlay is destroyed while its menu window stays on the desktop.
    overlay.reset();
    bool stillOpen = false;
    for (int i = 0; i < desktopWindows(); ++i)
        stillOpen = stillOpen || juce::Desktop::getInstance().getComponent (i) == menuWindow;
    ASSERT_TRUE (stillOpen);
    // The SafePointer turns null once the menu window is deleted, which shows the choice was
    // processed.
    juce::Component::SafePointer<juce::Component> menu (menuWindow);
    chooseFirstItem (*menuWindow);
    EXPECT_TRUE (uitest::pumpUntil ([&menu] { return menu == nullptr; })) << "the choice is delivered";
    SUCCEED(); // under AddressSanitizer a chosen item reaching the freed overlay would stop here
}
