// What the editor's controls do, driven by hand-built mouse and key events on the real widgets
// of an editor over linked processors: learning, row and all-section buttons, the history
// buttons, renaming and typed offsets.

#include "editor/KestruneEditor.h"
#include "persistence/AppSettings.h"
#include "support/ProcessorDriving.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "SingleDragEvents.h"
#include "uisupport/ScopedTempHome.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

// The test's view of the editor's private parts.
struct KestruneEditorTestAccess
{
    static juce::Button& learnButton (KestruneEditor& e) { return e.learnButton; }
    static SvgIconButton& rowBypass (KestruneEditor& e, int row) { return e.rowBypassButtons[(size_t) row]; }
    static SvgIconButton& rowReset (KestruneEditor& e, int row) { return e.rowResetButtons[(size_t) row]; }
    static SvgIconButton& rowLink (KestruneEditor& e, int row) { return e.rowLinkButtons[(size_t) row]; }
    static SvgIconButton& rowLock (KestruneEditor& e, int row) { return e.rowLockButtons[(size_t) row]; }
    static SvgIconButton& allBypass (KestruneEditor& e) { return e.allBypassButton; }
    static SvgIconButton& allReset (KestruneEditor& e) { return e.allResetButton; }
    static SvgIconButton& allLink (KestruneEditor& e) { return e.allLinkButton; }
    static SvgIconButton& allLock (KestruneEditor& e) { return e.allLockButton; }
    static juce::Button& undo (KestruneEditor& e) { return *e.undoButton; }
    static juce::Button& redo (KestruneEditor& e) { return *e.redoButton; }
    static juce::Button& ab (KestruneEditor& e) { return e.abButton; }
    static juce::Button& abCopy (KestruneEditor& e) { return e.abCopyButton; }
    static juce::Button& linkAll (KestruneEditor& e) { return e.linkAllButton; }
    static juce::Button& vocalTab (KestruneEditor& e) { return e.vocalTabButton; }
    static juce::TextEditor& nameEditor (KestruneEditor& e) { return e.nameEditor; }
    static juce::Label& offsetField (KestruneEditor& e) { return e.vocalOffsetField; }
    static juce::Slider& offsetSlider (KestruneEditor& e) { return e.offsetSlider; }
    static juce::Component& vocalMeter (KestruneEditor& e) { return e.vocalMeter; }
    static juce::Button& sidebar (KestruneEditor& e) { return *e.sidebarButton; }
    static juce::Component& sidebarHeaderButton (KestruneEditor& e) { return e.allBypassButton; }
    static void tick (KestruneEditor& e) { e.timerCallback(); }
    static juce::Component* overlay (KestruneEditor& e) { return e.customWeightingOverlay.get(); }
    static juce::Component& partnerMeter (KestruneEditor& e, size_t i) { return *e.partnerMeters.at (i); }
    static RoleTabButton& roleTab (KestruneEditor& e) { return e.vocalTabButton; }
};

namespace
{
using Access = KestruneEditorTestAccess;
using namespace processordriving;

const uitest::ScopedTempHome home;

constexpr int inst = KestruneProcessor::roleInst, vocal = KestruneProcessor::roleVocal;

juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

void click (juce::Component& c)
{
    ASSERT_TRUE (c.isVisible()) << c.getName();
    uitest::click (c, centreOf (c));
}

// A key on a text editor; its Return, Escape and text-change callbacks arrive as messages.
void press (juce::TextEditor& editor, int keyCode)
{
    editor.keyPressed (juce::KeyPress (keyCode));
    uitest::pumpMessages();
}

void type (juce::TextEditor& editor, const juce::String& text)
{
    editor.selectAll();
    editor.insertTextAtCaret (text);
    uitest::pumpMessages();
}

void learned (KestruneProcessor& p, int section, float self, float partner)
{
    auto& record = p.sections[(size_t) section];
    record.selfLufs = self;
    record.partnerLufs = partner;
    record.gainDb = partner - self;
    record.seconds = 8.0f;
    record.frozen = true;
}

// An INST and a VOCAL linked through the registry, with the VOCAL's editor open.
struct LinkedSession
{
    LinkedSession()
    {
        setRole (instProcessor, inst);
        setRole (vocalProcessor, vocal);
        vocalProcessor.numSections = 4;
        editor = std::make_unique<KestruneEditor> (vocalProcessor);
        Access::tick (*editor);
    }

    size_t undoSteps() const { return vocalProcessor.undoStack.size(); }

    KestruneProcessor instProcessor, vocalProcessor;
    std::unique_ptr<KestruneEditor> editor;
};

TEST (EditorActions, LearnStartAndStopThroughTheButtonEndWithALearnedSection)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    prepare (s.instProcessor, rate, blockSize);
    prepare (p, rate, blockSize);

    SineSource instSignal (1000.0, -14.0f), vocalSignal (1000.0, -20.0f);
    HostAudioThreads host (rate, blockSize);
    const int instThread = host.add (s.instProcessor, instSignal);
    host.add (p, vocalSignal);
    host.start();
    ASSERT_TRUE (host.waitForBlocks (instThread, 2));

    auto& button = Access::learnButton (*s.editor);
    click (button); // MATCH TO INST
    EXPECT_EQ (s.undoSteps(), 1u);
    const auto& own = p.linkSlot->vocalEntries[0];
    ASSERT_TRUE (waitUntil ([&] { return own.seconds.load() > 1.0f && p.linkSlot->instEntries[0].seconds.load() > 1.0f; }));

    Access::tick (*s.editor);
    EXPECT_EQ (button.getButtonText(), "STOP");
    click (button);
    EXPECT_EQ (s.undoSteps(), 2u);
    ASSERT_TRUE (waitUntil ([&] { return p.sections[0].frozen.load(); }));
    host.stopAll();

    // Same signal 6 dB apart: the learned gain lifts the vocal by 6 dB.
    EXPECT_NEAR (p.sections[0].gainDb.load(), 6.0f, 0.3f);
    EXPECT_NEAR (p.sections[0].partnerLufs.load() - p.sections[0].selfLufs.load(), p.sections[0].gainDb.load(), 0.05f);
    Access::tick (*s.editor);
    EXPECT_EQ (button.getButtonText(), "MATCH TO INST");
}

struct SectionButtonCase
{
    const char* what;
    std::function<juce::Component& (KestruneEditor&)> target;
    bool rightClick;
    size_t undoSteps;
    std::function<void (KestruneProcessor&)> check;
};

// Sections A, B and D learned; B locked and in link group 2; D bypassed.
void prepareSections (KestruneProcessor& p)
{
    learned (p, 0, -20.0f, -17.0f);
    learned (p, 1, -22.0f, -18.0f);
    learned (p, 3, -21.0f, -19.0f);
    p.sections[1].locked = true;
    p.sections[1].linkGroup = 2;
    p.sections[3].bypass = true;
}

TEST (EditorActions, RowAndAllSectionButtonsChangeTheRecordsWithOneUndoStep)
{
    const auto bypassOf = [] (KestruneProcessor& p, int i) { return p.sections[(size_t) i].bypass.load(); };
    const auto groupOf = [] (KestruneProcessor& p, int i) { return p.sections[(size_t) i].linkGroup.load(); };
    const auto lockedOf = [] (KestruneProcessor& p, int i) { return p.sections[(size_t) i].locked.load(); };
    const auto frozenOf = [] (KestruneProcessor& p, int i) { return p.sections[(size_t) i].frozen.load(); };

    const SectionButtonCase cases[] {
        { "row bypass", [] (KestruneEditor& e) -> juce::Component& { return Access::rowBypass (e, 0); }, false, 1,
          [&] (KestruneProcessor& p) { EXPECT_TRUE (bypassOf (p, 0)); } },
        { "row bypass on a locked row snaps back", [] (KestruneEditor& e) -> juce::Component& { return Access::rowBypass (e, 1); }, false, 0,
          [&] (KestruneProcessor& p) { EXPECT_FALSE (bypassOf (p, 1)); } },
        { "row reset", [] (KestruneEditor& e) -> juce::Component& { return Access::rowReset (e, 0); }, false, 1,
          [&] (KestruneProcessor& p) { EXPECT_FALSE (frozenOf (p, 0)); } },
        { "row reset on a locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::rowReset (e, 1); }, false, 0,
          [&] (KestruneProcessor& p) { EXPECT_TRUE (frozenOf (p, 1)); } },
        { "row link steps the group", [] (KestruneEditor& e) -> juce::Component& { return Access::rowLink (e, 0); }, false, 1,
          [&] (KestruneProcessor& p) { EXPECT_EQ (groupOf (p, 0), 1); } },
        { "row link right-click on a locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::rowLink (e, 1); }, true, 0,
          [&] (KestruneProcessor& p) { EXPECT_EQ (groupOf (p, 1), 2); } },
        { "row lock opens a locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::rowLock (e, 1); }, false, 1,
          [&] (KestruneProcessor& p) { EXPECT_FALSE (lockedOf (p, 1)); } },
        { "bypass all skips the locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::allBypass (e); }, false, 1,
          [&] (KestruneProcessor& p)
          {
              EXPECT_TRUE (bypassOf (p, 0) && bypassOf (p, 2) && bypassOf (p, 3));
              EXPECT_FALSE (bypassOf (p, 1));
          } },
        { "reset all keeps the locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::allReset (e); }, false, 1,
          [&] (KestruneProcessor& p)
          {
              EXPECT_FALSE (frozenOf (p, 0) || frozenOf (p, 3));
              EXPECT_TRUE (frozenOf (p, 1));
          } },
        { "link all skips the locked row", [] (KestruneEditor& e) -> juce::Component& { return Access::allLink (e); }, false, 1,
          [&] (KestruneProcessor& p)
          {
              EXPECT_EQ (groupOf (p, 0), 1);
              EXPECT_EQ (groupOf (p, 3), 1);
              EXPECT_EQ (groupOf (p, 1), 2);
          } },
        { "lock all", [] (KestruneEditor& e) -> juce::Component& { return Access::allLock (e); }, false, 1,
          [&] (KestruneProcessor& p) { EXPECT_TRUE (lockedOf (p, 0) && lockedOf (p, 2) && lockedOf (p, 3)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LinkedSession s;
        prepareSections (s.vocalProcessor);
        Access::tick (*s.editor);
        auto& target = c.target (*s.editor);
        ASSERT_TRUE (target.isVisible());

        if (c.rightClick)
            uitest::rightClick (target, centreOf (target));
        else
            uitest::click (target, centreOf (target));

        EXPECT_EQ (s.undoSteps(), c.undoSteps);
        c.check (s.vocalProcessor);
    }
}

TEST (EditorActions, AllSectionButtonsFlipBackAndIgnoreAllLockedSections)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    auto& e = *s.editor;

    // Every unlocked section bypassed: bypass all clears them.
    for (int i = 0; i < 4; ++i)
        p.sections[(size_t) i].bypass = true;
    click (Access::allBypass (e));
    EXPECT_EQ (s.undoSteps(), 1u);
    EXPECT_FALSE (p.sections[2].bypass.load());

    // Lock all twice: on, then off, one step each.
    click (Access::allLock (e));
    click (Access::allLock (e));
    EXPECT_EQ (s.undoSteps(), 3u);
    EXPECT_FALSE (p.sections[0].locked.load());

    // All locked: bypass all and the row buttons change nothing.
    click (Access::allLock (e));
    const auto steps = s.undoSteps();
    click (Access::allBypass (e));
    click (Access::rowLink (e, 2));
    EXPECT_EQ (s.undoSteps(), steps);
    EXPECT_FALSE (p.sections[0].bypass.load());
    EXPECT_EQ (p.sections[2].linkGroup.load(), 0);

    // Link all cycles through the groups and a right-click ends it, greying the icon.
    click (Access::allLock (e));
    click (Access::allLink (e));
    click (Access::allLink (e));
    EXPECT_EQ (p.sections[3].linkGroup.load(), 2);
    EXPECT_EQ (Access::allLink (e).iconColours.normal.getARGB(), 0xff3ecf82u);
    uitest::rightClick (Access::allLink (e), centreOf (Access::allLink (e)));
    EXPECT_EQ (p.sections[3].linkGroup.load(), 0);
    EXPECT_EQ (Access::allLink (e).iconColours.normal.getARGB(), 0xff7e7f83u);
}

TEST (EditorActions, UndoRedoAbAndCopyThroughTheTitleButtons)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    auto& e = *s.editor;
    const auto bypassedA = [&p] { return p.sections[0].bypass.load(); };

    click (Access::rowBypass (e, 0));
    ASSERT_TRUE (bypassedA());
    Access::tick (e); // the history buttons follow the stacks

    click (Access::undo (e));
    EXPECT_FALSE (bypassedA());
    EXPECT_EQ (p.undoStack.size(), 0u);
    EXPECT_EQ (p.redoStack.size(), 1u);

    Access::tick (e);
    click (Access::undo (e)); // empty: disabled, nothing happens
    EXPECT_EQ (p.redoStack.size(), 1u);
    click (Access::redo (e));
    EXPECT_TRUE (bypassedA());
    EXPECT_EQ (p.redoStack.size(), 0u);
    Access::tick (e);

    // Copy A into B, switch to B and change it there; A and B then keep their own state.
    click (Access::abCopy (e));
    const auto steps = p.undoStack.size();
    click (Access::ab (e));
    EXPECT_EQ (p.currentAB, 1);
    EXPECT_EQ (p.undoStack.size(), steps + 1);
    EXPECT_TRUE (bypassedA()) << "B holds the copy of A";
    Access::tick (e);

    click (Access::rowBypass (e, 0));
    EXPECT_FALSE (bypassedA());
    Access::tick (e);
    click (Access::ab (e));
    EXPECT_EQ (p.currentAB, 0);
    EXPECT_TRUE (bypassedA());
    Access::tick (e);
    click (Access::ab (e));
    EXPECT_FALSE (bypassedA());
    Access::tick (e);

    // Link All: one step when it changes the linking.
    const auto before = p.undoStack.size();
    click (Access::linkAll (e));
    EXPECT_TRUE (p.linkOffsets.load());
    EXPECT_EQ (p.undoStack.size(), before + 1);
}

TEST (EditorActions, SidebarButtonHidesTheSectionListAndIsRemembered)
{
    LinkedSession s;
    auto& e = *s.editor;
    ASSERT_TRUE (Access::sidebar (e).getToggleState());
    ASSERT_TRUE (Access::sidebarHeaderButton (e).isVisible());

    click (Access::sidebar (e));
    EXPECT_FALSE (Access::sidebarHeaderButton (e).isVisible());
    EXPECT_FALSE (AppSettings::getInstance()->getSidebarVisible());

    // The next editor opens without it.
    {
        auto next = std::make_unique<KestruneEditor> (s.vocalProcessor);
        EXPECT_FALSE (Access::sidebar (*next).getToggleState());
        EXPECT_FALSE (Access::sidebarHeaderButton (*next).isVisible());
    }

    click (Access::sidebar (e));
    EXPECT_TRUE (Access::sidebarHeaderButton (e).isVisible());
    EXPECT_TRUE (AppSettings::getInstance()->getSidebarVisible());
}

TEST (EditorActions, RenamingThroughTypedTextAndReturn)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    auto& e = *s.editor;
    auto& tab = Access::vocalTab (e);
    auto& nameEditor = Access::nameEditor (e);

    // The INST's tab cannot be renamed.
    {
        auto instEditor = std::make_unique<KestruneEditor> (s.instProcessor);
        // Only the double-click itself: a first click would make the INST a VOCAL.
        auto& instTab = Access::vocalTab (*instEditor);
        instTab.mouseDoubleClick (uitest::dragEvent (instTab, centreOf (instTab), centreOf (instTab), uitest::leftButton()));
        EXPECT_FALSE (Access::nameEditor (*instEditor).isVisible());
    }

    uitest::doubleClick (tab, centreOf (tab));
    ASSERT_TRUE (nameEditor.isVisible());
    EXPECT_EQ (tab.getButtonText(), "");
    const auto automatic = nameEditor.getText();

    // Return on the unchanged automatic name stores nothing.
    press (nameEditor, juce::KeyPress::returnKey);
    EXPECT_FALSE (nameEditor.isVisible());
    EXPECT_EQ (p.getInstanceName(), "");

    // Escape drops the typed name.
    uitest::doubleClick (tab, centreOf (tab));
    type (nameEditor, "Backing");
    press (nameEditor, juce::KeyPress::escapeKey);
    EXPECT_EQ (p.getInstanceName(), "");
    EXPECT_EQ (tab.getButtonText(), automatic);

    uitest::doubleClick (tab, centreOf (tab));
    type (nameEditor, "  Lead Vox ");
    press (nameEditor, juce::KeyPress::returnKey);
    EXPECT_FALSE (nameEditor.isVisible());
    EXPECT_EQ (p.getInstanceName(), "Lead Vox");
    EXPECT_NE (tab.getButtonText(), "");

    // A Japanese name switches to the Japanese face, three points larger.
    uitest::doubleClick (tab, centreOf (tab));
    const auto latinHeight = nameEditor.getFont().getHeight();
    type (nameEditor, juce::String (juce::CharPointer_UTF8 ("\xe6\xad\x8c")));
    EXPECT_NEAR (nameEditor.getFont().getHeight(), latinHeight + 3.0f, 0.01f);
    press (nameEditor, juce::KeyPress::escapeKey);
}

TEST (EditorActions, OffsetPressesAndMeterClicks)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    auto& slider = Access::offsetSlider (*s.editor);
    ASSERT_TRUE (slider.isVisible());
    const auto at = centreOf (slider);

    // A second press before the release (another finger, a stuck button) adds no step.
    uitest::mouseDown (slider, at);
    uitest::mouseDown (slider, at);
    EXPECT_EQ (s.undoSteps(), 1u);
    EXPECT_TRUE (p.offsetGestureActive);
    uitest::mouseUp (slider, at);
    EXPECT_FALSE (p.offsetGestureActive);

    // Right-dragging is flagged to the audio side while the button is down.
    uitest::mouseDown (slider, at, { uitest::Button::right });
    EXPECT_TRUE (p.offsetRightDragActive.load());
    uitest::mouseUp (slider, at, { uitest::Button::right });
    EXPECT_FALSE (p.offsetRightDragActive.load());

    // Shift-click on the own meter resets its peaks only.
    auto& meter = Access::vocalMeter (*s.editor);
    ASSERT_TRUE (meter.isVisible());
    const auto epoch = p.linkSlot->meterResetEpoch.load();
    p.vocalPeakLeftDb = -3.0f;
    uitest::shiftClick (meter, centreOf (meter));
    EXPECT_EQ (p.linkSlot->meterResetEpoch.load(), epoch + 1);
    EXPECT_EQ (p.vocalPeakLeftDb.load(), -120.0f);
}

// A typed offset never hands a non-finite value on: the field's editor takes only the
// characters of a number, and text that reads as NaN or infinity changes nothing.
TEST (EditorActions, TypedVocalOffsetTakesOnlyFiniteNumbers)
{
    LinkedSession s;
    auto& p = s.vocalProcessor;
    auto& field = Access::offsetField (*s.editor);
    auto* offset = p.parameters.getParameter ("offset_A");
    const auto offsetDb = [offset] { return offset->convertFrom0to1 (offset->getValue()); };

    uitest::doubleClick (field, centreOf (field));
    auto* typing = field.getCurrentTextEditor();
    ASSERT_NE (typing, nullptr);
    typing->selectAll();
    typing->insertTextAtCaret ("nan");
    EXPECT_EQ (typing->getText(), "");
    typing->insertTextAtCaret ("-inf2.5e9xyz");
    EXPECT_EQ (typing->getText(), "-2.59");
    typing->selectAll();
    typing->insertTextAtCaret ("-2.5");
    press (*typing, juce::KeyPress::returnKey);
    EXPECT_EQ (field.getCurrentTextEditor(), nullptr);
    EXPECT_NEAR (offsetDb(), -2.5f, 0.01f);

    // Text set past the editor (as a paste into a field without the filter would) is checked too.
    for (const char* text : { "nan", "inf", "-inf", "1e999" })
    {
        SCOPED_TRACE (text);
        field.setText (text, juce::sendNotificationSync);
        EXPECT_NEAR (offsetDb(), -2.5f, 0.01f);
        EXPECT_TRUE (std::isfinite (p.getSectionOffsetDb (0)));
    }
}

// Every role shows the A/B switch and the copy button: both follow the slot the processor is
// on, whether a click or an undo moved it.
TEST (EditorActions, AbToggleAndCopyLabelFollowTheSlotInEveryRole)
{
    for (const int role : { KestruneProcessor::roleNone, inst, vocal })
    {
        SCOPED_TRACE ("role " + std::to_string (role));
        KestruneProcessor p;
        setRole (p, role);
        KestruneEditor e (p);
        Access::tick (e);

        const auto shows = [&e, &p] (int slot)
        {
            EXPECT_EQ (p.currentAB, slot);
            EXPECT_EQ (Access::ab (e).getToggleState(), slot == 1);
            EXPECT_EQ (Access::abCopy (e).getButtonText(), slot == 1 ? "B > A" : "A > B");
        };

        shows (0);
        click (Access::ab (e));
        Access::tick (e);
        shows (1);

        click (Access::undo (e));
        Access::tick (e);
        shows (0);

        // The switch acts again after the undo.
        click (Access::ab (e));
        Access::tick (e);
        shows (1);
    }
}

// A VOCAL that joins while the custom weighting overlay is open gets its bar behind the
// overlay: the overlay stays the front child and a click on the bar's place reaches it.
TEST (EditorActions, OverlayStaysInFrontOfAPeerThatJoins)
{
    LinkedSession s;
    auto& e = *s.editor;
    e.setVisible (true); // as the host shows it; hidden windows are never hit
    e.openCustomWeightingOverlay();
    auto* overlay = Access::overlay (e);
    ASSERT_NE (overlay, nullptr);
    ASSERT_TRUE (overlay->isVisible());

    KestruneProcessor peer;
    setRole (peer, vocal);
    Access::tick (e);
    ASSERT_EQ (e.getShownPartnerCount(), 1);

    EXPECT_EQ (e.getChildComponent (e.getNumChildComponents() - 1), overlay);
    EXPECT_EQ (overlay->getBounds(), e.getLocalBounds()) << "it covers the widened window";

    // The same hit test the window's peer makes, then the click on what it found.
    const auto barCentre = Access::partnerMeter (e, 0).getBounds().getCentre();
    auto* hit = e.getComponentAt (barCentre);
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (hit == overlay || overlay->isParentOf (hit)) << hit->getName();

    const auto epoch = s.vocalProcessor.linkSlot->meterResetEpoch.load();
    uitest::click (*hit, hit->getLocalPoint (&e, barCentre).toFloat());
    EXPECT_EQ (s.vocalProcessor.linkSlot->meterResetEpoch.load(), epoch) << "the bar under the overlay reset the meters";
}

// While the name is edited over the VOCAL tab, the tab's own text is gone; its underline stays
// under the name being typed instead of shrinking to a dot.
TEST (EditorActions, RenamingKeepsTheTabUnderline)
{
    LinkedSession s;
    auto& e = *s.editor;
    auto& tab = Access::roleTab (e);
    ASSERT_TRUE (tab.getToggleState());
    const auto underline = [&tab]
    {
        const auto image = uitest::renderComponent (tab);
        return uitest::countPixels (image, { 0, tab.getHeight() - 8, tab.getWidth(), 4 }, juce::Colour (0xff7cf2c8), 40);
    };

    const auto before = underline();
    ASSERT_GT (before, 20);

    uitest::doubleClick (tab, centreOf (tab));
    ASSERT_TRUE (Access::nameEditor (e).isVisible());
    EXPECT_EQ (tab.getButtonText(), "");
    EXPECT_EQ (underline(), before);

    type (Access::nameEditor (e), "Lead Vox");
    EXPECT_GT (underline(), before) << "it follows the longer name";
    type (Access::nameEditor (e), "");
    EXPECT_EQ (underline(), before) << "an emptied name keeps the one it started from";
    press (Access::nameEditor (e), juce::KeyPress::escapeKey);
    EXPECT_EQ (underline(), before);
}
} // namespace
