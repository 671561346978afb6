// The UI test kit itself: later UI tests rely on these events, pumps and folders.
#include "uisupport/ManualClock.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Records every mouse callback it receives as one line of text, so a test can compare a
    // helper's whole event sequence with a single string array.
    struct Recorder : public juce::Component
    {
        juce::StringArray events;

        void record (const char* kind, const juce::MouseEvent& e)
        {
            // A line reads kind, position, then right, left and shift only when set, then "n" with
            // the click count and "dragged" when the event says so; a right press at 10,20 becomes
            // "down 10,20 right n1".
            events.add (juce::String (kind) + " " + juce::String (e.position.x) + "," + juce::String (e.position.y)
                        + (e.mods.isRightButtonDown() ? " right" : "") + (e.mods.isLeftButtonDown() ? " left" : "")
                        + (e.mods.isShiftDown() ? " shift" : "") + " n" + juce::String (e.getNumberOfClicks())
                        + (e.mouseWasDraggedSinceMouseDown() ? " dragged" : ""));
        }

        void mouseEnter (const juce::MouseEvent& e) override       { record ("enter", e); }
        void mouseExit (const juce::MouseEvent& e) override        { record ("exit", e); }
        void mouseDown (const juce::MouseEvent& e) override        { record ("down", e); }
        void mouseDrag (const juce::MouseEvent& e) override        { record ("drag", e); }
        void mouseUp (const juce::MouseEvent& e) override          { record ("up", e); }
        void mouseDoubleClick (const juce::MouseEvent& e) override { record ("double", e); }
    };

    TEST (UiTestKit, MouseEventsCarryButtonsModifiersClicksAndDrags)
    {
        Recorder r;
        r.setSize (100, 100);

        uitest::rightClick (r, { 10.0f, 20.0f });
        // The enter carries no buttons and zero clicks, while the release still names the right
        // button, because the helper keeps the released button in its modifiers.
        EXPECT_EQ (r.events, juce::StringArray ({ "enter 10,20 n0", "down 10,20 right n1", "up 10,20 right n1" }));

        r.events.clear();
        uitest::shiftClick (r, { 5.0f, 5.0f });
        // Index 1 is the press, after the enter at index 0.
        EXPECT_EQ (r.events[1], "down 5,5 left shift n1");

        r.events.clear();
        uitest::doubleClick (r, { 1.0f, 2.0f });
        // A double click is two full clicks of enter, down and up each (six events) plus the
        // double-click callback, so seven in all; the second press at index 4 and the final
        // callback at index 6 carry two clicks.
        EXPECT_EQ (r.events.size(), 7);
        EXPECT_EQ (r.events[4], "down 1,2 left n2");
        EXPECT_EQ (r.events[6], "double 1,2 left n2");

        r.events.clear();
        // With two steps the pointer goes halfway and then to the end, so 0,0 to 40,20 gives drags
        // at 20,10 and 40,20; both drags and the release are marked as dragged.
        uitest::drag (r, { 0.0f, 0.0f }, { 40.0f, 20.0f }, {}, 2);
        EXPECT_EQ (r.events, juce::StringArray ({ "enter 0,0 n0", "down 0,0 left n1", "drag 20,10 left n1 dragged",
                                                  "drag 40,20 left n1 dragged", "up 40,20 left n1 dragged" }));
    }

    TEST (UiTestKit, ClickReachesAButtonsOwnLogic)
    {
        juce::TextButton button ("B");
        button.setSize (40, 20);
        button.setVisible (true);
        int clicks = 0;
        button.onClick = [&clicks] { ++clicks; };

        // The helper calls the button's own mouse handlers directly, so onClick runs at once
        // without the message loop.
        uitest::click (button, { 10.0f, 10.0f });
        EXPECT_EQ (clicks, 1);

        // triggerClick posts a message: it needs the pump.
        button.triggerClick();
        EXPECT_EQ (clicks, 1);
        uitest::pumpMessages();
        EXPECT_EQ (clicks, 2);
    }

    TEST (UiTestKit, PumpRunsAsyncWork)
    {
        int calls = 0;
        juce::MessageManager::callAsync ([&calls] { ++calls; });
        juce::MessageManager::callAsync ([&calls] { ++calls; });
        // One dispatch round may deliver both queued calls, so only at least one round is
        // required; once both have run, the queue is empty and the next pump finds nothing.
        EXPECT_GE (uitest::pumpMessages(), 1);
        EXPECT_EQ (calls, 2);
        EXPECT_EQ (uitest::pumpMessages(), 0);
    }

    TEST (UiTestKit, ManualClockMovesOnlyWhenTold)
    {
        uitest::ManualClock clock (1000);
        const auto now = clock.function();
        EXPECT_EQ (now(), 1000u);
        clock.advance (250);
        EXPECT_EQ (now(), 1250u);
        // Sixteen below the top of the 32-bit range, so adding 0x20 overflows the unsigned value
        // to 0x10.
        clock.set (0xfffffff0u);
        clock.advance (0x20);   // wraps like the framework's millisecond counter
        EXPECT_EQ (now(), 0x10u);
    }

    TEST (UiTestKit, TempHomeRedirectsAndRestoresTheSettingsLocation)
    {
        // getenv returns null when HOME is unset; that case is kept as an empty string so the
        // value after the scope compares the same way.
        const juce::String homeBefore (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : "");
        juce::File folder;
        {
            uitest::ScopedTempHome home;
            folder = home.home();
            EXPECT_TRUE (folder.isDirectory());
            EXPECT_EQ (juce::String (std::getenv ("HOME")), folder.getFullPathName());
            EXPECT_EQ (juce::String (std::getenv ("XDG_CONFIG_HOME")), home.configFolder().getFullPathName());
            // The framework's "~" resolves to the redirected HOME as well.
            EXPECT_EQ (juce::File ("~").getFullPathName(), folder.getFullPathName());
        }
        // Leaving the scope removes the temporary folder and restores HOME.
        EXPECT_FALSE (folder.exists());
        EXPECT_EQ (juce::String (std::getenv ("HOME") != nullptr ? std::getenv ("HOME") : ""), homeBefore);
    }

    TEST (UiTestKit, SnapshotsAreSavedAsPngArtefactsAndProbedInComponentUnits)
    {
        struct Half : public juce::Component
        {
            void paint (juce::Graphics& g) override
            {
                g.fillAll (juce::Colours::black);
                g.setColour (juce::Colours::red);
                g.fillRect (getLocalBounds().removeFromRight (getWidth() / 2));
            }
        } half;
        half.setSize (40, 10);

        // At scale 2 a 40 by 10 component renders to 80 by 20 pixels; pixelAt takes component
        // coordinates plus the scale, so x 10 falls in the black left half and x 30 in the red
        // right half.
        const auto image = uitest::renderComponent (half, 2.0f);
        EXPECT_EQ (image.getWidth(), 80);
        EXPECT_EQ (uitest::pixelAt (image, 10.0f, 5.0f, 2.0f), juce::Colours::black);
        EXPECT_EQ (uitest::pixelAt (image, 30.0f, 5.0f, 2.0f), juce::Colours::red);
        // The rectangle 20,0,20,10 is the right half in component units: 20 by 10 units at scale 2
        // is 40 by 20 pixels, all expected red.
        EXPECT_EQ (uitest::countPixels (image, { 20, 0, 20, 10 }, juce::Colours::red, 0, 2.0f), 40 * 20);

        const auto file = uitest::saveArtefact (image, "UiTestKit-half");
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (file).getWidth(), 80);
    }
}
