// The editor's 50 ms refresh over linked processors in this process: the tick is called by
// hand with a hand-moved clock, and the labels, toggles, meter bars, holds and charts are read
// back after each tick.

#include "editor/EditorGeometry.h"
#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "uisupport/ManualClock.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>

// The test's view of the editor's private parts.
struct KestruneEditorTestAccess
{
    // Each accessor returns a reference to a live widget or field, so checks made after a tick
    // read exactly what that tick wrote. The cell accessor takes the column first and indexes
    // sectionCells by column and then row, while CellCase stores the row first, so the loop below
    // passes c.column before c.row.
    static juce::Label& cell (KestruneEditor& e, int column, int row) { return e.sectionCells[(size_t) column][(size_t) row]; }
    static SvgIconButton& rowBypass (KestruneEditor& e, int row) { return e.rowBypassButtons[(size_t) row]; }
    static SvgIconButton& rowLock (KestruneEditor& e, int row) { return e.rowLockButtons[(size_t) row]; }
    static SvgIconButton& rowLink (KestruneEditor& e, int row) { return e.rowLinkButtons[(size_t) row]; }
    static juce::Button& sectionButton (KestruneEditor& e, int row) { return e.sectionButtons[(size_t) row]; }
    static juce::Button& prev (KestruneEditor& e) { return e.prevSectionButton; }
    static juce::Button& next (KestruneEditor& e) { return e.nextSectionButton; }
    static juce::Label& heading (KestruneEditor& e) { return e.sectionHeadingLabel; }
    static juce::Label& learnStatus (KestruneEditor& e) { return e.learnStatusLabel; }
    static juce::Label& linkTag (KestruneEditor& e) { return e.sectionLinkTagLabel; }
    static juce::Label& vocalLufs (KestruneEditor& e) { return e.vocalLufsValueLabel; }
    static juce::Label& instLufs (KestruneEditor& e) { return e.instLufsValueLabel; }
    static juce::Label& vocalUnit (KestruneEditor& e) { return e.vocalLufsUnitLabel; }
    static juce::Label& matchGain (KestruneEditor& e) { return e.matchGainValueLabel; }
    static juce::Label& offsetField (KestruneEditor& e) { return e.vocalOffsetField; }
    static juce::Label& totalGain (KestruneEditor& e) { return e.totalGainValueLabel; }
    static juce::Label& linkStatus (KestruneEditor& e) { return e.linkStatusLabel; }
    static juce::Button& vocalTab (KestruneEditor& e) { return e.vocalTabButton; }
    static juce::Button& instTab (KestruneEditor& e) { return e.instTabButton; }
    static juce::Button& english (KestruneEditor& e) { return e.englishButton; }
    static juce::Button& setTarget (KestruneEditor& e) { return e.setTargetButton; }
    static ProgressButton& learnButton (KestruneEditor& e) { return e.learnButton; }
    static ProgressButton& instLearnButton (KestruneEditor& e) { return e.instLearnButton; }
    static LearnHistoryChart& vocalChart (KestruneEditor& e) { return e.vocalChart; }
    static LearnHistoryChart& instChart (KestruneEditor& e) { return e.instChart; }
    static VocalMeterBar& vocalMeter (KestruneEditor& e) { return e.vocalMeter; }
    static InstMeterBar& instMeter (KestruneEditor& e) { return e.instMeter; }
    // Goes through at(), so asking for a partner meter past those shown throws instead of reading
    // outside the list; the stored pointer is then dereferenced.
    static VocalMeterBar& partnerMeter (KestruneEditor& e, size_t i) { return *e.partnerMeters.at (i); }
    static juce::Label& targetInstLufs (KestruneEditor& e) { return e.targetInstLufsValueLabel; }
    static juce::Label& targetInstUnit (KestruneEditor& e) { return e.targetInstLufsUnitLabel; }
    static juce::Label& targetMatch (KestruneEditor& e) { return e.targetMatchGainValueLabel; }
    static juce::Label& targetTotal (KestruneEditor& e) { return e.targetTotalGainValueLabel; }
    static juce::Label& targetField (KestruneEditor& e) { return e.targetLufsField; }
    static juce::Label& instOffsetField (KestruneEditor& e) { return e.instOffsetField; }
};

namespace
{
using Access = KestruneEditorTestAccess;
using namespace processordriving;

// Built once at namespace scope, so it is in place before any test body runs and stays for all of
// them.
const uitest::ScopedTempHome home;

// Expected colours, compared with the labels' ARGB values read through colourOf and with rendered
// pixel colours.
constexpr juce::uint32 white = 0xffeaefe9, grey = 0xff7e7f83, orange = 0xffe0922f, teal = 0xff7cf2c8, green = 0xff3ecf82;
constexpr int inst = KestruneProcessor::roleInst, vocal = KestruneProcessor::roleVocal, none = KestruneProcessor::roleNone;

// Built from the same UTF-8 bytes that the cell table spells out by hand, so checks that use it
// match those table entries.
juce::String dash() { return juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94")); }

// Reads the label's text colour as a packed ARGB value so EXPECT_EQ can compare it with the
// constants above.
juce::uint32 colourOf (const juce::Label& label) { return label.findColour (juce::Label::textColourId).getARGB(); }

// Writes a finished learn straight into the section record; frozen marks it as learned. The gain
// is partner minus self: for -21.44 and -17.96 that is 3.48, yet the expected cells read +3.4,
// which is the difference of the one-decimal levels shown, -18.0 minus -21.4.
void learned (KestruneProcessor& p, int section, float self, float partner, float seconds)
{
    auto& record = p.sections[(size_t) section];
    record.selfLufs = self;
    record.partnerLufs = partner;
    record.gainDb = partner - self;
    record.seconds = record.analysisSeconds = seconds;
    record.frozen = true;
}

// An INST and VOCALs linked through the registry, each editor ticked by hand.
struct LinkedGroup
{
    // Every vocal is heap-held so one can be destroyed mid-test while the others keep their
    // addresses. The members are destroyed in reverse order, so the vocals go before the INST.
    // Editors from open() are locals declared after the group, so they go before any of its
    // processors.
    explicit LinkedGroup (int vocals)
    {
        setRole (instProcessor, inst);

        for (int i = 0; i < vocals; ++i)
        {
            vocalProcessors.push_back (std::make_unique<KestruneProcessor>());
            setRole (*vocalProcessors.back(), vocal);
        }
    }

    // Needs at least one vocal; front() on an empty vector is undefined.
    KestruneProcessor& firstVocal() { return *vocalProcessors.front(); }

    // Moves the clock before each refresh, so with the clock at 0 the first three ticks read 50,
    // 100 and 150 ms.
    void tick (KestruneEditor& editor, int times = 1)
    {
        for (int i = 0; i < times; ++i)
        {
            clock.advance (50);
            editor.timerCallback();
        }
    }

    // The editor's refresh reads time only through this function, so time moves only with tick()
    // or clock.set(). The caller owns the editor and must drop it before the group.
    std::unique_ptr<KestruneEditor> open (KestruneProcessor& processor)
    {
        auto editor = std::make_unique<KestruneEditor> (processor);
        editor->refreshClock = clock.function();
        return editor;
    }

    uitest::ManualClock clock { 0 };
    KestruneProcessor instProcessor;
    std::vector<std::unique_ptr<KestruneProcessor>> vocalProcessors;
};

// One expected section cell: its row, column, UTF-8 text and text colour.
struct CellCase
{
    int row, column;
    const char* text;
    juce::uint32 colour;
};

TEST (EditorRefresh, SectionCellsAndInfoFollowTheSectionRecords)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    // Rows A to E are sections 0 to 4; each line sets up one row that the cell table checks.
    learned (p, 0, -21.44f, -17.96f, 12.5f);          // A: learned
    setOffsetDb (p, 1, 1.5f);                         // B: offset only, link group 2
    p.sections[1].linkGroup = 2;
    learned (p, 2, -20.0f, -120.0f, 6.0f);            // C: learned without the INST
    learned (p, 3, -20.0f, -18.0f, 8.0f);             // D: learned, bypassed, offset -0.5
    p.sections[3].bypass = true;
    setOffsetDb (p, 3, -0.5f);
    setOffsetDb (p, 4, 0.04f);                        // E: a tiny offset, locked
    p.sections[4].locked = true;

    auto editor = group.open (p);
    // One tick fills every label and toggle read below.
    group.tick (*editor);

    // Worked rows: D was learned at -20 and -18, so its match is +2.0; with offset -0.5 its total
    // is +1.5, grey because D is bypassed. E's offset of 0.04 rounds to +0.0 dB. C's partner level
    // of -120 makes its partner, gain and total cells show the dash bytes.
    const CellCase cells[] {
        { 0, 0, "+3.4", grey }, { 0, 1, "+0.0", grey }, { 0, 2, "-18.0", white }, { 0, 3, "12.5 s", white },
        { 0, 4, "+3.4 dB", orange }, { 0, 5, "+0.0 dB", grey }, { 0, 6, "+3.4", white },
        { 1, 0, "\xe2\x80\x94", grey }, { 1, 1, "+1.5", green }, { 1, 2, "\xe2\x80\x94", grey }, { 1, 3, "--", grey },
        { 1, 4, "\xe2\x80\x94", grey }, { 1, 5, "+1.5 dB", teal }, { 1, 6, "+1.5", white },
        { 2, 2, "\xe2\x80\x94", grey }, { 2, 4, "\xe2\x80\x94", grey }, { 2, 6, "\xe2\x80\x94", grey },
        { 3, 0, "+2.0", grey }, { 3, 6, "+1.5", grey },
        { 4, 5, "+0.0 dB", grey }, { 4, 6, "\xe2\x80\x94", grey },
    };

    // SCOPED_TRACE names the failing cell. Converting the expected text from UTF-8 lets the
    // byte-escaped entries compare equal to the label text.
    for (const auto& c : cells)
    {
        SCOPED_TRACE ("row " + std::to_string (c.row) + " column " + std::to_string (c.column));
        const auto& label = Access::cell (*editor, c.column, c.row);
        EXPECT_EQ (label.getText(), juce::String (juce::CharPointer_UTF8 (c.text)));
        EXPECT_EQ (colourOf (label), c.colour);
    }

    EXPECT_TRUE (Access::rowBypass (*editor, 3).getToggleState());
    EXPECT_FALSE (Access::rowBypass (*editor, 0).getToggleState());
    EXPECT_TRUE (Access::rowLock (*editor, 4).getToggleState());
    // Row B has link group 2, and its icon's normal colour is the green constant.
    EXPECT_EQ (Access::rowLink (*editor, 1).iconColours.normal.getARGB(), green);

    // The link icon's colour is what tells the group: look at its pixels.
    const auto linked = uitest::renderComponent (Access::rowLink (*editor, 1));
    // Rendering checks the pixels actually drawn, not just the colour stored on the button.
    const auto unlinked = uitest::renderComponent (Access::rowLink (*editor, 0));
    EXPECT_GT (uitest::countPixels (linked, linked.getBounds(), juce::Colour (green), 8), 0);
    EXPECT_EQ (uitest::countPixels (unlinked, unlinked.getBounds(), juce::Colour (green), 8), 0);

    // A bypassed row's power symbol is grey, an active row's light.
    const auto bypassed = uitest::renderComponent (Access::rowBypass (*editor, 3));
    // Row D is bypassed and row A is not.
    const auto active = uitest::renderComponent (Access::rowBypass (*editor, 0));
    EXPECT_EQ (uitest::countPixels (bypassed, bypassed.getBounds(), juce::Colour (white), 8), 0);
    EXPECT_GT (uitest::countPixels (bypassed, bypassed.getBounds(), juce::Colour (grey), 8), 0);
    EXPECT_GT (uitest::countPixels (active, active.getBounds(), juce::Colour (white), 8), 0);

    // The panel shows section A.
    EXPECT_EQ (Access::heading (*editor).getText(), "SECTION A");
    // Section A's levels and gain come from learned(): -21.44 and -17.96 are shown at one decimal.
    EXPECT_EQ (Access::vocalLufs (*editor).getText(), "-21.4");
    EXPECT_EQ (Access::instLufs (*editor).getText(), "-18.0");
    EXPECT_EQ (Access::matchGain (*editor).getText(), "+3.4");
    EXPECT_EQ (Access::offsetField (*editor).getText(), "+0.0");
    EXPECT_EQ (Access::totalGain (*editor).getText(), "+3.4");
    // The learn time shown here is the record's seconds, 12.5.
    EXPECT_EQ (Access::learnStatus (*editor).getText(), "Learned in 12.5 s");
    EXPECT_EQ (Access::linkTag (*editor).getText(), "");
    EXPECT_EQ (Access::linkStatus (*editor).getText(), "Connected to partner instance");
    EXPECT_EQ (colourOf (Access::linkStatus (*editor)), green);
    EXPECT_TRUE (Access::vocalTab (*editor).getToggleState());
    EXPECT_FALSE (Access::instTab (*editor).getToggleState());

    // Section D shown: bypassed, so the total is grey; B shows its link tag.
    p.displayedSection = 3;
    group.tick (*editor);
    EXPECT_EQ (Access::heading (*editor).getText(), "SECTION D");
    // D's total is +1.5: the match gain of 2.0 plus the offset of -0.5.
    EXPECT_EQ (Access::totalGain (*editor).getText(), "+1.5");
    EXPECT_EQ (colourOf (Access::totalGain (*editor)), grey);
    // B has only an offset and was never frozen, so it is not learned, and its link group adds the
    // tag.
    p.displayedSection = 1;
    group.tick (*editor);
    EXPECT_EQ (Access::linkTag (*editor).getText(), juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 LINK")));
    EXPECT_EQ (Access::learnStatus (*editor).getText(), "Not learned yet");
}

TEST (EditorRefresh, LearnShowsWithinOneTickAndItsHoldsRunOut)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    // Section A is learned with a match of 3.0, which the hold check at the end reads back.
    learned (p, 0, -21.0f, -18.0f, 10.0f);
    auto editor = group.open (p);
    group.tick (*editor);
    ASSERT_EQ (Access::learnButton (*editor).getButtonText(), "MATCH TO INST");

    // Entry 2 of the own link slot belongs to section C. Its learning flag, not the section
    // record, is what makes the panel jump to C.
    auto& entry = p.linkSlot->vocalEntries[2];
    entry.seconds = 3.2f;
    entry.learning = true;
    // The after-gain value feeds the bar's levelAfterGain and the momentary value feeds its level.
    p.vocalMomentaryAfterGain = -22.0f;
    p.vocalMomentaryLufs = -80.0f; // below the gate
    group.clock.set (250 - 50);    // the next tick reads 250 ms: pulse cos(pi/2)
    group.tick (*editor);

    EXPECT_EQ (Access::heading (*editor).getText(), "SECTION C") << "the learning section is shown at once";
    EXPECT_EQ (Access::vocalLufs (*editor).getText(), "Learning");
    EXPECT_EQ (colourOf (Access::vocalLufs (*editor)), orange);
    EXPECT_EQ (Access::vocalUnit (*editor).getText(), "");
    EXPECT_EQ (Access::cell (*editor, 6, 2).getText(), "Learning");
    EXPECT_EQ (Access::cell (*editor, 3, 2).getText(), "3.2 s");
    EXPECT_EQ (Access::learnButton (*editor).getButtonText(), "STOP");
    EXPECT_TRUE (Access::learnButton (*editor).running);
    EXPECT_NEAR (Access::learnButton (*editor).pulse, 0.5f, 1.0e-3f);

    // The own bar follows the momentary values and shows the learn skipping silence.
    EXPECT_FLOAT_EQ (Access::vocalMeter (*editor).levelAfterGain, -22.0f);
    EXPECT_FLOAT_EQ (Access::vocalMeter (*editor).level, -80.0f);
    EXPECT_EQ (Access::vocalMeter (*editor).learnState, 2) << "short-term level below -70";
    // After this tick the short-term level is above -70, so the bar's learn state drops from 2 to
    // 1; the INST bar stays at 0.
    p.vocalShortTermLufs = -30.0f;
    group.tick (*editor);
    EXPECT_EQ (Access::vocalMeter (*editor).learnState, 1);
    EXPECT_EQ (Access::instMeter (*editor).learnState, 0);

    // The chart gets one point per tick: the ticks at 219 and 236 plus these three make 5.
    group.tick (*editor, 3);
    const auto& chart = Access::vocalChart (*editor);
    ASSERT_EQ (chart.ownDb.size(), 5u) << "one point per tick from the learn's first tick";
    EXPECT_FLOAT_EQ (chart.ownDb.back(), -22.0f);
    EXPECT_TRUE (chart.gateMask.back());

    // Learning ends without a result: the row keeps reading "Learning" while the 10-tick
    // hold, counted down from the learn's last tick, is above 0.
    entry.learning = false;
    // The heading and the button go back as soon as the entry stops learning.
    group.tick (*editor);
    EXPECT_EQ (Access::heading (*editor).getText(), "SECTION A") << "back to the displayed section in one tick";
    EXPECT_EQ (Access::learnButton (*editor).getButtonText(), "MATCH TO INST");
    // 1 + 8 = 9 ticks since the learn's last tick, so the hold still keeps the row reading
    // Learning.
    group.tick (*editor, 8);
    EXPECT_EQ (Access::cell (*editor, 6, 2).getText(), "Learning");
    // The 10th tick runs the hold out and the row shows the dash.
    group.tick (*editor);
    EXPECT_EQ (Access::cell (*editor, 6, 2).getText(), dash());

    // Section A is shown again, learned with both levels: the marker turns orange.
    EXPECT_EQ (Access::vocalMeter (*editor).markerColour.getARGB(), orange);
    EXPECT_EQ (Access::vocalMeter (*editor).learnState, 0);

    // A learned row losing a level keeps its match gain for 3 ticks.
    p.sections[0].partnerLufs = -120.0f;
    group.tick (*editor, 3);
    EXPECT_EQ (Access::cell (*editor, 0, 0).getText(), "+3.0");
    group.tick (*editor);
    EXPECT_EQ (Access::cell (*editor, 0, 0).getText(), dash());
}

TEST (EditorRefresh, RoleChangesShowWithinOneTick)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    auto editor = group.open (p);
    group.tick (*editor);
    ASSERT_TRUE (Access::sectionButton (*editor, 0).isVisible());

    // With no role, the tab toggle turns off, the section rows hide, the total column empties and
    // the link status turns orange; the language button stays visible.
    setRole (p, none);
    group.tick (*editor);
    EXPECT_FALSE (Access::vocalTab (*editor).getToggleState());
    EXPECT_FALSE (Access::sectionButton (*editor, 0).isVisible());
    EXPECT_EQ (Access::cell (*editor, 6, 0).getText(), "");
    EXPECT_EQ (Access::linkStatus (*editor).getText(), "Not connected (set roles on both sides)");
    EXPECT_EQ (colourOf (Access::linkStatus (*editor)), orange);
    EXPECT_TRUE (Access::english (*editor).isVisible());

    // A second INST: a role conflict, neither the status button nor the panel.
    setRole (p, inst);
    group.tick (*editor);
    EXPECT_TRUE (Access::instTab (*editor).getToggleState());
    EXPECT_EQ (Access::linkStatus (*editor).getText(), "another instance already uses Inst");
    EXPECT_EQ (colourOf (Access::linkStatus (*editor)), 0xffcc4444u);
    EXPECT_FALSE (Access::setTarget (*editor).isVisible());
    EXPECT_TRUE (Access::english (*editor).isVisible());
}

TEST (EditorRefresh, SectionCountHidesRowsAndBoundsTheChevrons)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    // With four sections, rows 0 to 3 show and row 4 hides. The previous chevron is disabled
    // because section A is the first.
    p.numSections = 4;
    auto editor = group.open (p);
    group.tick (*editor);

    EXPECT_TRUE (Access::sectionButton (*editor, 3).isVisible());
    EXPECT_FALSE (Access::sectionButton (*editor, 4).isVisible());
    EXPECT_FALSE (Access::prev (*editor).isEnabled());

    // The next chevron, pressed by the mouse, asks for section B.
    auto& next = Access::next (*editor);
    // The click takes effect at once: both the request and the current section are 1 with no tick
    // in between.
    uitest::click (next, next.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (p.requestedSection.load(), 1);
    EXPECT_EQ (p.getCurrentSection(), 1);

    p.displayedSection = 3;
    // Both the shown section and the current section become D, the last of the four, so the next
    // tick disables the next chevron.
    setSection (p, 3);
    group.tick (*editor);
    EXPECT_FALSE (Access::next (*editor).isEnabled());
    const auto requests = p.sectionRequestCount.load();
    // A click on the disabled chevron adds no request.
    uitest::click (next, next.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (p.sectionRequestCount.load(), requests) << "no section after D";

    // The selected section's own button still asks again.
    auto& rowD = Access::sectionButton (*editor, 3);
    // Clicking the selected section's own button still adds one request.
    uitest::click (rowD, rowD.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (p.sectionRequestCount.load(), requests + 1);
    EXPECT_EQ (p.requestedSection.load(), 3);

    // Bypass refused in a locked section: the button goes back.
    p.sections[2].locked = true;
    group.tick (*editor);
    auto& bypass = Access::rowBypass (*editor, 2);
    uitest::click (bypass, bypass.getLocalBounds().getCentre().toFloat());
    EXPECT_FALSE (p.sections[2].bypass.load());
    EXPECT_FALSE (bypass.getToggleState());
    p.sections[2].locked = false;
    // Once the section is unlocked, the same click is taken.
    uitest::click (bypass, bypass.getLocalBounds().getCentre().toFloat());
    EXPECT_TRUE (p.sections[2].bypass.load());
}

TEST (EditorRefresh, VocalTabNamesTheInstance)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    auto editor = group.open (p);
    group.tick (*editor);
    // The group has one vocal, so the tab shows no number.
    EXPECT_EQ (Access::vocalTab (*editor).getButtonText(), "VOCAL") << "no other VOCAL yet";

    KestruneProcessor second;
    // A second vocal joins just by taking the role, and the next tick adds this instance's own
    // vocal number to the tab.
    setRole (second, vocal);
    group.tick (*editor);
    EXPECT_EQ (Access::vocalTab (*editor).getButtonText(), "VOCAL" + juce::String (p.linkSlot->vocalNumber.load()));

    p.setInstanceName ("Backing vocals");
    group.tick (*editor);
    // The name is cut to its first five characters and followed by three dots: Backing vocals
    // becomes Backi...
    EXPECT_EQ (Access::vocalTab (*editor).getButtonText(), "Backi...");
}

TEST (EditorRefresh, StoppedInstLearnIsFinishedOnTheFourthTick)
{
    LinkedGroup group (1);
    auto& p = group.instProcessor;
    auto editor = group.open (p);
    group.tick (*editor);

    // One stop more than handled means a stop is pending.
    p.instLearnStopCount = p.instStopHandled.load() + 1; // STOP pressed, host not playing
    // Together with the tick at 363, three more ticks leave the stop unhandled.
    group.tick (*editor, 3);
    EXPECT_NE (p.instStopHandled.load(), p.instLearnStopCount.load());
    // The fourth tick after the stop handles it, making the two counts equal.
    group.tick (*editor);
    EXPECT_EQ (p.instStopHandled.load(), p.instLearnStopCount.load());
}

struct InstStatusCase
{
    // The inputs to getInstStatusText, followed by the expected lead, highlight and start of the
    // body.
    bool japanese, conflict;
    int vocals;
    const char *lead, *highlight, *bodyStart;
};

TEST (EditorRefresh, InstStatusTexts)
{
    // A conflict wins over any vocal count and clears the highlight. The count picks the wording:
    // 0 gives the placing hint, 1 the singular and 3 the plural. The rows with japanese set
    // compare UTF-8 byte strings.
    const InstStatusCase cases[] {
        { false, true, 3, "ROLE CONFLICT", "", "Another instance is already using Inst." },
        { false, false, 0, "THIS INSTANCE IS SET TO ", "INST", "Place another instance on your Vocal track" },
        { false, false, 1, "THIS INSTANCE IS SET TO ", "INST", "Connected to 1 Vocal instance. " },
        { false, false, 3, "THIS INSTANCE IS SET TO ", "INST", "Connected to 3 Vocal instances. " },
        { true, false, 2, "\xe3\x81\x93\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xaf ", "INST",
          "\xe6\x8e\xa5\xe7\xb6\x9a\xe6\xb8\x88\xe3\x81\xbf: 2 \xe5\x80\x8b" },
        { true, true, 0, "\xe3\x83\xad\xe3\x83\xbc\xe3\x83\xab\xe7\xab\xb6\xe5\x90\x88", "", "\xe5\x88\xa5\xe3\x81\xae" },
    };

    for (const auto& c : cases)
    {
        const auto text = KestruneEditor::getInstStatusText (c.japanese, c.conflict, c.vocals);
        SCOPED_TRACE (c.lead);
        EXPECT_EQ (text.lead, juce::String (juce::CharPointer_UTF8 (c.lead)));
        EXPECT_EQ (text.highlight, c.highlight);
        // Only the start of the body is checked; the rest is printed if the check fails.
        EXPECT_TRUE (text.body.startsWith (juce::String (juce::CharPointer_UTF8 (c.bodyStart)))) << text.body;
    }
}

TEST (EditorRefresh, InstTargetPanelFollowsTheInstLearn)
{
    LinkedGroup group (2);
    auto& p = group.instProcessor;
    // Opens the INST target panel that the checks below read.
    p.instTargetUiOpen = true;
    p.meterDispMode = 0;
    auto editor = group.open (p);
    group.tick (*editor);

    EXPECT_EQ (Access::linkStatus (*editor).getText(), "Connected to 2 Vocals");
    EXPECT_EQ (Access::targetInstLufs (*editor).getText(), dash());
    EXPECT_EQ (Access::targetMatch (*editor).getText(), dash());
    // Before any learn the total is just the offset, which is 0; the target field starts at -18.0.
    EXPECT_EQ (Access::targetTotal (*editor).getText(), "+0.0") << "the offset alone before any learn";
    EXPECT_EQ (Access::targetField (*editor).getText(), "-18.0");
    EXPECT_EQ (Access::instLearnButton (*editor).getButtonText(), "MATCH TO TARGET LUFS");
    EXPECT_FALSE (Access::instChart (*editor).gainOverlayShown);

    p.instLearnMomentaryLufs = -20.0f;
    p.instLearnRunning = true;
    // While the learn runs, four ticks add four chart points and the total shows the dash.
    group.tick (*editor, 4);
    EXPECT_EQ (Access::targetInstLufs (*editor).getText(), "Learning");
    EXPECT_EQ (colourOf (Access::targetInstLufs (*editor)), orange);
    EXPECT_FALSE (Access::targetInstUnit (*editor).isVisible());
    EXPECT_EQ (Access::targetTotal (*editor).getText(), dash());
    EXPECT_EQ (Access::instLearnButton (*editor).getButtonText(), "STOP");
    EXPECT_EQ (Access::instChart (*editor).ownDb.size(), 4u);

    p.instLearnRunning = false;
    p.instMeasuredLufs = -16.0f;
    p.instMatchGain = -2.0f;
    // A finished learn: measured -16.0 against the -18.0 target gives the -2.0 match, and with a 0
    // offset the total is also -2.0.
    p.instFrozen = true;
    p.instShortTermLufs = -14.0f;
    group.tick (*editor);
    EXPECT_EQ (Access::targetInstLufs (*editor).getText(), "-16.0");
    EXPECT_EQ (Access::targetMatch (*editor).getText(), "-2.0");
    EXPECT_EQ (Access::targetTotal (*editor).getText(), "-2.0");
    EXPECT_TRUE (Access::targetInstUnit (*editor).isVisible());
    EXPECT_FLOAT_EQ (Access::vocalMeter (*editor).levelAfterGain, -14.0f);
    // The bar's level is the short-term -14 minus the -2 match gain, that is -12.
    EXPECT_FLOAT_EQ (Access::vocalMeter (*editor).level, -12.0f) << "the INST before its match gain";

    // A measured level of -125 is shown as -inf and leaves no match gain.
    p.instMeasuredLufs = -125.0f;
    group.tick (*editor);
    EXPECT_EQ (Access::targetInstLufs (*editor).getText(), "-inf");
    EXPECT_EQ (Access::targetMatch (*editor).getText(), dash());
}

// Run under ASan: a partner that goes away between two ticks is never read again.
TEST (EditorRefresh, PartnerDestroyedBetweenTicksIsDropped)
{
    LinkedGroup group (2);
    auto& own = group.firstVocal();
    own.meterDispMode = 0;
    auto vocalEditor = group.open (own);
    auto instEditor = group.open (group.instProcessor);
    // Written into the partner's own link slot; the own editor's partner meter reads it on its
    // next tick.
    group.vocalProcessors[1]->linkSlot->shortTermAfterGain = -23.0f;
    group.tick (*vocalEditor);
    group.tick (*instEditor);

    ASSERT_EQ (vocalEditor->getShownPartnerCount(), 1);
    // One partner is shown, so the width is the one-partner width.
    EXPECT_EQ (vocalEditor->getWidth(), editorgeometry::editorWidth (1));
    EXPECT_FLOAT_EQ (Access::partnerMeter (*vocalEditor, 0).levelAfterGain, -23.0f);
    EXPECT_EQ (Access::linkStatus (*instEditor).getText(), "Connected to 2 Vocals");

    // Destroys the partner; the next tick of each editor drops it.
    group.vocalProcessors[1].reset();
    group.tick (*vocalEditor);
    group.tick (*instEditor);
    EXPECT_EQ (vocalEditor->getShownPartnerCount(), 0);
    EXPECT_EQ (vocalEditor->getWidth(), editorgeometry::baseWidth);
    EXPECT_EQ (Access::linkStatus (*instEditor).getText(), "Connected to 1 Vocal");

    // A hidden peer's bar goes the same way.
    KestruneProcessor third;
    setRole (third, vocal);
    group.tick (*vocalEditor);
    ASSERT_EQ (vocalEditor->getShownPartnerCount(), 1);
    // Sets the bit for the peer's number minus one: vocal 3 would give bit 2, a mask of 4. The
    // next tick hides that peer's bar.
    own.hiddenVocalMask = 1 << (third.linkSlot->vocalNumber.load() - 1);
    group.tick (*vocalEditor);
    EXPECT_EQ (vocalEditor->getShownPartnerCount(), 0);
}

// In a host the editor sits in the wrapper's window, and each size change reaches the host's
// frame; before the host attaches that window, ticks may run on a thread other than the host's.
TEST (EditorRefresh, WindowIsSizedForPresentPeersAndHoldsItsSizeUntilItsWindowIsShown)
{
    LinkedGroup group (2);
    auto editor = group.open (group.firstVocal());
    // The constructor already counts the partner and sizes the window, before any tick.
    EXPECT_EQ (editor->getShownPartnerCount(), 1) << "before any tick";
    EXPECT_EQ (editor->getWidth(), editorgeometry::editorWidth (1));
    EXPECT_EQ (editor->getHeight(), editorgeometry::baseHeight);

    // A plain parent that is never on the desktop, so the editor counts as not shown.
    juce::Component hostWindow; // a wrapper's window the host has not put on screen yet
    hostWindow.addAndMakeVisible (*editor);
    KestruneProcessor joining;
    setRole (joining, vocal);
    group.tick (*editor);
    EXPECT_EQ (editor->getShownPartnerCount(), 2);
    // The new partner's meter is added to the editor at once, while the size is held.
    EXPECT_EQ (Access::partnerMeter (*editor, 1).getParentComponent(), editor.get());
    EXPECT_EQ (editor->getWidth(), editorgeometry::editorWidth (1)) << "no size change while the window is not shown";
    editor->setSectionCount (8);
    // A section-count change is held in the same way.
    EXPECT_EQ (editor->getWidth(), editorgeometry::editorWidth (1));

    // Out of the unshown window it stands alone, with no host to tell: the held width applies.
    hostWindow.removeChildComponent (editor.get());
    // The held size is applied as soon as the editor is removed, with no tick.
    EXPECT_EQ (editor->getWidth(), editorgeometry::editorWidth (2));
}

struct TypedCase
{
    const char* what;
    int field; // 0 VOCAL offset, 1 target, 2 INST offset
    const char* typed;
    const char* parameter;
    // before is set before typing; expected is the value after the commit, both in the parameter's
    // own units.
    float before, expected;
};

TEST (EditorRefresh, TypedValuesAreClampedOrIgnored)
{
    LinkedGroup group (1);
    auto& p = group.firstVocal();
    auto editor = group.open (p);
    group.tick (*editor);

    const TypedCase cases[] {
        { "letters in the offset read as 0", 0, "abc", "offset_A", 2.0f, 0.0f },
        { "an offset beyond the slider is kept", 0, "9", "offset_A", 0.0f, 9.0f },
        { "letters in the target change nothing", 1, "abc", "targetLufs", -20.0f, -20.0f },
        { "a target below the range is clamped", 1, "-40", "targetLufs", -20.0f, -36.0f },
        { "an INST offset above the range is clamped", 2, "9", "instOffset", 0.0f, 6.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* parameter = p.parameters.getParameter (c.parameter);
        // Each case first sets its own starting value, so the cases run in order on one editor
        // without depending on each other.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.before));
        auto& field = c.field == 0 ? Access::offsetField (*editor) : c.field == 1 ? Access::targetField (*editor) : Access::instOffsetField (*editor);
        // The field has to open its text editor before text can be typed, so the assert stops the
        // case if it did not open.
        field.showEditor();
        ASSERT_NE (field.getCurrentTextEditor(), nullptr);
        field.getCurrentTextEditor()->setText (c.typed, false);
        // Passing false to hideEditor keeps the typed text, so closing the editor commits it.
        field.hideEditor (false);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), c.expected, 0.01f);
    }

    // A locked section's offset does not take typed values.
    auto* offset = p.parameters.getParameter ("offset_A");
    offset->setValueNotifyingHost (offset->convertTo0to1 (1.0f));
    // No tick runs between locking and typing, so the lock is read when the text is committed.
    p.sections[0].locked = true;
    auto& field = Access::offsetField (*editor);
    field.showEditor();
    field.getCurrentTextEditor()->setText ("5", false);
    field.hideEditor (false);
    // The typed 5 is ignored and the offset stays at 1.0.
    EXPECT_NEAR (offset->convertFrom0to1 (offset->getValue()), 1.0f, 0.01f);
}
} // namespace
