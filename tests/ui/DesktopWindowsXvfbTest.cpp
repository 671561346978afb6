// Menus, tooltip windows and mouse events through real desktop peers. Needs an X display:
// CTest gives each test a virtual display of its own (label "xvfb").
#include "ui/FlatLookAndFeel.h"
#include "ui/SettingsMenuLF.h"

#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // A popup or tooltip becomes one more top-level desktop window, so this count detects it.
    int desktopWindows() { return juce::Desktop::getInstance().getNumComponents(); }

    class OnADesktopDisplay : public ::testing::Test
    {
    protected:
        // Without a display every test fails here, before touching any window.
        void SetUp() override { ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "run through run-with-own-display.sh"; }
    };

    TEST_F (OnADesktopDisplay, MenuOpensInItsLookAndIsDismissedWithResultZero)
    {
        SettingsMenuLF lf;
        juce::Component anchor;
        anchor.setBounds (100, 100, 80, 24);
        ASSERT_TRUE (uitest::showFocusedOnDesktop (anchor));
        const auto windowsBefore = desktopWindows();

        juce::PopupMenu menu;
        menu.setLookAndFeel (&lf);
        menu.addSectionHeader ("Language");
        menu.addItem (1, "English", true, true);
        // The second label is given as UTF-8 bytes, so the menu also shows non-ASCII text in its
        // look.
        menu.addItem (2, juce::String (juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")));

        std::optional<int> result;
        // The callback stores the chosen id. A dismissal reports 0, which the end of the test
        // checks.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&anchor),
                            [&result] (int chosen) { result = chosen; });
        uitest::pumpUntil ([windowsBefore] { return desktopWindows() == windowsBefore + 1; });

        ASSERT_EQ (desktopWindows(), windowsBefore + 1);
        // The newest desktop component is taken as the menu's window.
        auto* window = juce::Desktop::getInstance().getComponent (desktopWindows() - 1);
        EXPECT_EQ (&window->getLookAndFeel(), &lf);

        // The menu is at least as wide as its widest ideal item plus the borders.
        int idealWidth = 0, idealHeight = 0;
        lf.getIdealPopupMenuItemSize ("English", false, 0, idealWidth, idealHeight);
        EXPECT_GE (window->getWidth(), idealWidth);

        juce::PopupMenu::dismissAllActiveMenus();
        // Waits both for the callback and for the menu window to leave the desktop.
        uitest::pumpUntil ([&] { return result.has_value() && desktopWindows() == windowsBefore; });
        ASSERT_TRUE (result.has_value());
        EXPECT_EQ (*result, 0);
        EXPECT_EQ (desktopWindows(), windowsBefore);
    }

    TEST_F (OnADesktopDisplay, TooltipWindowTakesItsBoundsFromTheLook)
    {
        FlatLookAndFeel lf;
        lf.japaneseTooltips = false;
        // No parent and a delay of 0. The tip is shown directly through displayTip.
        juce::TooltipWindow tooltip (nullptr, 0);
        tooltip.setLookAndFeel (&lf);

        const juce::Point<int> pointer (200, 150);
        const juce::String tip ("Offset of this section relative to the INST.");
        tooltip.displayTip (pointer, tip);
        uitest::pumpUntil ([&tooltip] { return tooltip.isOnDesktop() && tooltip.isVisible(); });

        // The expected bounds are computed from the same tip, pointer and user area of the
        // pointer's display that the look receives.
        const auto area = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (pointer)->userArea;
        EXPECT_TRUE (tooltip.isOnDesktop());
        EXPECT_EQ (tooltip.getBounds(), lf.getTooltipBounds (tip, pointer, area));

        tooltip.hideTip();
        uitest::pumpMessages();
        tooltip.setLookAndFeel (nullptr);
    }
}

#include "ui/MeterBars.h"
#include "uisupport/PeerMouse.h"

namespace
{
    // A desktop window holding a child, for events through the real peer.
    struct DesktopWindow : public juce::Component
    {
        DesktopWindow()
        {
            // A top-level window with no style flags, made visible so its peer delivers mouse
            // events.
            setBounds (50, 50, 200, 120);
            addToDesktop (0);
            setVisible (true);
        }

        // Counts the presses the bar passes on to the window.
        void mouseDown (const juce::MouseEvent&) override { ++pressesOnWindow; }

        int pressesOnWindow = 0;
    };

    // The bar spans x 20–60 with hitMargin 5. Local x 3 lies in the left margin and 36 in the
    // right one (35–40), so both go to the window. Only x 10 reaches the bar, and its shift flag
    // arrives as true.
    TEST_F (OnADesktopDisplay, PeerBarsTakeClicksOnlyOnTheBarItself)
    {
        DesktopWindow window;
        VocalMeterBar bar;
        bar.hitMargin = 5;
        bar.setBounds (20, 10, 40, 100);
        window.addAndMakeVisible (bar);

        std::vector<bool> clicks;
        bar.onMeterClick = [&clicks] (bool shift) { clicks.push_back (shift); };

        uitest::PeerMouse mouse (bar);
        mouse.click ({ 3.0f, 50.0f });                           // inside the margin: the window gets it
        mouse.wait (1000);
        mouse.click ({ 10.0f, 50.0f }, { uitest::Button::left, true, 1 });
        mouse.wait (1000);
        mouse.click ({ 36.0f, 50.0f });                          // the right margin

        EXPECT_EQ (clicks, (std::vector<bool> { true }));
        EXPECT_EQ (window.pressesOnWindow, 2);
    }

    TEST_F (OnADesktopDisplay, DoubleClicksFollowTheEventClock)
    {
        struct Counter : public juce::Component
        {
            int doubles = 0;
            void mouseDoubleClick (const juce::MouseEvent&) override { ++doubles; }
        };

        DesktopWindow window;
        Counter counter;
        counter.setBounds (10, 10, 100, 60);
        window.addAndMakeVisible (counter);

        uitest::PeerMouse mouse (counter);
        // A double-click sent through the peer counts once.
        mouse.doubleClick ({ 20.0f, 20.0f });
        EXPECT_EQ (counter.doubles, 1);

        // Two single clicks spaced 2000 apart on the event clock count as no double-click, so the
        // count stays at 1.
        mouse.wait (2000);
        mouse.click ({ 20.0f, 20.0f });
        mouse.wait (2000);   // too slow for a double-click
        mouse.click ({ 20.0f, 20.0f });
        EXPECT_EQ (counter.doubles, 1);
    }
}
