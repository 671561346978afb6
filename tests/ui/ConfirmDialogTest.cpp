/*
 * Checks the confirmation dialog inside a plain parent component: its layout, how Return, Escape
 * and clicks answer it, and that an action runs at most once. Each fixture test adds the dialog as
 * a hidden child of a 300 x 400 window. ask then shows a question whose action counts its calls in
 * runs, so a confirm and a cancel are told apart by that count.
 */
#include <gtest/gtest.h>

#include "ui/ConfirmDialog.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"

namespace
{
    const juce::KeyPress returnKey { juce::KeyPress::returnKey };
    const juce::KeyPress escapeKey { juce::KeyPress::escapeKey };

    struct DialogInWindow : ::testing::Test
    {
        DialogInWindow()
        {
            window.setBounds (0, 0, 300, 400);
            // Added hidden; show is what makes it visible.
            window.addChildComponent (dialog);
        }

        void ask (std::function<void()> action)
        {
            dialog.show ("Apply to all?", "Every linked instance gets these settings.", "Apply", "Cancel", false, std::move (action));
        }

        void press (juce::Component& c, juce::Point<int> p) { uitest::click (c, p.toFloat()); }

        juce::Component window;
        ConfirmDialog dialog;
        int runs = 0;
    };
}

TEST_F (DialogInWindow, ShowCoversTheWindowAndCentresTheBox)
{
    EXPECT_FALSE (dialog.isVisible());
    ask ([this] { ++runs; });
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getBounds(), window.getLocalBounds());
    // The 260 x 172 box is centred at x = (300 - 260) / 2 = 20 and y = (400 - 172) / 2 = 114. Both
    // buttons sit 48 px above its bottom edge, at y = 238, 12 px apart.
    EXPECT_EQ (dialog.boxBounds, juce::Rectangle<int> (20, 114, 260, 172));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (44, 238, 100, 30));
    EXPECT_EQ (dialog.confirmButton.getBounds(), juce::Rectangle<int> (156, 238, 100, 30));

    struct Row { int windowWidth, boxWidth; };
    // At 1000 px the box width is held at 420. At 200 px it stays 240, wider than the window, so
    // its x is (200 - 240) / 2 = -20.
    for (const auto& row : { Row { 1000, 420 }, Row { 200, 240 } })
    {
        dialog.setSize (row.windowWidth, 400);
        EXPECT_EQ (dialog.boxBounds.getWidth(), row.boxWidth);
        EXPECT_EQ (dialog.boxBounds.getX(), (row.windowWidth - row.boxWidth) / 2);
    }
}

TEST_F (DialogInWindow, ReturnConfirmsAtOnceSoNoQueuedClickCanConfirmTheNextQuestion)
{
    int secondRuns = 0;
    // The action shows the next question itself, so the dialog reopens during the confirm. The
    // test then checks that nothing left over from the first answer confirms the second.
    ask ([&] {
        ++runs;
        dialog.show ("Overwrite?", "The preset exists.", "Overwrite", "Cancel", false, [&] { ++secondRuns; });
    });

    EXPECT_TRUE (dialog.keyPressed (returnKey));
    EXPECT_EQ (runs, 1) << "confirmed within the key press";
    EXPECT_TRUE (dialog.isVisible()) << "the action put up the next question";

    uitest::pumpMessages();
    EXPECT_EQ (secondRuns, 0) << "nothing queued confirms the question the user has not answered";
    EXPECT_EQ (dialog.titleLabel.getText(), "Overwrite?");

    EXPECT_TRUE (dialog.keyPressed (returnKey));
    EXPECT_EQ (secondRuns, 1);
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_FALSE (dialog.keyPressed (returnKey)) << "a hidden dialog takes no keys";
    EXPECT_EQ (runs, 1);
    EXPECT_EQ (secondRuns, 1);
}

TEST_F (DialogInWindow, EscapeCancelsButNotWithModifiers)
{
    ask ([this] { ++runs; });

    // Escape and Return count only without modifiers. Other keys return false, so they pass on to
    // other key handlers.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_TRUE (dialog.isVisible());

    EXPECT_TRUE (dialog.keyPressed (escapeKey));
    EXPECT_FALSE (dialog.isVisible());
    uitest::pumpMessages();
    EXPECT_EQ (runs, 0);
}

TEST_F (DialogInWindow, ClicksOnTheDimmedAreaCancelAndOnTheBoxDoNothing)
{
    ask ([this] { ++runs; });
    // A press 6 px inside the box's corner hits the box and leaves the question open; (5, 5) lies
    // in the dimmed area outside the box.
    press (dialog, dialog.boxBounds.getTopLeft() + juce::Point<int> (6, 6));
    EXPECT_TRUE (dialog.isVisible());

    press (dialog, { 5, 5 });
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (runs, 0);
}

TEST_F (DialogInWindow, ButtonsConfirmOnceAndCancelNever)
{
    ask ([this] { ++runs; });
    press (dialog.cancelButton, dialog.cancelButton.getLocalBounds().getCentre());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (runs, 0);

    ask ([this] { runs += 10; });
    ask ([this] { ++runs; });   // replaces the first question's action
    press (dialog.confirmButton, dialog.confirmButton.getLocalBounds().getCentre());
    EXPECT_FALSE (dialog.isVisible());
    EXPECT_EQ (runs, 1);
    // Confirming clears the stored action, so nothing can run it a second time.
    EXPECT_FALSE (dialog.onConfirm);
}

TEST (ConfirmDialogLifetime, DestroyingTheDialogDropsThePendingAction)
{
    int runs = 0;
    {
        juce::Component window;
        window.setBounds (0, 0, 300, 300);
        ConfirmDialog dialog;
        window.addChildComponent (dialog);
        dialog.show ("Delete preset?", "This cannot be undone.", "Delete", "Cancel", false, [&runs] { ++runs; });
        // Removed while the question is still open. Leaving the block destroys the dialog with its
        // action pending, and pumping afterwards must not run it.
        window.removeChildComponent (&dialog);
    }
    uitest::pumpMessages();
    EXPECT_EQ (runs, 0);
}
