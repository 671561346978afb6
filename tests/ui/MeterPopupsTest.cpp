// The RMS Time and display range call-outs of the editor, driven by hand-built mouse events on
// their real widgets: what they change, what a running learn blocks, one call-out at a time,
// and call-outs that outlive their editor (run under AddressSanitizer in CI).

#include "editor/KestruneEditor.h"
#include "editor/RmsTimePopup.h"
#include "persistence/AppSettings.h"
#include "support/ProcessorDriving.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"
#include "ui/RangeEditPopup.h"

#include <gtest/gtest.h>

#include <memory>

struct KestruneEditorTestAccess
{
    // Hand the tests the editor's own bars, charts and call-out look, compared in the tests by
    // value or by address.
    static MeterBarBase& vocalMeter (KestruneEditor& e) { return e.vocalMeter; }
    static MeterBarBase& instMeter (KestruneEditor& e) { return e.instMeter; }
    static LearnHistoryChart& vocalChart (KestruneEditor& e) { return e.vocalChart; }
    static LearnHistoryChart& instChart (KestruneEditor& e) { return e.instChart; }
    static juce::LookAndFeel& callOutLook (KestruneEditor& e) { return e.squareCallOutBoxLF; }
};

namespace
{
using Access = KestruneEditorTestAccess;

const uitest::ScopedTempHome home;

// Given in the top-level window's coordinates; the placement test converts it into the editor's.
const juce::Rectangle<int> anchor { 400, 200, 60, 20 };

// Reads the first child of the open box; null when no box is open or its content is of another
// type.
template <typename Content>
Content* openContent (KestruneEditor& editor)
{
    auto* box = editor.getOpenCallOut();
    return box != nullptr ? dynamic_cast<Content*> (box->getChildComponent (0)) : nullptr;
}

// Runs the queue until the component is gone (a dismissed call-out deletes itself later).
bool pumpUntilGone (const juce::Component::SafePointer<juce::Component>& component)
{
    // Gives up after 50 passes and reports whether the component is gone.
    for (int i = 0; i < 50 && component != nullptr; ++i)
        uitest::pumpMessages();
    return component == nullptr;
}

class MeterPopups : public ::testing::Test
{
protected:
    MeterPopups()
    {
        processordriving::setRole (processor, KestruneProcessor::roleVocal);
        // Mode 1 is an RMS mode, so the RMS Time call-out opens in the tests below.
        processor.measMode = 1;
        editor = std::make_unique<KestruneEditor> (processor);
    }

    ~MeterPopups() override
    {
        editor.reset();
        uitest::pumpMessages();
    }

    // Sets the learn flag on one vocal entry of the processor's own link slot; the tests show this
    // is enough to block RMS Time changes.
    void setLearning (bool learning) { processor.linkSlot->vocalEntries[2].learning = learning; }

    // A press at `from` on the slider's track, dragged to `to` (fractions of the track's width).
    static void dragSlider (juce::Slider& slider, float from, float to)
    {
        // The track comes from the look-and-feel's layout, so fraction 0 lands on the slider's
        // minimum and 1 on its maximum (0.5 s and 10 s in the tests).
        const auto track = slider.getLookAndFeel().getSliderLayout (slider).sliderBounds.toFloat();
        const auto at = [&track] (float fraction) { return juce::Point<float> (track.getX() + track.getWidth() * fraction, track.getCentreY()); };
        uitest::drag (slider, at (from), at (to));
    }

    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
};

TEST_F (MeterPopups, RmsTimeSliderDragSetsTheTimeInOneUndoStep)
{
    processor.rmsTime = 3.0f;
    editor->showRmsTimePopup (anchor);
    auto* popup = openContent<RmsTimePopup> (*editor);
    ASSERT_NE (popup, nullptr);
    EXPECT_EQ (popup->getBounds().getWidth(), 260);
    EXPECT_EQ (popup->getBounds().getHeight(), 64);
    EXPECT_EQ (popup->titleLabel.getText(), "RMS Time");
    EXPECT_EQ (popup->slider.getValue(), 3.0);
    EXPECT_EQ (popup->slider.getTextFromValue (3.0), "3.0 s");
    EXPECT_TRUE (popup->slider.getTooltip().startsWith (juce::String (juce::CharPointer_UTF8 ("RMS Time\xe3\x81\xaf")))); // Japanese by default

    const auto undoBefore = processor.undoStack.size();
    // From mid-track to the left edge gives 0.5 s. The whole drag adds one undo step, and the
    // gesture flag is clear again after the release.
    dragSlider (popup->slider, 0.5f, 0.0f);
    EXPECT_EQ (processor.rmsTime.load(), 0.5f);
    EXPECT_EQ (processor.undoStack.size(), undoBefore + 1) << "one step for the whole drag";
    EXPECT_FALSE (processor.rmsTimeGestureActive.load());

    dragSlider (popup->slider, 0.0f, 1.0f);
    EXPECT_EQ (processor.rmsTime.load(), 10.0f);
    EXPECT_EQ (processor.undoStack.size(), undoBefore + 2);

    // The menu built now names the new time.
    const auto menu = editor->buildMeterDisplayMenu();
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "RMS Time: 10.0 s ...");
}

TEST_F (MeterPopups, RmsTimeSliderSnapsBackWhileAnInstanceLearns)
{
    processor.rmsTime = 2.0f;
    editor->showRmsTimePopup (anchor);
    auto* popup = openContent<RmsTimePopup> (*editor);
    ASSERT_NE (popup, nullptr);
    const auto undoBefore = processor.undoStack.size();

    // The flag is set after the call-out opened, so the drag itself must be refused: the value
    // snaps back and no undo step is added.
    setLearning (true);
    dragSlider (popup->slider, 0.5f, 0.9f);
    EXPECT_EQ (processor.rmsTime.load(), 2.0f);
    EXPECT_EQ (popup->slider.getValue(), 2.0);
    EXPECT_EQ (processor.undoStack.size(), undoBefore);

    // Nor does the call-out open during a learn.
    juce::Component::SafePointer<juce::Component> box (editor->getOpenCallOut());
    // The box deletes itself later, so the test pumps until it is gone before checking that a new
    // call-out is refused during the learn.
    dynamic_cast<juce::CallOutBox&> (*box).dismiss();
    ASSERT_TRUE (pumpUntilGone (box));
    editor->showRmsTimePopup (anchor);
    EXPECT_EQ (editor->getOpenCallOut(), nullptr);

    setLearning (false);
    editor->showRmsTimePopup (anchor);
    EXPECT_NE (editor->getOpenCallOut(), nullptr);
}

TEST_F (MeterPopups, OpeningTheRmsTimeCallOutClosesTheRangeCallOut)
{
    // true picks the meter range; false, used further on, picks the learn range.
    editor->showRangePopup (true, anchor);
    juce::Component::SafePointer<juce::Component> rangeBox (editor->getOpenCallOut());
    ASSERT_NE (openContent<RangeEditPopup> (*editor), nullptr);

    editor->showRmsTimePopup (anchor);
    EXPECT_TRUE (pumpUntilGone (rangeBox));
    ASSERT_NE (openContent<RmsTimePopup> (*editor), nullptr);

    int boxes = 0;
    // Counts the call-out boxes among the editor's children, so the check holds even if the closed
    // box were still a child.
    for (auto* child : editor->getChildren())
        boxes += dynamic_cast<juce::CallOutBox*> (child) != nullptr ? 1 : 0;
    EXPECT_EQ (boxes, 1);
}

// The anchor is given in the top-level window's coordinates; the box sits at that place in the
// editor, square (the call-out look) and inside the editor.
TEST_F (MeterPopups, CallOutPointsAtTheAnchorConvertedIntoTheEditor)
{
    juce::Component window;
    window.setSize (1200, 800);
    // The editor sits at 50,40 in a window of its own, so window and editor coordinates differ.
    window.addAndMakeVisible (*editor);
    editor->setTopLeftPosition (50, 40);

    editor->showRangePopup (false, anchor);
    auto* box = editor->getOpenCallOut();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), editor.get());
    EXPECT_EQ (&box->getLookAndFeel(), &Access::callOutLook (*editor));
    EXPECT_TRUE (editor->getLocalBounds().contains (box->getBounds()));

    // Traced: 400,200 becomes 350,160 in the editor (60 by 20), so the box is centred near x 380
    // and its top lies between 168 and 180.
    const auto target = anchor.translated (-50, -40);
    EXPECT_NEAR (box->getBounds().getCentreX(), target.getCentreX(), 1);
    EXPECT_TRUE (box->getBounds().expanded (2).intersects (target));
    // Below the target, its top within the box's border of the target's bottom.
    EXPECT_LE (box->getY(), target.getBottom());
    EXPECT_GE (box->getY(), target.getBottom() - 12);

    // The window is a local and the editor outlives it, so the editor is taken out first.
    window.removeChildComponent (editor.get());
}

struct TypedRange
{
    bool meterRange;
    const char* min;
    const char* max;
    float appliedMin, appliedMax;
};

TEST_F (MeterPopups, RangeCallOutOkStoresAndAppliesTheNormalisedRange)
{
    // In the fifth case, the stored meter range is -3 to 0 from the second case. The empty min
    // field keeps -3 and the max is -6, so the swap gives -6 to -3.
    for (const auto& c : { TypedRange { true, "-1", "-50", -50.0f, -1.0f }, TypedRange { true, "-2", "0", -3.0f, 0.0f },
                           TypedRange { false, "-10", "-9", -10.0f, -7.0f }, TypedRange { false, "-40", "-12", -40.0f, -12.0f },
                           TypedRange { true, "", "-6", -6.0f, -3.0f } }) // an empty field keeps the -3 it opened with
    {
        SCOPED_TRACE (juce::String (c.min) + " " + c.max);
        editor->showRangePopup (c.meterRange, anchor);
        auto* popup = openContent<RangeEditPopup> (*editor);
        ASSERT_NE (popup, nullptr);
        EXPECT_EQ (popup->defaultMin, c.meterRange ? -36.0f : -30.0f);
        EXPECT_EQ (popup->defaultMax, c.meterRange ? 0.0f : -6.0f);

        // Selecting all and inserting replaces the field's text, as typing would.
        for (auto [field, text] : { std::pair { &popup->minField, c.min }, std::pair { &popup->maxField, c.max } })
        {
            field->selectAll();
            field->insertTextAtCaret (text);
        }

        uitest::click (popup->okButton, popup->okButton.getLocalBounds().getCentre().toFloat());
        // Lets the OK click's effects and the box's closing run.
        uitest::pumpMessages();

        const auto stored = c.meterRange ? AppSettings::getInstance()->getMeterRange() : AppSettings::getInstance()->getLearnRange();
        EXPECT_EQ (stored.min, c.appliedMin);
        EXPECT_EQ (stored.max, c.appliedMax);

        if (c.meterRange)
        {
            // Only the editor's own two bars; this fixture has no peers.
            for (auto* meter : { &Access::vocalMeter (*editor), &Access::instMeter (*editor) })
            {
                EXPECT_EQ (meter->rangeMin, c.appliedMin);
                EXPECT_EQ (meter->rangeMax, c.appliedMax);
            }
        }
        else
        {
            for (auto* chart : { &Access::vocalChart (*editor), &Access::instChart (*editor) })
            {
                EXPECT_EQ (chart->displayMin, c.appliedMin);
                EXPECT_EQ (chart->displayMax, c.appliedMax);
            }
        }

        EXPECT_EQ (editor->getOpenCallOut(), nullptr) << "OK closes the call-out";
    }
}

// The editor closes while its call-out is still open; the call-out then is used before it goes.
TEST_F (MeterPopups, RmsTimeCallOutUsedAfterTheEditorIsGoneChangesNothing)
{
    processor.rmsTime = 3.0f;
    editor->showRmsTimePopup (anchor);
    auto* popup = openContent<RmsTimePopup> (*editor);
    ASSERT_NE (popup, nullptr);
    juce::Component::SafePointer<juce::Component> content (popup);
    const auto undoBefore = processor.undoStack.size();

    // The box is still alive here (checked next), so the raw popup pointer used by the drag still
    // points at it.
    editor.reset();
    ASSERT_NE (content.getComponent(), nullptr) << "the box closes asynchronously";
    dragSlider (popup->slider, 0.5f, 1.0f);
    EXPECT_EQ (processor.rmsTime.load(), 3.0f);
    EXPECT_EQ (processor.undoStack.size(), undoBefore);
    EXPECT_FALSE (processor.rmsTimeGestureActive.load());
    EXPECT_TRUE (pumpUntilGone (content));
}

TEST_F (MeterPopups, RangeCallOutOkAfterTheEditorIsGoneStoresNothing)
{
    // Stored first with values the test never types, so an unchanged range can be told apart from
    // a stored one.
    AppSettings::getInstance()->setMeterRange (-40.0f, -4.0f);
    editor->showRangePopup (true, anchor);
    auto* popup = openContent<RangeEditPopup> (*editor);
    ASSERT_NE (popup, nullptr);
    juce::Component::SafePointer<juce::Component> content (popup);

    editor.reset();
    ASSERT_NE (content.getComponent(), nullptr);
    popup->minField.selectAll();
    popup->minField.insertTextAtCaret ("-20");
    uitest::click (popup->okButton, popup->okButton.getLocalBounds().getCentre().toFloat());
    // The box deletes itself, and the stored range stays the one set before the editor closed.
    EXPECT_TRUE (pumpUntilGone (content));

    const auto stored = AppSettings::getInstance()->getMeterRange();
    EXPECT_EQ (stored.min, -40.0f);
    EXPECT_EQ (stored.max, -4.0f);
}
} // namespace
