/*
 * Drives the Custom RMS weighting overlay the way a user would, against a real processor, and
 * checks both the editor's working copy and what reaches the processor. OverlayFixture gives each
 * test a temporary home, a processor, a 960 x 640 parent and an overlay already opened over it.
 * Edits change only workingSettings. Apply alone hands them to the processor and bumps its
 * settings generation, after a confirmation when linked instances would lose results or a running
 * learn. GraphFixture sizes the response graph to a fixed plot, so mouse positions convert to
 * exact frequencies and gains.
 */
#include <gtest/gtest.h>

#include "customweighting/CustomWeightedRmsEditor.h"
#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/KestruneProcessor.h"
#include "engine/weighting/CustomWeightingDesign.h"
#include "persistence/AppSettings.h"
#include "support/ProcessorDriving.h"
#include "ui/Fonts.h"
#include "uisupport/GlyphCheck.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"

#include <cmath>

namespace
{
    // The Japanese literals in this file are UTF-8, so they are built through CharPointer_UTF8
    // rather than the default char conversion.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Deletes whatever object AppSettings::getInstance returns. The fixtures call it before and
    // after each test, so the settings object of one temporary home is not carried into the next.
    void forgetSettingsObject() { delete AppSettings::getInstance(); }

    // One processor's overlay in a window of a typical editor size, with its own settings file.
    struct OverlayFixture : ::testing::Test
    {
        OverlayFixture()
        {
            forgetSettingsObject();
            processor.tooltipLang = 0;
            window.setSize (960, 640);
            window.addChildComponent (overlay);
            // Opened at once, so every test starts with the overlay visible on the processor's
            // current settings.
            overlay.open (window.getLocalBounds());
        }

        ~OverlayFixture() override
        {
            // Posted messages are delivered while the overlay and processor still exist, before
            // the settings object is deleted.
            uitest::pumpMessages();
            forgetSettingsObject();
        }

        // Refers into the overlay's working copy, not the processor's settings; placeBand follows
        // such writes with refreshFromSettings.
        CustomWeightedRmsBand& band (int i) { return overlay.workingSettings.bands[(size_t) i]; }

        static juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

        void typeInto (CustomWeightedRmsEditor::KnobCell& cell, const juce::String& text)
        {
            // Off the desktop a single click cannot pass the label's on-screen check; the
            // double click opens the same editor.
            uitest::doubleClick (cell.valueField, centreOf (cell.valueField));
            auto* editor = cell.valueField.getCurrentTextEditor();
            ASSERT_NE (editor, nullptr);
            editor->setText (text);
            editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
            uitest::pumpMessages(); // the editor reports Return through a posted message
        }

        // Declared first, so the temporary home is in place before the processor and overlay are
        // built and goes away only after they are destroyed.
        uitest::ScopedTempHome home;
        KestruneProcessor processor;
        juce::Component window;
        // Built after the processor it takes, as members are built in declaration order.
        CustomWeightedRmsEditor overlay { processor };
    };

    using OverlayEditing = OverlayFixture;
}

TEST_F (OverlayEditing, OpensOnTheProcessorsSettingsWithBandOneSelected)
{
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.workingSettings, processor.getCustomWeightedRmsSettings());
    EXPECT_EQ (overlay.selectedBand, 0);
    // presetHighlight counts factory chips from 1, with 0 meaning no highlight; in a later test,
    // chip index 1 gives 2.
    EXPECT_EQ (overlay.presetHighlight, 1) << "the processor starts on Standard K";
    EXPECT_TRUE (overlay.factoryChips[0].getToggleState());
    EXPECT_EQ (overlay.bandPanelArea.getHeight(), 120);
    EXPECT_EQ (overlay.applyButton.getBounds().getRight(), overlay.headerArea.getRight());
}

TEST_F (OverlayEditing, RowsTypeButtonsKnobsAndTypedValuesEditTheWorkingCopy)
{
    auto& row = *overlay.bandRows[2];

    // The power button toggles the band without selecting it; the row itself selects.
    ASSERT_FALSE (band (2).enabled);
    uitest::click (row.enableButton, centreOf (row.enableButton));
    EXPECT_TRUE (band (2).enabled);
    EXPECT_EQ (overlay.selectedBand, 0);
    EXPECT_EQ (overlay.presetHighlight, 0);
    // The press lands near the row's right edge, away from the power button, so it selects the row
    // without toggling the band.
    uitest::click (row, { (float) row.getWidth() - 6.0f, 8.0f });
    EXPECT_EQ (overlay.selectedBand, 2);

    struct TypeRow { int type; bool freq, gain, q, slope; };
    // Each row gives a band type and which of the frequency, gain, Q and slope knobs stay undimmed
    // for it. Type 4 comes last, so the typed rows below can reach the Q and slope knobs.
    for (const auto& t : { TypeRow { 0, true, false, true, true }, TypeRow { 5, true, true, false, false },
                           TypeRow { 2, true, true, true, false }, TypeRow { 4, true, false, true, true } })
    {
        uitest::click (overlay.typeButtons[(size_t) t.type], centreOf (overlay.typeButtons[(size_t) t.type]));
        EXPECT_EQ (band (2).type, t.type);
        EXPECT_EQ (! overlay.freqKnob.dimmed, t.freq) << t.type;
        EXPECT_EQ (! overlay.gainKnob.dimmed, t.gain) << t.type;
        EXPECT_EQ (! overlay.qKnob.dimmed, t.q) << t.type;
        EXPECT_EQ (! overlay.slopeKnob.dimmed, t.slope) << t.type;
    }

    struct Typed { CustomWeightedRmsEditor::KnobCell* cell; const char* text; double expected; const char* shown; };
    // Typed values are clamped and rounded: 20500 Hz becomes the 20000 Hz maximum, '1k' ends at 20
    // Hz, a Q of 0.123 is held to 0.12, '30 dB' keeps its number and an empty entry gives 0.0.
    for (const auto& t : { Typed { &overlay.freqKnob, "12000", 12000.0, "12000" },
                           Typed { &overlay.freqKnob, "20500", 20000.0, "20000" },
                           Typed { &overlay.freqKnob, "1k", 20.0, "20" },
                           Typed { &overlay.qKnob, "0.123", 0.12, "0.12" },
                           Typed { &overlay.slopeKnob, "30 dB", 30.0, "30.0" },
                           Typed { &overlay.slopeKnob, "", 0.0, "0.0" } })
    {
        typeInto (*t.cell, t.text);
        EXPECT_EQ (t.cell->valueField.getText(), juce::String (t.shown)) << t.text;
        EXPECT_NEAR (t.cell->slider.getValue(), t.expected, 1e-9) << t.text;
    }
    // The band keeps the last value typed into each knob.
    EXPECT_EQ (band (2).frequencyHz, 20.0);
    EXPECT_NEAR (band (2).q, 0.12, 1e-9);
    EXPECT_EQ (band (2).slopeDbPerOct, 0.0);

    // Turning the band off dims every knob and disables the type buttons.
    uitest::click (row.enableButton, centreOf (row.enableButton));
    EXPECT_FALSE (band (2).enabled);
    for (auto* knob : overlay.knobs())
        EXPECT_TRUE (knob->dimmed);
    EXPECT_FALSE (overlay.typeButtons[0].isEnabled());
}

TEST_F (OverlayEditing, TurningAKnobWritesTheSelectedBandAndClearsTheHighlight)
{
    // Chip index 1 gives highlight 2.
    uitest::click (overlay.factoryChips[1], centreOf (overlay.factoryChips[1]));
    EXPECT_EQ (overlay.presetHighlight, 2);
    EXPECT_TRUE (overlay.factoryChips[1].getToggleState());

    // Selects band 4 with a press on its row, then switches it on, so the gain knob is live.
    uitest::click (*overlay.bandRows[4], { 70.0f, 10.0f });
    uitest::click (overlay.bandRows[4]->enableButton, centreOf (overlay.bandRows[4]->enableButton));
    const double before = band (4).gainDb;
    auto& knob = overlay.gainKnob.slider;
    // Dragging 60 px upward must raise the gain.
    uitest::drag (knob, centreOf (knob), centreOf (knob) + juce::Point<float> (0.0f, -60.0f));

    EXPECT_GT (band (4).gainDb, before);
    // The field shows the gain through the editor's own formatter, so the text and the band value
    // agree.
    EXPECT_EQ (overlay.gainKnob.valueField.getText(), CustomWeightedRmsEditor::formatKnobValue (1, band (4).gainDb));
    EXPECT_EQ (overlay.presetHighlight, 0);
    EXPECT_FALSE (overlay.factoryChips[1].getToggleState());
}

TEST_F (OverlayEditing, EscapeWithoutModifiersCloses)
{
    EXPECT_FALSE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (overlay.isVisible());
}

//==============================================================================
namespace
{
    std::shared_ptr<const std::vector<CustomRmsFrame>> someCustomFrames()
    {
        // A single frame is enough for the other instance to count as holding results.
        return std::make_shared<const std::vector<CustomRmsFrame>> (std::vector<CustomRmsFrame> { { 0.01 * 4800, 4800, 1 } });
    }

    void giveCustomResults (KestruneProcessor& p)
    {
        // Written under sectionLock, the mutex the processor uses for its sections.
        const std::lock_guard<std::mutex> lock (p.sectionLock);
        p.sections[0].customSelfFrames = someCustomFrames();
    }

    struct ApplyCase
    {
        const char* name;
        int otherRole;          // role of the second instance
        bool otherIsSecondInst; // the other is an INST next to this INST
        bool otherHasResults;
        bool learnRunning;      // on the other instance
        int language;
        juce::String expectedMessage; // empty: applied at once
        juce::String expectedTitle;
    };
}

TEST (OverlayApply, AsksOnlyWhenLinkedResultsOrALearnWouldBeLost)
{
    const juce::String results ("Existing Custom RMS results will be cleared.");
    const juce::String measuring ("A measurement in progress will stop.");
    const juce::String undo ("This can be undone.");
    const juce::String title ("Apply Custom RMS settings?");

    // Expected messages join their lines with newlines in a fixed order: lost results, then the
    // stopped measurement, then the undo note. An empty message means Apply takes effect without
    // asking.
    const ApplyCase cases[] {
        { "nothing to lose", 2, false, false, false, 0, {}, {} },
        { "results on a linked VOCAL", 2, false, true, false, 0, results + "\n" + undo, title },
        { "results on an instance without a role", 0, false, true, false, 0, {}, {} },
        { "results on a second INST", 1, true, true, false, 0, {}, {} },
        { "a learn running", 2, false, false, true, 0, measuring + "\n" + undo, title },
        { "both", 2, false, true, true, 0, results + "\n" + measuring + "\n" + undo, title },
        { "both, Japanese", 2, false, true, true, 1,
          utf8 ("既存のCustom RMS測定結果を消去します。\n進行中の測定を停止します。\nこの操作は元に戻せます。"),
          utf8 ("Custom RMS設定を適用しますか？") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets its own home and settings object. Its instances live only inside the
        // inner block, so they are destroyed before the next case starts.
        uitest::ScopedTempHome home;
        forgetSettingsObject();
        {
            KestruneProcessor own, other, third;
            processordriving::setRole (own, KestruneProcessor::roleInst);
            processordriving::setRole (other, c.otherRole);
            processordriving::setRole (third, KestruneProcessor::roleVocal);
            // Guards the setup: only the case with a second INST must produce a role conflict on
            // the other instance.
            ASSERT_EQ (other.roleConflict.load(), c.otherIsSecondInst);
            own.tooltipLang = c.language;
            if (c.otherHasResults)
                giveCustomResults (other);
            if (c.learnRunning)
                other.learnArmed = true;

            juce::Component window;
            window.setSize (900, 600);
            CustomWeightedRmsEditor overlay (own);
            window.addChildComponent (overlay);
            overlay.open (window.getLocalBounds());

            // The generation counts applied changes; it must rise by exactly one, whichever path
            // Apply takes.
            const auto generation = own.getCustomSettingsGeneration();
            uitest::click (overlay.factoryChips[1], { 10.0f, 10.0f }); // "Flat"
            uitest::click (overlay.applyButton, { 10.0f, 10.0f });

            if (c.expectedMessage.isEmpty())
            {
                EXPECT_FALSE (overlay.confirmDialog.isVisible());
            }
            else
            {
                ASSERT_TRUE (overlay.confirmDialog.isVisible());
                EXPECT_EQ (overlay.confirmDialog.messageLabel.getText(), c.expectedMessage);
                EXPECT_EQ (overlay.confirmDialog.titleLabel.getText(), c.expectedTitle);
                EXPECT_EQ (own.getCustomSettingsGeneration(), generation) << "nothing applied before the answer";
                uitest::click (overlay.confirmDialog.confirmButton, { 10.0f, 10.0f });
            }

            EXPECT_FALSE (overlay.isVisible());
            // Whether or not the user was asked, Apply copies the settings to this instance and
            // the linked VOCAL and stops the other instance's learn.
            EXPECT_EQ (own.getCustomSettingsGeneration(), generation + 1);
            EXPECT_EQ (own.getCustomWeightedRmsSettings(), makeFlatCustomWeighting());
            EXPECT_EQ (third.getCustomWeightedRmsSettings(), makeFlatCustomWeighting()) << "shared with the linked VOCAL";
            EXPECT_FALSE (other.learnArmed.load());
            EXPECT_FALSE (InstanceRegistry::getInstance().isAnyInstanceLearning());
        }
        forgetSettingsObject();
    }
}

TEST_F (OverlayEditing, ApplyWithoutChangesOnlyHidesAndCancelledConfirmationChangesNothing)
{
    // With the working copy unchanged, Apply only hides the overlay and the generation stays put.
    const auto generation = processor.getCustomSettingsGeneration();
    uitest::click (overlay.applyButton, { 10.0f, 10.0f });
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (processor.getCustomSettingsGeneration(), generation);

    // As a VOCAL with its own learn armed, Apply must ask. Cancelling keeps the overlay open with
    // the edited copy and touches neither the processor's settings nor its learn.
    processordriving::setRole (processor, KestruneProcessor::roleVocal);
    processor.learnArmed = true;
    overlay.open (window.getLocalBounds());
    uitest::click (overlay.factoryChips[1], { 10.0f, 10.0f });
    uitest::click (overlay.applyButton, { 10.0f, 10.0f });
    ASSERT_TRUE (overlay.confirmDialog.isVisible());
    uitest::click (overlay.confirmDialog.cancelButton, { 10.0f, 10.0f });
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.workingSettings, makeFlatCustomWeighting());
    EXPECT_EQ (processor.getCustomSettingsGeneration(), generation);
    EXPECT_TRUE (processor.learnArmed.load());
    // Disarmed so the processor does not end the test while learning.
    processor.learnArmed = false;
}

//==============================================================================
namespace
{
    // A graph whose plot is exactly 1000 x 200 px from (53, 14).
    struct GraphFixture : OverlayFixture
    {
        GraphFixture()
        {
            // 1062 x 249 gives the 1000 x 200 plot at (53, 14), so the rows below use x = 53 +
            // 1000 t and y = 14 + 200 (range - dB) / (2 range).
            graph.setBounds (0, 0, 1062, 249);
            overlay.workingSettings = makeFlatCustomWeighting();
            overlay.refreshFromSettings();
        }

        void placeBand (int i, bool on, int type, double hz, double db)
        {
            // Replaces the whole band, with Q at 1/√2 and slope at 12, then refreshes the controls
            // from the working copy.
            band (i) = { on, type, hz, db, 0.7071067811865476, 12.0 };
            overlay.refreshFromSettings();
        }

        // Bound after the base constructor has built the overlay, so it refers to a live graph.
        CustomWeightedRmsEditor::ResponseGraph& graph = overlay.graph;
    };

    using GraphMaths = GraphFixture;
    using Graph = CustomWeightedRmsEditor::ResponseGraph;
}

TEST_F (GraphMaths, FrequencyAndGainMapToThePlot)
{
    const auto p = graph.plotArea();
    ASSERT_FLOAT_EQ (p.width, 1000.0f);
    ASSERT_FLOAT_EQ (p.height, 200.0f);

    struct Row { double hz; float x; };
    // The x axis is logarithmic over three decades, t = log10(hz / 20) / 3. So 200 Hz gives 53 +
    // 1000 / 3 = 386.333, and 632.455532 Hz, 20 times the square root of 1000, lands mid-plot at
    // 553. Frequencies outside 20 Hz to 20 kHz stick to the edges.
    for (const auto& r : { Row { 20, 53 }, Row { 10, 53 }, Row { 200, 386.333f }, Row { 632.455532, 553 },
                           Row { 2000, 719.667f }, Row { 20000, 1053 }, Row { 96000, 1053 } })
        EXPECT_NEAR (Graph::frequencyToX (r.hz, p), r.x, 0.01) << r.hz;

    struct GainRow { float range; double db; float y; };
    // Gain is linear from +range at the top to -range at the bottom, and clamped. With range 24, 0
    // dB is at 14 + 100 = 114 and 99 dB stops at 14. With range 6, 3 dB is at 14 + 200 × 3 / 12 =
    // 64.
    for (const auto& r : { GainRow { 24, 24, 14 }, GainRow { 24, 0, 114 }, GainRow { 24, -12, 164 }, GainRow { 24, 99, 14 },
                           GainRow { 6, 3, 64 }, GainRow { 48, -48, 214 } })
    {
        auto q = p;
        q.range = r.range;
        EXPECT_FLOAT_EQ (Graph::gainToY (r.db, q), r.y) << r.range << " " << r.db;
    }
}

TEST_F (GraphMaths, NodeHitsWithinFourteenPixelsAndTheLaterBandWinsATie)
{
    placeBand (1, true, 2, 632.455532, 0.0); // node at (553, 114)
    placeBand (3, true, 2, 632.455532, 0.0);
    placeBand (5, false, 2, 200.0, 12.0);    // bypassed, at (386.33, 64)
    const auto p = graph.plotArea();

    struct Row { juce::Point<float> at; bool bypassed; int band; };
    // Band 3 wins over band 1 at the same spot. The hit radius is 14 px inclusive: (553, 128) and
    // (562, 122), about 12 px away, hit, while 128.5 misses. The bypassed band 5 is found only
    // when bypassed nodes are asked for.
    for (const auto& r : { Row { { 553, 114 }, false, 3 }, Row { { 553, 128 }, false, 3 }, Row { { 562, 122 }, false, 3 },
                           Row { { 553, 128.5f }, false, -1 }, Row { { 386.33f, 64 }, false, -1 },
                           Row { { 386.33f, 64 }, true, 5 } })
        EXPECT_EQ (graph.findNodeAt (r.at, p, r.bypassed), r.band) << r.at.toString();

    // A press 15 px away does nothing; 10 px away selects the band and moves its node there.
    uitest::mouseDown (graph, { 553.0f, 129.0f });
    uitest::mouseUp (graph, { 553.0f, 129.0f });
    EXPECT_EQ (overlay.selectedBand, 0);
    // At y = 124 with range 24, the gain is 24 - 48 × 110 / 200 = -2.4 dB, which the press writes
    // at once.
    uitest::mouseDown (graph, { 553.0f, 124.0f });
    EXPECT_EQ (overlay.selectedBand, 3);
    EXPECT_EQ (overlay.draggedBand, 3);
    EXPECT_NEAR (band (3).gainDb, -2.4, 1e-9);
    uitest::mouseUp (graph, { 553.0f, 124.0f });
    EXPECT_EQ (overlay.draggedBand, -1);
}

TEST_F (GraphMaths, DragSetsWholeHertzAndUnroundedGain)
{
    struct Row { int type; juce::Point<float> to; double hz, db; };
    // Frequencies are rounded to whole hertz; gains are not rounded. x = 303 gives t = 0.25 and
    // about 112.47 Hz, stored as 112. x = 803 gives about 3556.6, stored as 3557. y = 139 gives -6
    // dB. Points past the plot clamp to 20 kHz and -24 dB.
    const Row rows[] {
        { 2, { 53, 14 }, 20, 24 },         { 2, { 1200, 400 }, 20000, -24 }, { 2, { 553, 114 }, 632, 0 },
        { 1, { 303, 64 }, 112, 12 },        { 3, { 803, 139 }, 3557, -6 },
        { 0, { 803, 30 }, 3557, 0 },        // a high-pass keeps its gain and sits on the 0 dB line
    };

    for (const auto& r : rows)
    {
        placeBand (2, true, r.type, 1000.0, 0.0);
        // Each drag starts on the node's drawn position, so the press picks up band 2.
        const auto start = graph.nodePosition (band (2), graph.plotArea());
        uitest::drag (graph, start, r.to);
        EXPECT_EQ (band (2).frequencyHz, r.hz) << r.to.toString();
        EXPECT_NEAR (band (2).gainDb, r.db, 1e-9) << r.to.toString();
        EXPECT_EQ (band (2).frequencyHz, std::round (band (2).frequencyHz));
    }
}

TEST_F (GraphMaths, WheelOverAnEnabledNodeScalesQAndDoubleClickEnablesABypassedOne)
{
    placeBand (2, true, 2, 632.455532, 0.0);
    placeBand (4, false, 2, 200.0, 12.0);

    struct Row { float deltaY; double q; };
    double q = band (2).q;
    // A wheel step of 0.2 scales Q by 1.18 up or down; large steps are clamped to the range 0.1 to
    // 10.
    for (const auto& r : { Row { 0.2f, 0.7071067811865476 * 1.18 }, Row { -0.2f, 0.7071067811865476 / 1.18 },
                           Row { 10.0f, 10.0 }, Row { -10.0f, 0.1 } })
    {
        // Reset before each row, so every row scales from 1/√2.
        band (2).q = q;
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = r.deltaY;
        graph.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 553.0f, 114.0f },
                                                juce::ModifierKeys(), 1.0f, 0, 0, 0, 0, &graph, &graph,
                                                juce::Time::getCurrentTime(), { 553.0f, 114.0f },
                                                juce::Time::getCurrentTime(), 0, false), wheel);
        EXPECT_NEAR (band (2).q, r.q, 1e-7) << r.deltaY; // the wheel delta is a float
    }

    const auto bypassed = graph.nodePosition (band (4), graph.plotArea());
    // Double-clicking a bypassed node turns it on and selects it without moving it.
    uitest::doubleClick (graph, bypassed);
    EXPECT_TRUE (band (4).enabled);
    EXPECT_EQ (overlay.selectedBand, 4);
    EXPECT_EQ (band (4).frequencyHz, 200.0) << "a bypassed node is not dragged by the clicks";
}

TEST_F (GraphMaths, GainLabelsAndTextHelpers)
{
    EXPECT_EQ (Graph::formatGridValue (4.5), "4.5");
    EXPECT_EQ (Graph::formatGridValue (-18.0), "-18");
    EXPECT_EQ (Graph::formatGridValue (632.0), "632");
    EXPECT_EQ (Graph::formatSignedValue (0.0), "+0.0");
    EXPECT_EQ (Graph::formatSignedValue (-3.25), "-3.2");
    EXPECT_EQ (Graph::formatDbText (48.0f), "48 dB");
    EXPECT_EQ (graph.rangeButton.getButtonText(), "24 dB");

    // Menu item IDs 1 to 4 pick 6, 12, 24 and 48 dB; ID 0, a dismissed menu, is ignored.
    graph.rangeMenuItemChosen (4);
    EXPECT_EQ (overlay.graphRangeDb, 48.0f);
    EXPECT_EQ (graph.rangeButton.getButtonText(), "48 dB");
    graph.rangeMenuItemChosen (0);
    EXPECT_EQ (overlay.graphRangeDb, 48.0f) << "a dismissed menu changes nothing";

    overlay.hide();
    // The range is kept on the overlay and is not reset by open.
    overlay.open (window.getLocalBounds());
    EXPECT_EQ (overlay.graphRangeDb, 48.0f) << "the range survives closing and reopening";

    const auto menu = Graph::makeRangeMenu (12.0f);
    juce::PopupMenu::MenuItemIterator items (menu);
    juce::StringArray texts;
    int ticked = 0;
    while (items.next())
    {
        texts.add (items.getItem().text);
        if (items.getItem().isTicked)
            ticked = items.getItem().itemID;
    }
    EXPECT_EQ (texts.joinIntoString (","), "6 dB,12 dB,24 dB,48 dB");
    // The current range is ticked: 12 dB is item 2.
    EXPECT_EQ (ticked, 2);
}

namespace
{
    // The y of the total curve's centre in one pixel column: the pixel closest to the curve's teal.
    int curveRowInColumn (const juce::Image& image, int x, int top, int bottom)
    {
        const juce::Colour teal (0xff7cf2c8);
        int bestRow = -1;
        float bestDistance = 1.0e9f;
        for (int y = top; y <= bottom; ++y)
        {
            const auto c = image.getPixelAt (x, y);
            const float d = std::abs (c.getFloatRed() - teal.getFloatRed()) + std::abs (c.getFloatGreen() - teal.getFloatGreen())
                            + std::abs (c.getFloatBlue() - teal.getFloatBlue());
            // The comparison is strict, so among equally close pixels the topmost wins; -1 comes
            // back only when top is below bottom.
            if (d < bestDistance)
            {
                bestDistance = d;
                bestRow = y;
            }
        }
        return bestRow;
    }
}

TEST_F (GraphMaths, DrawnTotalCurveFollowsTheDesignsOwnResponse)
{
    struct Row { double sampleRate, designRate; };
    // A sample rate of 0 must draw the 48 kHz design; at 8 kHz and 96 kHz, the graph follows the
    // processor's rate.
    for (const auto& r : { Row { 0.0, 48000.0 }, Row { 8000.0, 8000.0 }, Row { 96000.0, 96000.0 } })
    {
        SCOPED_TRACE (r.sampleRate);
        processor.setRateAndBufferSizeDetails (r.sampleRate, 512);
        overlay.workingSettings = makeFlatCustomWeighting();
        placeBand (1, true, CustomWeightedRmsBand::bell, 300.0, 9.0);
        placeBand (4, true, CustomWeightedRmsBand::lowPass, 3000.0, 0.0);
        band (4).slopeDbPerOct = 24.0;
        overlay.selectBand (1); // band 1's node, ringed in teal when selected, stays off the curve

        const auto image = graph.createComponentSnapshot (graph.getLocalBounds(), true, 1.0f);
        const auto p = graph.plotArea();
        const auto design = designCustomWeightingFilter (overlay.workingSettings, r.designRate);

        for (int x = 60; x < 1050; x += 45)
        {
            // The expected curve is read at the pixel's centre, x + 0.5, mapped back to frequency
            // by the inverse of frequencyToX, 20 × 1000^t.
            const double t = ((double) x + 0.5 - p.x) / p.width;
            const double db = design.responseDbAt (20.0 * std::pow (1000.0, t));
            if (std::abs (db) > 22.0)
                continue; // off the plot
            const float expectedY = Graph::gainToY (db, p);
            // The found row's centre, row + 0.5, must lie within 1.6 px of the curve's y.
            EXPECT_NEAR ((float) curveRowInColumn (image, x, (int) p.y, (int) p.bottom() - 1) + 0.5f, expectedY, 1.6f)
                << "x " << x << ", " << db << " dB";
        }

        // The path itself carries the design's values at its sample positions.
        for (juce::Path::Iterator it (graph.totalPath); it.next();)
        {
            const double t = ((double) it.x1 - p.x) / p.width;
            // Here the gain mapping is unclamped linear for any gain within ±400 dB, so path
            // points may lie above or below the plot.
            const double db = juce::jlimit (-400.0, 400.0, design.responseDbAt (20.0 * std::pow (1000.0, t)));
            ASSERT_NEAR (it.y1, p.bottom() + (p.y - p.bottom()) * ((float) db + p.range) / (2.0f * p.range), 0.02f);
        }
    }

    // The rate matters here: at 8 kHz the low-pass is warped near the top of the band.
    const auto at48 = designCustomWeightingFilter (overlay.workingSettings, 48000.0);
    const auto at8 = designCustomWeightingFilter (overlay.workingSettings, 8000.0);
    // At 3500 Hz the two designs differ by more than 1 dB, so the loop above can tell the rates
    // apart.
    EXPECT_GT (std::abs (at48.responseDbAt (3500.0) - at8.responseDbAt (3500.0)), 1.0);
}

//==============================================================================
// Every text the Japanese overlay shows, in the face the overlay sets it in, has its glyphs.
TEST_F (OverlayEditing, JapaneseTextsHaveAGlyphForEveryCharacter)
{
    // The overlay is reopened after choosing language 1, so the texts gathered below are the
    // Japanese ones.
    processor.tooltipLang = 1;
    overlay.open (window.getLocalBounds());

    juce::StringArray texts;
    for (auto& b : overlay.typeButtons)
        texts.add (b.getButtonText());
    for (auto& b : overlay.factoryChips)
        texts.add (b.getButtonText());
    for (auto* b : { &overlay.saveButton, &overlay.deleteButton, &overlay.cancelButton, &overlay.applyButton })
        texts.add (b->getButtonText());
    for (auto* k : overlay.knobs())
        texts.add (k->label);
    for (const auto& c : overlay.captions)
        texts.addArray ({ c.title, c.note });
    texts.add (overlay.nameEditor.placeholder);
    for (int t = 0; t < 6; ++t)
        texts.add (overlay.bandTypeName (t));
    // Spot checks that the gathered texts really are Japanese.
    EXPECT_TRUE (texts.contains (utf8 ("フラットチルト")));
    EXPECT_TRUE (texts.contains (utf8 ("名前…")));

    for (const auto& text : texts)
        EXPECT_EQ (uitest::missingGlyphs (makeFontForText (text, 12.0f), text), juce::String()) << text;

    // A Japanese name typed into the name field switches the field to the Japanese face.
    overlay.nameEditor.insertTextAtCaret (utf8 ("ボーカル"));
    EXPECT_EQ (uitest::missingGlyphs (overlay.nameEditor.getFont(), overlay.nameEditor.getText()), juce::String())
        << "already when the text arrives";
    // Checked again after posted messages run, so a later font change cannot undo the switch.
    uitest::pumpMessages();
    EXPECT_EQ (uitest::missingGlyphs (overlay.nameEditor.getFont(), overlay.nameEditor.getText()), juce::String());
    // A typed name is enough to enable Save.
    EXPECT_TRUE (overlay.saveButton.isEnabled());
}
