// Where the editor puts its widgets per role, checked against the fixed insets, gaps and heights
// of the window (972 x 612 without partner meters). Offsets that depend on text metrics are
// computed from the loaded faces.

#include "editor/EditorGeometry.h"
#include "editor/EditorTexts.h"
#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "uisupport/ScopedTempHome.h"
#include "ui/Fonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Rect = juce::Rectangle<int>;

// The test's view of the editor's private parts.
struct KestruneEditorTestAccess
{
    // Each accessor returns the member the editor lays out, dereferencing the three held by
    // pointer, so tests read the very bounds the editor set.
    static juce::Component& settings (KestruneEditor& e) { return e.settingsButton; }
    static juce::Component& undo (KestruneEditor& e) { return *e.undoButton; }
    static juce::Component& redo (KestruneEditor& e) { return *e.redoButton; }
    static juce::Component& sidebar (KestruneEditor& e) { return *e.sidebarButton; }
    static juce::Component& abButton (KestruneEditor& e) { return e.abButton; }
    static juce::Component& abCopy (KestruneEditor& e) { return e.abCopyButton; }
    static juce::Component& vocalTab (KestruneEditor& e) { return e.vocalTabButton; }
    static juce::Component& instTab (KestruneEditor& e) { return e.instTabButton; }
    static juce::Component& railMode (KestruneEditor& e) { return e.railModeButton; }
    static juce::Component& vocalMeter (KestruneEditor& e) { return e.vocalMeter; }
    static juce::Component& instMeter (KestruneEditor& e) { return e.instMeter; }
    static juce::Component& sectionsTitle (KestruneEditor& e) { return e.sectionsTitleLabel; }
    static juce::Component& allRow (KestruneEditor& e) { return e.allRowLabel; }
    static juce::Component& allBypass (KestruneEditor& e) { return e.allBypassButton; }
    static juce::Component& allLock (KestruneEditor& e) { return e.allLockButton; }
    static juce::Component& viewport (KestruneEditor& e) { return e.sectionListViewport; }
    static juce::Component& listContent (KestruneEditor& e) { return e.sectionListContent; }
    static juce::Component& rowButton0 (KestruneEditor& e) { return e.sectionButtons[0]; }
    static juce::Component& rowButton1 (KestruneEditor& e) { return e.sectionButtons[1]; }
    static juce::Component& rowButton3 (KestruneEditor& e) { return e.sectionButtons[3]; }
    static juce::Component& rowButton4 (KestruneEditor& e) { return e.sectionButtons[4]; }
    static juce::Component& rowBypass0 (KestruneEditor& e) { return e.rowBypassButtons[0]; }
    static juce::Component& rowLock0 (KestruneEditor& e) { return e.rowLockButtons[0]; }
    static juce::Component& cell0 (KestruneEditor& e) { return e.sectionCells[0][0]; }
    static juce::Component& cell1 (KestruneEditor& e) { return e.sectionCells[1][0]; }
    static juce::Component& cell6 (KestruneEditor& e) { return e.sectionCells[6][0]; }
    static juce::Component& prev (KestruneEditor& e) { return e.prevSectionButton; }
    static juce::Component& next (KestruneEditor& e) { return e.nextSectionButton; }
    static juce::Component& learn (KestruneEditor& e) { return e.learnButton; }
    static juce::Component& heading (KestruneEditor& e) { return e.sectionHeadingLabel; }
    static juce::Component& learnStatus (KestruneEditor& e) { return e.learnStatusLabel; }
    static juce::Component& vocalLufsCaption (KestruneEditor& e) { return e.vocalLufsCaption; }
    static juce::Component& vocalLufsValue (KestruneEditor& e) { return e.vocalLufsValueLabel; }
    static juce::Component& vocalLufsUnit (KestruneEditor& e) { return e.vocalLufsUnitLabel; }
    static juce::Component& instLufsValue (KestruneEditor& e) { return e.instLufsValueLabel; }
    static juce::Component& matchGainCaption (KestruneEditor& e) { return e.matchGainCaption; }
    static juce::Component& matchGainValue (KestruneEditor& e) { return e.matchGainValueLabel; }
    static juce::Component& matchGainUnit (KestruneEditor& e) { return e.matchGainUnitLabel; }
    static juce::Component& offsetField (KestruneEditor& e) { return e.vocalOffsetField; }
    static juce::Component& totalGainValue (KestruneEditor& e) { return e.totalGainValueLabel; }
    static juce::Component& offsetSlider (KestruneEditor& e) { return e.offsetSlider; }
    static juce::Component& vocalChart (KestruneEditor& e) { return e.vocalChart; }
    static juce::Component& linkAll (KestruneEditor& e) { return e.linkAllButton; }
    static juce::Component& grip (KestruneEditor& e) { return e.resizeGrip; }
    static juce::Component& linkStatus (KestruneEditor& e) { return e.linkStatusLabel; }
    static juce::Component& english (KestruneEditor& e) { return e.englishButton; }
    static juce::Component& japanese (KestruneEditor& e) { return e.japaneseButton; }
    static juce::Component& backToStatus (KestruneEditor& e) { return e.backToStatusButton; }
    static juce::Component& instLearn (KestruneEditor& e) { return e.instLearnButton; }
    static juce::Component& setTarget (KestruneEditor& e) { return e.setTargetButton; }
    static juce::Component& targetInstCaption (KestruneEditor& e) { return e.targetInstLufsCaption; }
    static juce::Component& targetInstValue (KestruneEditor& e) { return e.targetInstLufsValueLabel; }
    static juce::Component& targetInstUnit (KestruneEditor& e) { return e.targetInstLufsUnitLabel; }
    static juce::Component& targetField (KestruneEditor& e) { return e.targetLufsField; }
    static juce::Component& instOffsetSlider (KestruneEditor& e) { return e.instOffsetSlider; }
    static juce::Component& instChart (KestruneEditor& e) { return e.instChart; }

    // Areas the editor records for painting rather than child components; they are compared as
    // plain rectangles.
    static Rect sidebarRect (KestruneEditor& e) { return e.sidebarRect; }
    static Rect sidebarHeader (KestruneEditor& e) { return e.sidebarHeaderRect; }
    // i must be a valid index into the editor's row arrays.
    static Rect rowBadge (KestruneEditor& e, int i) { return e.rowBadgeRects[(size_t) i]; }
    static Rect rowMiniBar (KestruneEditor& e, int i) { return e.rowMiniBarRects[(size_t) i]; }
    static Rect vocalBadge (KestruneEditor& e) { return e.vocalBadgeRect; }
    static Rect vocalValues (KestruneEditor& e) { return e.vocalValuesRect; }
    static Rect vocalGain (KestruneEditor& e) { return e.vocalGainRect; }
    static Rect instValues (KestruneEditor& e) { return e.instValuesRect; }
    static int meterCaptionTop (KestruneEditor& e) { return e.meterCaptionTop; }
    // Clearing the flag alone changes nothing on screen; updateRoleVisibility lays the window out
    // again.
    static void hideSidebar (KestruneEditor& e) { e.sidebarVisible = false; e.updateRoleVisibility(); }
};

namespace
{
using Access = KestruneEditorTestAccess;
using Pick = juce::Component& (*) (KestruneEditor&);

// One settings folder for the whole test process, set before the settings object exists.
const uitest::ScopedTempHome home;

// Offsets that put unit labels on the baseline of the big values, from the loaded face.
int bigUnitOffset()
{
    // getHeight minus getAscent is each face's descent, so this is the descent difference between
    // the 39-pt value and its 16-pt unit; e.g. descents of 9.4 and 3.9 give 5.5, rounded to 6, and
    // the expected unit box is placed that many pixels above the value's top.
    const auto big = makeMonoFont (39.0f, juce::Font::bold), small = makeMonoFont (16.0f, juce::Font::bold);
    return juce::roundToInt ((big.getHeight() - big.getAscent()) - (small.getHeight() - small.getAscent()));
}

int gainUnitOffset()
{
    // The same descent difference for the 36-pt gain value and its 17-pt unit.
    const auto big = makeMonoFont (36.0f, juce::Font::bold), small = makeMonoFont (17.0f, juce::Font::bold);
    return juce::roundToInt ((big.getHeight() - big.getAscent()) - (small.getHeight() - small.getAscent()));
}

class EditorLayout : public ::testing::Test
{
protected:
    // numSections and the target-panel flag are set before the role and before the editor exists,
    // so its first layout already reflects them; 16 sections is the full list.
    void open (int role, bool targetPanelOpen = false, int sections = 16)
    {
        processor.numSections = sections;
        processor.instTargetUiOpen = targetPanelOpen;
        processordriving::setRole (processor, role);
        editor = std::make_unique<KestruneEditor> (processor);
    }

    void expectBounds (Pick pick, Rect expected, const char* what)
    {
        // An empty Rect means the component was given no bounds at all, which is how hidden parts
        // are checked.
        EXPECT_EQ (pick (*editor).getBounds(), expected) << what;
    }

    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
};

TEST_F (EditorLayout, WindowIsTheBaseSizeInEveryRole)
{
    for (int role : { 0, 1, 2 })
    {
        open (role);
        EXPECT_EQ (editor->getWidth(), 972) << role;
        EXPECT_EQ (editor->getHeight(), 612) << role;
        // The rail width is the same 176 in every role while no partner meters are shown.
        EXPECT_EQ (editor->meterAreaWidth(), 176);
        // Destroyed here so the next open changes the processor's role with no editor attached.
        editor.reset();
    }
}

TEST_F (EditorLayout, TitleBarAndFooterSitAtFixedPlaces)
{
    open (KestruneProcessor::roleVocal);

    // Title row (8, 2, 956, 42), buttons 2/3 of its height, centred, taken from the right.
    expectBounds (Access::settings, { 940, 9, 24, 28 }, "settings");
    // Redo and undo (28 each) sit between the gear and the A/B pair.
    expectBounds (Access::redo, { 908, 9, 28, 28 }, "redo");
    // The gear ends at 940 + 24 = 964, the title row's right edge 8 + 956, and these buttons are
    // 28 high at y 9, that is 2 + (42 - 28) / 2.
    expectBounds (Access::undo, { 880, 9, 28, 28 }, "undo");
    // A > B ends at 870, 10 px before undo; A/B and the sidebar button each leave 6 px to their
    // right neighbour.
    expectBounds (Access::abCopy, { 818, 9, 52, 28 }, "A > B");
    expectBounds (Access::abButton, { 760, 9, 52, 28 }, "A/B");
    expectBounds (Access::sidebar, { 726, 9, 28, 28 }, "sidebar");
    // The two 68-px tabs meet at x 486, half of the 972-px window.
    expectBounds (Access::vocalTab, { 418, 8, 68, 30 }, "VOCAL tab");
    expectBounds (Access::instTab, { 486, 8, 68, 30 }, "INST tab");

    // The grip fills the bottom-right 14 x 14 corner: 958 + 14 = 972 and 598 + 14 = 612.
    expectBounds (Access::grip, { 958, 598, 14, 14 }, "grip");
    // The status line runs 12 px in from each side, from y 586 down to the window's bottom.
    expectBounds (Access::linkStatus, { 12, 586, 942, 26 }, "link status");
}

TEST_F (EditorLayout, VocalRoleMeterRailSidebarAndPanel)
{
    open (KestruneProcessor::roleVocal);
    const int o = bigUnitOffset(), o2 = gainUnitOffset();

    // Meter rail: 176 wide at the right; meters span y 112..578.
    expectBounds (Access::railMode, { 806, 63, 156, 22 }, "rail mode button");
    // The rail starts at 972 - 176 = 796; the mode button is inset 10 px on each side (806, width
    // 156), and the meters run 466 px from y 112 to 578, the VOCAL one ending where the INST one
    // begins at 895.
    expectBounds (Access::vocalMeter, { 835, 112, 60, 466 }, "VOCAL meter with its scale");
    expectBounds (Access::instMeter, { 895, 112, 38, 466 }, "INST meter");
    EXPECT_EQ (Access::meterCaptionTop (*editor), 91);

    // Sidebar: 296 wide from the left edge, a 28-px header, rows of 48 with 2-px gaps.
    EXPECT_EQ (Access::sidebarHeader (*editor), Rect (0, 60, 296, 28));
    // The list starts one pixel below the header's bottom at 88 and ends at 89 + 497 = 586, where
    // the link status begins.
    EXPECT_EQ (Access::sidebarRect (*editor), Rect (0, 89, 296, 497));
    expectBounds (Access::sectionsTitle, { 12, 62, 72, 24 }, "SECTIONS title");
    expectBounds (Access::allRow, { 168, 62, 28, 24 }, "ALL");
    // The 16-px toggles sit at 62 + (24 - 16) / 2 = 66, centred on the 24-px header row, in the
    // same columns (202 and 256) as each row's toggles.
    expectBounds (Access::allBypass, { 202, 66, 16, 16 }, "all bypass");
    expectBounds (Access::allLock, { 256, 66, 16, 16 }, "all lock");
    expectBounds (Access::viewport, { 0, 89, 296, 497 }, "list viewport");
    // Content is 8 px narrower than the viewport and 16 x 50 + 6 = 806 tall for the full list.
    expectBounds (Access::listContent, { 0, 0, 288, 806 }, "list content: 16 x 50 + 6");
    expectBounds (Access::rowButton0, { 12, 1, 264, 48 }, "row 0");
    // Rows step by 50, a 48-px row plus a 2-px gap, starting at y 1; each is inset 12 px, ending
    // at 288 - 12 = 276.
    expectBounds (Access::rowButton1, { 12, 51, 264, 48 }, "row 1");
    // The badge is centred in row 0: 1 + (48 - 28) / 2 = 11.
    EXPECT_EQ (Access::rowBadge (*editor, 0), Rect (16, 11, 28, 28));
    // Likewise 1 + (48 - 16) / 2 = 17 for the row's toggles.
    expectBounds (Access::rowBypass0, { 202, 17, 16, 16 }, "row 0 bypass");
    expectBounds (Access::rowLock0, { 256, 17, 16, 16 }, "row 0 lock");
    expectBounds (Access::cell0, { 52, 14, 34, 20 }, "row 0 column 0");
    expectBounds (Access::cell1, { 98, 14, 30, 20 }, "row 0 column 1");
    expectBounds (Access::cell6, { 140, 14, 56, 20 }, "row 0 column 6");
    // The mini bar spans the cell columns, from 52 to 196, where column 6 ends at 140 + 56.
    EXPECT_EQ (Access::rowMiniBar (*editor, 0), Rect (52, 34, 144, 3));

    // VOCAL panel between sidebar and rail: x 308, width 476.
    expectBounds (Access::prev, { 308, 63, 18, 38 }, "previous section");
    // Panel x 308 is the sidebar's 296 plus a 12-px gap; previous, badge and next run 308, 326,
    // 364, 382 with no gaps between them.
    EXPECT_EQ (Access::vocalBadge (*editor), Rect (326, 63, 38, 38));
    expectBounds (Access::next, { 364, 63, 18, 38 }, "next section");
    // Heading and status start 8 px after the next button, at 390, and fill up to the learn button
    // at 551, which reaches the panel's right edge 784 = 796 - 12.
    expectBounds (Access::learn, { 551, 62, 233, 40 }, "learn button");
    expectBounds (Access::heading, { 390, 60, 161, 22 }, "section heading");
    expectBounds (Access::learnStatus, { 390, 82, 161, 22 }, "learn status");
    // The panel's boxes stack with 12-px gaps: values 116 to 206, gain 218 to 336, chart 348 to
    // 574, leaving 12 px above the link status at 586.
    EXPECT_EQ (Access::vocalValues (*editor), Rect (308, 116, 476, 90));
    expectBounds (Access::vocalLufsCaption, { 322, 128, 205, 20 }, "VOCAL LUFS caption");
    expectBounds (Access::vocalLufsValue, { 333, 148, 138, 46 }, "VOCAL LUFS value");
    // The unit starts where the 138-px value ends, 333 + 138 = 471.
    expectBounds (Access::vocalLufsUnit, { 471, 148 - o, 44, 46 }, "VOCAL LUFS unit on the value's baseline");
    expectBounds (Access::instLufsValue, { 576, 148, 138, 46 }, "INST LUFS value");
    EXPECT_EQ (Access::vocalGain (*editor), Rect (308, 218, 476, 118));
    expectBounds (Access::matchGainCaption, { 332, 230, 129, 20 }, "MATCH GAIN caption");
    expectBounds (Access::matchGainValue, { 335, 250, 92, 44 }, "match gain value");
    // Again directly after the 92-px value: 335 + 92 = 427.
    expectBounds (Access::matchGainUnit, { 427, 250 - o2, 30, 44 }, "match gain unit");
    expectBounds (Access::offsetField, { 484, 250, 92, 44 }, "offset field");
    expectBounds (Access::totalGainValue, { 634, 250, 92, 44 }, "total gain value");
    // The slider is inset 24 px on each side of the panel: 308 + 24 and 784 - 24.
    expectBounds (Access::offsetSlider, { 332, 302, 428, 22 }, "offset slider");
    expectBounds (Access::vocalChart, { 308, 348, 476, 226 }, "learn history chart");
    expectBounds (Access::linkAll, {}, "Link All has no place in the panel");

    // Language toggles belong to the other roles.
    expectBounds (Access::english, {}, "English");
    // The target button, like the language toggles, gets no bounds in the VOCAL role.
    expectBounds (Access::setTarget, {}, "SET INST TARGET LUFS");
}

TEST_F (EditorLayout, HiddenSidebarStartsThePanelTwelvePixelsFromTheEdge)
{
    open (KestruneProcessor::roleVocal);
    Access::hideSidebar (*editor);

    // With no sidebar the panel takes the bare 12-px edge inset instead of 296 + 12, and the list
    // viewport loses its bounds.
    EXPECT_TRUE (Access::sidebarRect (*editor).isEmpty());
    expectBounds (Access::viewport, {}, "list viewport");
    expectBounds (Access::prev, { 12, 63, 18, 38 }, "previous section at x 12");
}

TEST_F (EditorLayout, FewerSectionsLeaveTheLaterRowsWithoutBounds)
{
    open (KestruneProcessor::roleVocal, false, 4);

    // Row 3 is at 1 + 3 x 50 = 151; rows from 4 on get no bounds with only four sections.
    expectBounds (Access::rowButton3, { 12, 151, 264, 48 }, "row 3");
    expectBounds (Access::rowButton4, {}, "row 4");
    EXPECT_TRUE (Access::rowBadge (*editor, 4).isEmpty());
    EXPECT_EQ (Access::listContent (*editor).getHeight(), 497) << "max (viewport height, 4 x 50 + 6)";
}

TEST_F (EditorLayout, InstTargetPanelBesideTheRail)
{
    open (KestruneProcessor::roleInst, true);
    const int o = bigUnitOffset();

    expectBounds (Access::railMode, { 806, 63, 156, 22 }, "rail mode button");
    // With the target panel open the panel spans 12 to 784; the two buttons split its 772 px
    // around a 10-px gap, (772 - 10) / 2 = 381 each.
    expectBounds (Access::backToStatus, { 12, 62, 381, 40 }, "back to status");
    expectBounds (Access::instLearn, { 403, 62, 381, 40 }, "INST learn");
    EXPECT_EQ (Access::instValues (*editor), Rect (12, 116, 772, 90));
    // The caption is inset 14 px from its box, 12 + 14 = 26.
    expectBounds (Access::targetInstCaption, { 26, 128, 353, 20 }, "INST LUFS caption");
    expectBounds (Access::targetInstValue, { 111, 148, 138, 46 }, "INST LUFS value");
    expectBounds (Access::targetInstUnit, { 249, 148 - o, 44, 46 }, "INST LUFS unit");
    expectBounds (Access::targetField, { 502, 148, 138, 46 }, "target field");
    // The same 24-px slider inset as the VOCAL panel, over the wider 12 to 784 panel.
    expectBounds (Access::instOffsetSlider, { 36, 302, 724, 22 }, "INST offset slider");
    expectBounds (Access::instChart, { 12, 348, 772, 226 }, "INST chart");
    expectBounds (Access::setTarget, {}, "SET INST TARGET LUFS");
    expectBounds (Access::vocalChart, {}, "VOCAL chart");
    expectBounds (Access::english, {}, "no language toggles with the panel open");
}

TEST_F (EditorLayout, RolesWithoutMatchingControlsShowTheLanguageToggles)
{
    // Both roles without matching controls share this layout; the editor is destroyed before the
    // next open changes the role.
    for (int role : { KestruneProcessor::roleNone, KestruneProcessor::roleInst })
    {
        open (role);
        // English ends at 880, 6 px before Japanese; both are 21 px high at y 62.
        expectBounds (Access::japanese, { 886, 62, 70, 21 }, "Japanese");
        expectBounds (Access::english, { 818, 62, 62, 21 }, "English");
        expectBounds (Access::vocalMeter, {}, "no meters");
        expectBounds (Access::viewport, {}, "no section list");
        expectBounds (Access::instChart, {}, "no INST chart");
        // Visible only for INST; the panel test above shows it loses its bounds once the target
        // panel is open.
        EXPECT_EQ (Access::setTarget (*editor).isVisible(), role == KestruneProcessor::roleInst);
        editor.reset();
    }
}

TEST_F (EditorLayout, RoleConflictShowsNeitherPanelNorTargetButton)
{
    open (KestruneProcessor::roleInst, true);
    processor.roleConflict = true; // a second INST elsewhere in the process
    // Setting the flag alone does not re-lay out the window; updateRoleVisibility applies it.
    editor->updateRoleVisibility();

    EXPECT_FALSE (editor->showsMatchingControls());
    expectBounds (Access::setTarget, {}, "SET INST TARGET LUFS");
    expectBounds (Access::instChart, {}, "INST chart");
    EXPECT_TRUE (Access::english (*editor).isVisible());
}

TEST_F (EditorLayout, RoleChangeWhileOpenLaysTheWindowOutAgain)
{
    open (KestruneProcessor::roleNone);
    expectBounds (Access::vocalChart, {}, "no chart without a role");

    // No explicit relayout call here: setRole alone is expected to reach the open editor, and the
    // width stays at 972.
    processordriving::setRole (processor, KestruneProcessor::roleVocal);
    expectBounds (Access::vocalChart, { 308, 348, 476, 226 }, "chart once VOCAL");
    EXPECT_EQ (editor->getWidth(), 972);
}

TEST_F (EditorLayout, SectionCountIsKeptInRangeAndLeavesTheSizeAlone)
{
    open (KestruneProcessor::roleVocal);

    // Out-of-range counts are clamped to 1..16 rather than rejected, and the window keeps its 972
    // x 612 bounds.
    editor->setSectionCount (0);
    EXPECT_EQ (editor->getAppliedSectionCount(), 1);
    editor->setSectionCount (20);
    EXPECT_EQ (editor->getAppliedSectionCount(), 16);
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 972, 612));
}

struct PartnerCase
{
    // Expected widths for one number of partner meters.
    int partners, barWidth, windowWidth, railWidth;
};

TEST (EditorGeometry, WindowAndRailGrowWithThePartnerStrip)
{
    // Window and rail both grow by partners x (bar + 10) over 972 and 176: 1 x 40 = 40, 8 x 40 =
    // 320, 9 x 36 = 324, 15 x 26 = 390, 16 x 26 = 416, so bars narrow from 30 to 26 to 16 as
    // partners rise.
    const PartnerCase cases[] { { 0, 0, 972, 176 },   { 1, 30, 1012, 216 }, { 8, 30, 1292, 496 },
                                { 9, 26, 1296, 500 }, { 15, 16, 1362, 566 }, { 16, 16, 1388, 592 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (editorgeometry::partnerBarWidth (c.partners), c.barWidth) << c.partners;
        EXPECT_EQ (editorgeometry::editorWidth (c.partners), c.windowWidth) << c.partners;
        EXPECT_EQ (editorgeometry::meterRailWidth (c.partners), c.railWidth) << c.partners;
    }
}
} // namespace
