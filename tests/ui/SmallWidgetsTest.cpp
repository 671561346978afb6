/*
 * Tests small widgets with synthetic mouse events and offscreen rendering, without a display. The
 * covered cases are right presses on three button types, the resize grip's screen offsets under a
 * rescaling window, the offset slider's fine mode and gesture reports, the progress button's pulse
 * rules, and the SVG button's icon colour. Table-driven tests run each row under SCOPED_TRACE so
 * that a failure names its row. The slider fixture writes its callbacks into a log, and each test
 * compares the joined order of that log.
 */
#include <gtest/gtest.h>

#include "SingleDragEvents.h"
#include "ui/IconButton.h"
#include "ui/OffsetSliderWithTicks.h"
#include "ui/Palette.h"
#include "ui/ProgressButton.h"
#include "ui/RClickButton.h"
#include "ui/ResizeGrip.h"
#include "ui/SvgIconButton.h"
#include "ui/SvgAssets.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/Snapshot.h"

#include <memory>

namespace
{
    struct Counts
    {
        // Bumped by the button callbacks. A row's expected Counts is compared field by field, once
        // at the press and once after the release.
        int clicks = 0, rightClicks = 0;
    };

    // A button as the editor sets it up: visible, sized, with a click counter and,
    // when asked, a right-click counter.
    template <typename ButtonType>
    std::unique_ptr<ButtonType> makeButton (Counts& counts, bool withRightClick)
    {
        auto button = std::make_unique<ButtonType>();
        button->setBounds (0, 0, 24, 24);
        button->setVisible (true);
        // The callbacks capture counts by reference, so the Counts must outlive the button. In the
        // loop below, counts is declared before button and is therefore destroyed after it.
        button->onClick = [&counts] { ++counts.clicks; };
        // Without this, onRightClick stays empty. The table shows the SVG icon and the gear then
        // treating a right press as an ordinary click, while RClickButton still swallows it.
        if (withRightClick)
            button->onRightClick = [&counts] { ++counts.rightClicks; };
        return button;
    }

    struct RightPressCase
    {
        const char* name;
        std::function<std::unique_ptr<juce::Button> (Counts&)> make;
        // True for a right press and false for a left press.
        bool rightPress;
        Counts expected;
        // True when the right-click path took the press, so the button must not be in its down
        // state between press and release.
        bool pendingAfterPress;
    };
}

TEST (RightPressOnButtons, NeverClicksWhenARightClickCallbackTakesIt)
{
    const juce::Point<float> centre { 12.0f, 12.0f };
    // The expected field is { clicks, rightClicks }. For example, "notice, right, no callback"
    // expects { 0, 0 }: RClickButton consumes the right press even when there is no callback to
    // call.
    const RightPressCase cases[] = {
        { "svg icon, right, with callback", [] (Counts& c) { return makeButton<SvgIconButton> (c, true); }, true, { 0, 1 }, true },
        { "svg icon, right, no callback: ordinary click", [] (Counts& c) { return makeButton<SvgIconButton> (c, false); }, true, { 1, 0 }, false },
        { "svg icon, left, with callback", [] (Counts& c) { return makeButton<SvgIconButton> (c, true); }, false, { 1, 0 }, false },
        { "gear, right, with callback", [] (Counts& c) { return makeButton<IconButton> (c, true); }, true, { 0, 1 }, true },
        { "gear, right, no callback: ordinary click", [] (Counts& c) { return makeButton<IconButton> (c, false); }, true, { 1, 0 }, false },
        { "notice, right, with callback", [] (Counts& c) { return makeButton<RClickButton> (c, true); }, true, { 0, 1 }, true },
        { "notice, right, no callback: still swallowed", [] (Counts& c) { return makeButton<RClickButton> (c, false); }, true, { 0, 0 }, true },
        { "notice, left", [] (Counts& c) { return makeButton<RClickButton> (c, true); }, false, { 1, 0 }, false },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        Counts counts;
        auto button = row.make (counts);
        const uitest::Press press { row.rightPress ? uitest::Button::right : uitest::Button::left, false, 1 };

        uitest::enter (*button, centre);
        uitest::mouseDown (*button, centre, press);
        // Checked before any release: every row with a right-click callback and a right press
        // already counts 1 here, so the callback runs on mouse down.
        EXPECT_EQ (counts.rightClicks, row.expected.rightClicks);
        if (row.pendingAfterPress)
        {
            EXPECT_FALSE (button->isDown()) << "a taken right press leaves no press state";
        }

        // The release shows whether the button also ran its ordinary click. A press taken by the
        // right-click path must add none.
        uitest::mouseUp (*button, centre, press);
        EXPECT_EQ (counts.clicks, row.expected.clicks);
        EXPECT_EQ (counts.rightClicks, row.expected.rightClicks);

        // The release ended the pending right press: the next left click is ordinary.
        uitest::click (*button, centre);
        // Every row must end with exactly one more click than expected, so a right press still
        // pending would show up here as a lost left click.
        EXPECT_EQ (counts.clicks, row.expected.clicks + 1);
    }
}

TEST (ResizeGripDrag, ReportsScreenOffsetsFromThePressEvenWhenTheWindowRescales)
{
    juce::Component window;
    window.setBounds (0, 0, 400, 300);
    ResizeGrip grip;
    window.addAndMakeVisible (grip);
    grip.setBounds (380, 280, 20, 20);

    // One entry per onDrag call. Two drag steps must produce exactly two entries.
    std::vector<juce::Point<int>> offsets;
    int starts = 0, ends = 0;
    grip.onDragStart = [&] { ++starts; };
    grip.onDrag = [&] (int dx, int dy) { offsets.push_back ({ dx, dy }); };
    grip.onDragEnd = [&] { ++ends; };

    const juce::Point<float> press { 10.0f, 10.0f };
    // Converted before the window is rescaled, so pressOnScreen and the pointer built from it stay
    // fixed screen points.
    const auto pressOnScreen = grip.localPointToGlobal (press);

    uitest::enter (grip, press);
    EXPECT_TRUE (grip.hovered);
    uitest::mouseDown (grip, press);
    EXPECT_TRUE (grip.dragging);
    EXPECT_EQ (starts, 1);

    // First step, with no transform: 10.4 and 19.6 past the press. The expected (10, 20) shows the
    // offset is rounded to whole pixels.
    uitest::dragStep (grip, press + juce::Point<float> (10.4f, 19.6f), press, uitest::leftButton());

    // The zoom follows the drag: the window is scaled up before the next event arrives.
    window.setTransform (juce::AffineTransform::scale (1.5f));
    // 30 by 40 screen pixels from the press. At scale 1.5 that is only 20 by about 26.7 local
    // units, so the expected (30, 40) shows the grip reports the screen distance, not the local
    // one.
    const auto pointerOnScreen = pressOnScreen + juce::Point<float> (30.0f, 40.0f);
    // getLocalPoint from nullptr turns the screen point into the grip's now-scaled local space,
    // which is how an event after the rescale would arrive.
    uitest::dragStep (grip, grip.getLocalPoint (nullptr, pointerOnScreen), press, uitest::leftButton());

    uitest::mouseUp (grip, grip.getLocalPoint (nullptr, pointerOnScreen));
    EXPECT_FALSE (grip.dragging);
    EXPECT_EQ (ends, 1);

    ASSERT_EQ (offsets.size(), 2u);
    EXPECT_EQ (offsets[0], juce::Point<int> (10, 20));
    EXPECT_EQ (offsets[1], juce::Point<int> (30, 40));

    // Clears the hover state that enter set at the start.
    uitest::exit (grip, press);
    EXPECT_FALSE (grip.hovered);
}

namespace
{
    // Every callback appends to log. onValueChange adds "value" only once, so a drag that moves
    // the value many times still reads as one entry in the joined order.
    struct OffsetSliderFixture : ::testing::Test
    {
        OffsetSliderFixture()
        {
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            // A range of -12 to 12 on a 240 px track. Pressing at x 120 starts near the value 0,
            // and a drag to x 200 moves roughly 80 px, which the right-drag test expects to land
            // above 5.
            slider.setRange (-12.0, 12.0, 0.1);
            slider.setValue (0.0, juce::dontSendNotification);
            slider.setBounds (0, 0, 240, 24);
            slider.setVisible (true);
            slider.onGestureStart = [this] { log.add ("start"); };
            slider.onGestureEnd = [this] { log.add ("end"); };
            slider.onRightDrag = [this] (bool on) { log.add (on ? "right on" : "right off"); };
            slider.onValueChange = [this] { if (! log.contains ("value")) log.add ("value"); };
        }

        // Fine mode is the slider's velocity-based mode. When it is on, the sensitivity 0.18,
        // threshold 1, offset 0 and a non-swappable mode are also pinned.
        void expectFineMode (bool on)
        {
            EXPECT_EQ (slider.getVelocityBasedMode(), on);
            if (! on)
                return;
            EXPECT_DOUBLE_EQ (slider.getVelocitySensitivity(), 0.18);
            EXPECT_EQ (slider.getVelocityThreshold(), 1);
            EXPECT_DOUBLE_EQ (slider.getVelocityOffset(), 0.0);
            EXPECT_FALSE (slider.getVelocityModeIsSwappable());
        }

        OffsetSliderWithTicks slider;
        juce::StringArray log;
    };
}

TEST_F (OffsetSliderFixture, ShiftSelectsFineModeAtEveryEventAndTheReleaseAlwaysLeavesIt)
{
    const juce::Point<float> from { 120.0f, 12.0f };
    // Shift held at the press turns fine mode on at once.
    uitest::mouseDown (slider, from, { uitest::Button::left, true, 1 });
    expectFineMode (true);

    // Shift is read at every drag event: released here turns fine mode off, and held again in the
    // next step turns it back on.
    uitest::dragStep (slider, from + juce::Point<float> (3.0f, 0.0f), from, uitest::leftButton (false));
    expectFineMode (false);

    uitest::dragStep (slider, from + juce::Point<float> (6.0f, 0.0f), from, uitest::leftButton (true));
    expectFineMode (true);

    // The release is made with shift still held, yet it must leave fine mode off.
    uitest::mouseUp (slider, from + juce::Point<float> (6.0f, 0.0f), { uitest::Button::left, true, 1 });
    expectFineMode (false);
    // One gesture with a single value entry between its start and end.
    EXPECT_EQ (log.joinIntoString (","), "start,value,end");
}

TEST_F (OffsetSliderFixture, RightDragMovesTheSliderBetweenItsTwoReports)
{
    const juce::Point<float> from { 120.0f, 12.0f }, to { 200.0f, 12.0f };
    uitest::drag (slider, from, to, { uitest::Button::right, false, 1 });

    // The right-drag reports sit inside the gesture and bracket the value change: "right on" comes
    // after "start", and "right off" comes before "end".
    EXPECT_EQ (log.joinIntoString (","), "start,right on,value,right off,end");
    EXPECT_GT (slider.getValue(), 5.0);
    EXPECT_FALSE (slider.rightDragActive);
}

TEST_F (OffsetSliderFixture, AGestureOpenedIsClosedEvenWhenTheSliderIsDisabledMidDrag)
{
    const juce::Point<float> from { 120.0f, 12.0f };
    uitest::mouseDown (slider, from, { uitest::Button::right, false, 1 });
    // Disabled between press and release: the gesture already opened must still be closed by the
    // release.
    slider.setEnabled (false);
    uitest::mouseUp (slider, from, { uitest::Button::right, false, 1 });

    // There is no "value" entry because the press and release are at the same point.
    EXPECT_EQ (log.joinIntoString (","), "start,right on,right off,end");
    EXPECT_FALSE (slider.rightDragActive);
    expectFineMode (false);

    // A disabled slider opens nothing.
    log.clear();
    uitest::click (slider, from);
    // Nothing is logged, so the click on the disabled slider opened no gesture.
    EXPECT_TRUE (log.isEmpty());
}

TEST (ProgressButtonPulse, MovesOnlyWhileRunningAndByMoreThanATolerance)
{
    ProgressButton button;
    // While running is false, the pulse stays at 0 whatever value is passed.
    button.setPulse (0.7f);
    EXPECT_EQ (button.pulse, 0.0f) << "not running: unchanged";

    button.running = true;
    button.setPulse (1.0f);
    EXPECT_EQ (button.pulse, 1.0f);
    // 1.0004 is within the tolerance of the stored 1.0, so the stored value does not move.
    button.setPulse (1.0004f);
    EXPECT_EQ (button.pulse, 1.0f);
    // A negative pulse ends up as 0, and a NaN leaves it at 0.
    button.setPulse (-3.0f);
    EXPECT_EQ (button.pulse, 0.0f);
    button.setPulse (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (button.pulse, 0.0f);

    // Worked values: dotDiameter(0, 30) is 0.6 × 6.6 = 3.96, and dotDiameter(1, 60) is 9. Alpha at
    // 0 is round(255 × 0.2) = 51, and at 1 it is fully opaque, 255.
    EXPECT_FLOAT_EQ (ProgressButton::dotDiameter (0.0f, 30.0f), 0.6f * 6.6f);
    EXPECT_EQ (ProgressButton::dotAlpha (0.0f), (juce::uint8) juce::roundToInt (255.0f * 0.2f));
    EXPECT_FLOAT_EQ (ProgressButton::dotDiameter (1.0f, 60.0f), 9.0f);
    EXPECT_EQ (ProgressButton::dotAlpha (1.0f), 255);
}

TEST (SvgIconButtonPaint, IconColourFollowsTheStateAndADisabledButtonIgnoresPresses)
{
    // A point well inside the power symbol's bar on a 48-px button.
    const juce::Point<float> onBar { 23.5f, 14.0f };
    // Pressing darkens by 0.2 and toggling uses orange. Disabling keeps the hue at alpha 0x59,
    // with or without a press, which shows the press is ignored.
    const juce::Colour normal (palette::muted), toggled (palette::orange);

    struct Row { const char* name; bool toggledOn, enabled, pressed; juce::Colour expected; };
    const Row rows[] = {
        { "normal", false, true, false, normal },
        { "pressed", false, true, true, palette::darker (normal, 0.2f) },
        { "toggled", true, true, false, toggled },
        { "toggled and pressed", true, true, true, palette::darker (toggled, 0.2f) },
        { "disabled", false, false, false, normal.withAlpha ((juce::uint8) 0x59) },
        { "disabled and pressed", false, false, true, normal.withAlpha ((juce::uint8) 0x59) },
        { "disabled and toggled", true, false, false, toggled.withAlpha ((juce::uint8) 0x59) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SvgIconButton button;
        button.icon = loadSvgResource ("icon_bypass_svg");
        button.setBounds (0, 0, 48, 48);
        button.setVisible (true);
        button.setToggleState (row.toggledOn, juce::dontSendNotification);
        button.setEnabled (row.enabled);
        // A mouseDown with no mouseUp keeps the button pressed while it renders.
        if (row.pressed)
            uitest::mouseDown (button, { 24.0f, 24.0f });

        const auto pixel = uitest::pixelAt (uitest::renderComponent (button), onBar.x, onBar.y);
        // Each colour channel may differ by up to 3, to allow for antialiasing at the sampled
        // point.
        EXPECT_TRUE (uitest::coloursClose (pixel, row.expected, 3))
            << pixel.toDisplayString (true) << " instead of " << row.expected.toDisplayString (true);
    }
}
