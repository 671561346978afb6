// The gear's settings and measurement menus and the update button's menu: every item as the
// menu is built (id, text in both languages, enabled, ticked, submenus) in the states that
// change them, what each chosen id does, and the update indicator. Opening the menus needs a
// display: SettingsMenusXvfbTest does that.

#include "editor/KestruneEditor.h"
#include "engine/linking/InstanceRegistry.h"
#include "persistence/AppSettings.h"
#include "persistence/SettingsFileLocation.h"
#include "support/ChildProcessWatch.h"
#include "support/ProcessorDriving.h"
#include "support/SettingsTestFiles.h"
#include "uisupport/MessagePump.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

// Gives the tests direct references or raw pointers to editor members they inspect. It transfers
// no ownership.
struct KestruneEditorTestAccess
{
    static juce::Button& updateButton (KestruneEditor& e) { return e.updateButton; }
    static juce::Button& englishButton (KestruneEditor& e) { return e.englishButton; }
    static juce::Button& japaneseButton (KestruneEditor& e) { return e.japaneseButton; }
    static juce::SettableTooltipClient& settingsButton (KestruneEditor& e) { return e.settingsButton; }
    static juce::TooltipWindow* tooltipWindow (KestruneEditor& e) { return e.tooltipWindow.get(); }
    static juce::Component& linkStatus (KestruneEditor& e) { return e.linkStatusLabel; }
    static CustomWeightedRmsEditor* overlay (KestruneEditor& e) { return e.customWeightingOverlay.get(); }
    static const std::shared_ptr<UpdateChecker>& checker (KestruneEditor& e) { return e.updateLink.getChecker(); }

    // An editor whose update checker could not be had: its link is made again from a source
    // that gives none.
    static void dropUpdateChecker (KestruneEditor& e)
    {
        // The old link is destroyed in place, and a new one is constructed at the same address
        // with a source that returns an empty shared_ptr. Sending it the opened event makes it act
        // as a just-opened editor's link would. The editor's own destructor later destroys this
        // replacement as usual.
        e.updateLink.~EditorUpdateLink();
        new (&e.updateLink) EditorUpdateLink (e, [] { return std::shared_ptr<UpdateChecker>(); });
        e.updateLink.handleEditorEvent (EditorUpdateLink::EditorEvent::opened);
    }
};

namespace
{
using Access = KestruneEditorTestAccess;

// A namespace-scope object, so it is constructed before any test runs and lives until the program
// ends.
const uitest::ScopedTempHome home;

std::string utf8 (const juce::String& s) { return s.toStdString(); }

// One line per item: "---" a separator, "# text" a section header, "> text" a submenu,
// otherwise "<id> text" with " [disabled]" and " [ticked]" as they apply.
std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;

    // Walks only the top level. A submenu is a single "> text" line whose items are read
    // separately through submenu().
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.push_back ("---");
        else if (item.isSectionHeader)
            lines.push_back ("# " + utf8 (item.text));
        else if (item.subMenu != nullptr)
            lines.push_back ("> " + utf8 (item.text));
        else
            lines.push_back (std::to_string (item.itemID) + " " + utf8 (item.text) + (item.isEnabled ? "" : " [disabled]")
                             + (item.isTicked ? " [ticked]" : ""));
    }

    return lines;
}

// The position counts every item, separators and headers included, so position 3 of the settings
// menu is the zoom submenu.
const juce::PopupMenu& submenu (const juce::PopupMenu& menu, int position)
{
    int index = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
        if (index == position && it.getItem().subMenu != nullptr)
            return *it.getItem().subMenu;

    // On a miss, a non-fatal failure is recorded and a static empty menu is returned, so the
    // caller's describe() still runs and reports its own mismatch.
    static const juce::PopupMenu none;
    ADD_FAILURE() << "no submenu at " << position;
    return none;
}

AppSettings& settings() { return *AppSettings::getInstance(); }

// The release page as a settings file may hold it whatever the store's own rules (a file
// written by hand or by an older build); the settings object reads it afresh.
void plantLatestSeen (const juce::String& version, const juce::String& url)
{
    // Deleting the singleton means the next settings() call builds a fresh object, which reads the
    // file written just after.
    delete AppSettings::getInstance();
    settingstest::writeSettingsFile (getUserSettingsFile(), { { "latestSeenVersion", version }, { "latestSeenUrl", url } });
}

// The web pages the editor asked to open, through the opener a test puts in.
struct OpenedPages
{
    ProgramLauncher launcher()
    {
        // The lambda captures this. The fixture declares pages before editors, so the editors
        // holding this launcher are destroyed first. Each call is stored as its arguments joined
        // with "|" and reports success.
        return [this] (const juce::StringArray& arguments)
        {
            calls.push_back (arguments.joinIntoString ("|").toStdString());
            return true;
        };
    }

    std::vector<std::string> calls;
};

class Menus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // AppSettings is one object shared by every test, so the state each test relies on is
        // reset here. An empty latest-seen version means no update is known.
        settings().setLatestSeen ({}, {});
        settings().setUpdateChecksEnabled (true);
        settings().setZoomLinked (true);
        settings().setEditorZoom (1.0f);
    }

    void TearDown() override
    {
        // Editors go first, then queued messages are delivered, so nothing left in the queue
        // carries into the next test.
        editors.clear();
        uitest::pumpMessages();
    }

    KestruneEditor& open (KestruneProcessor& p, int language = 0)
    {
        // Set before the editor is built, so the editor starts in that language.
        p.tooltipLang = language;
        editors.push_back (std::make_unique<KestruneEditor> (p));
        // Replaces the editor's own opener, so pages are recorded instead of launched.
        editors.back()->pageOpener = pages.launcher();
        return *editors.back();
    }

    KestruneProcessor processor, otherProcessor; // outlive the editors
    OpenedPages pages;
    std::vector<std::unique_ptr<KestruneEditor>> editors;
};

//==============================================================================
TEST_F (Menus, SettingsMenuInTheDefaultStateEnglish)
{
    auto& editor = open (processor, 0);
    // A zoom just under 1.0 still reads as "Current: 100%" and ticks the 100% step.
    editor.applyZoom (0.995f);
    const auto menu = editor.buildSettingsMenu();

    // Ids 5 and 7 never appear. The release page item (8) is left out because no update is known.
    EXPECT_EQ (describe (menu), (std::vector<std::string> { "> Tooltip Language", "2 Show tooltips",
                                                            "3 Open manual [disabled]", "> UI Zoom", "---",
                                                            "4 Check for updates on launch [ticked]", "---",
                                                            "6 Version info  Version: 1.0.0 [disabled]" }))
        << "no update known: no release page item; no manual address in this build: the manual item is disabled";
    EXPECT_EQ (describe (submenu (menu, 0)), (std::vector<std::string> { "11 English [ticked]", "12 Japanese" }));
    EXPECT_EQ (describe (submenu (menu, 3)),
               (std::vector<std::string> { "# Current: 100%", "20 50%", "21 75%", "22 90%", "23 100% [ticked]", "24 110%",
                                           "25 125%", "26 150%", "27 200%", "---", "41 Apply to all instances [ticked]" }));
}

TEST_F (Menus, SettingsMenuInJapaneseWithAnUpdateKnownAndEverythingTurned)
{
    // A newer version with a page adds item 8 above the update toggle. Turning checks and zoom
    // linking off removes their ticks.
    settings().setLatestSeen ("9.9.0", "https://example.com/releases/9.9.0");
    settings().setUpdateChecksEnabled (false);
    settings().setZoomLinked (false);
    processor.showTooltips = true;
    auto& editor = open (processor, 1);
    editor.manualAddress = "https://example.com/manual";
    editor.applyZoom (1.25f);
    const auto menu = editor.buildSettingsMenu();

    EXPECT_EQ (describe (menu), (std::vector<std::string> { "> ツールチップ言語", "2 ツールチップを表示 [ticked]",
                                                            "3 マニュアルを開く", "> 表示サイズ", "---",
                                                            "8 リリースページを開く", "4 起動時に更新を確認", "---",
                                                            "6 バージョン情報  Version：1.0.0 [disabled]" }));
    EXPECT_EQ (describe (submenu (menu, 0)), (std::vector<std::string> { "11 English", "12 Japanese [ticked]" }));
    EXPECT_EQ (describe (submenu (menu, 3)),
               (std::vector<std::string> { "# 現在: 125%", "20 50%", "21 75%", "22 90%", "23 100%", "24 110%",
                                           "25 125% [ticked]", "26 150%", "27 200%", "---", "41 全インスタンスに反映" }));
}

TEST_F (Menus, WithoutAnUpdateCheckerNeitherMenuOffersTheReleasePage)
{
    settings().setLatestSeen ("9.9.0", "https://example.com/releases/9.9.0");
    auto& editor = open (processor);
    // Swaps in a link without a checker before the indicator is refreshed, so the refresh sees no
    // checker.
    Access::dropUpdateChecker (editor);
    editor.refreshUpdateIndicator();

    for (const auto& line : describe (editor.buildSettingsMenu()))
        EXPECT_EQ (line.find ("release page"), std::string::npos) << line;

    EXPECT_FALSE (Access::updateButton (editor).isVisible());
    // Only needs to return without blocking; nothing is checked after it.
    editor.showUpdateMenu(); // returns at once: a menu would need a display here
}

TEST_F (Menus, UpdateMenuInBothLanguages)
{
    struct Row
    {
        int language;
        bool checksOn;
        std::vector<std::string> expected;
    };
    const Row rows[] {
        { 0, true, { "1 Open release page", "---", "3 Check for updates on launch [ticked]" } },
        { 1, false, { "1 リリースページを開く", "---", "3 起動時に更新を確認" } },
    };

    // Each row gets its own processor. editors.clear() at the end of the row destroys the editor
    // before the local processor it refers to goes out of scope.
    for (const auto& row : rows)
    {
        settings().setUpdateChecksEnabled (row.checksOn);
        KestruneProcessor p;
        auto& editor = open (p, row.language);
        EXPECT_EQ (describe (editor.buildUpdateMenu()), row.expected) << "language " << row.language;
        editors.clear();
    }
}

//==============================================================================
class MeasurementMenu : public Menus
{
protected:
    void TearDown() override
    {
        // Clears the learning flag before the editors are torn down, so the registry no longer
        // reports an instance learning.
        other.linkSlot->vocalEntries[0].learning = false;
        Menus::TearDown();
    }

    // A second role holder of the process that learns section 1.
    void otherInstanceLearns()
    {
        // Both processors take a role, and the other's first vocal entry is marked learning, which
        // the registry must then report. The ASSERT only leaves this helper, which is why callers
        // wrap it in ASSERT_NO_FATAL_FAILURE.
        processordriving::setRole (processor, KestruneProcessor::roleInst);
        processordriving::setRole (other, KestruneProcessor::roleVocal);
        other.linkSlot->vocalEntries[0].learning = true;
        ASSERT_TRUE (InstanceRegistry::getInstance().isAnyInstanceLearning());
    }

    KestruneProcessor other;
};

TEST_F (MeasurementMenu, ItemsFollowTheModeTheLanguageAndLearning)
{
    struct Row
    {
        int mode;
        int language;
        bool learning;
        std::vector<std::string> expected;
    };
    // Mode 0 lists the mode items only. Mode 1 adds RMS Time (400), and mode 2 also adds Custom
    // Settings (401). The unknown mode 7 is shown as Custom Weighted RMS. While another instance
    // learns, the mode items and RMS Time are disabled and a disabled note (399) is inserted, but
    // Custom Settings stays enabled.
    const Row rows[] {
        { 0, 0, false, { "# Measurement Mode", "300 LUFS [ticked]", "301 K-weighted RMS", "302 Custom Weighted RMS" } },
        { 0, 1, false, { "# 測定モード", "300 LUFS [ticked]", "301 K-weighted RMS", "302 Custom Weighted RMS" } },
        { 1, 0, false, { "# Measurement Mode", "300 LUFS", "301 K-weighted RMS [ticked]", "302 Custom Weighted RMS", "---",
                         "400 RMS Time: 3.0 s ..." } },
        { 1, 1, false, { "# 測定モード", "300 LUFS", "301 K-weighted RMS [ticked]", "302 Custom Weighted RMS", "---",
                         "400 RMS Time: 3.0 s ..." } },
        { 2, 0, false, { "# Measurement Mode", "300 LUFS", "301 K-weighted RMS", "302 Custom Weighted RMS [ticked]", "---",
                         "400 RMS Time: 3.0 s ...", "401 Custom Settings..." } },
        { 2, 1, false, { "# 測定モード", "300 LUFS", "301 K-weighted RMS", "302 Custom Weighted RMS [ticked]", "---",
                         "400 RMS Time: 3.0 s ...", "401 Custom設定..." } },
        { 7, 0, false, { "# Measurement Mode", "300 LUFS", "301 K-weighted RMS", "302 Custom Weighted RMS [ticked]", "---",
                         "400 RMS Time: 3.0 s ...", "401 Custom Settings..." } },
        { 2, 0, true, { "# Measurement Mode", "300 LUFS [disabled]", "301 K-weighted RMS [disabled]",
                        "302 Custom Weighted RMS [disabled] [ticked]",
                        "399 The measurement mode and RMS Time cannot be changed while measuring [disabled]", "---",
                        "400 RMS Time: 3.0 s ... [disabled]", "401 Custom Settings..." } },
        { 0, 1, true, { "# 測定モード", "300 LUFS [disabled] [ticked]", "301 K-weighted RMS [disabled]",
                        "302 Custom Weighted RMS [disabled]", "399 測定中は測定モードとRMS時間を変更できません [disabled]" } },
    };

    for (const auto& row : rows)
    {
        if (row.learning)
        {
            ASSERT_NO_FATAL_FAILURE (otherInstanceLearns());
        }

        // With rmsTime set to 3.0, the 400 item reads "RMS Time: 3.0 s ...".
        processor.measMode = row.mode;
        processor.rmsTime = 3.0f;
        auto& editor = open (processor, row.language);
        EXPECT_EQ (describe (editor.buildMeasurementMenu()), row.expected)
            << "mode " << row.mode << ", language " << row.language << ", learning " << row.learning;
        editors.clear();
    }
}

TEST_F (MeasurementMenu, ModeItemsChangeEveryRoleHolderButNotWhileAnyoneLearns)
{
    processordriving::setRole (processor, KestruneProcessor::roleInst);
    processordriving::setRole (other, KestruneProcessor::roleVocal);
    auto& editor = open (processor);

    // Ids map to mode id - 300, and a choice reaches the other role holder as well.
    for (int id : { 302, 301, 300 })
    {
        editor.onMeasurementMenuResult (id);
        EXPECT_EQ (processor.measMode.load(), id - 300);
        EXPECT_EQ (other.measMode.load(), id - 300) << "shared with the other role holder";
    }

    ASSERT_NO_FATAL_FAILURE (otherInstanceLearns());
    // While another instance learns, the choice is ignored and both processors keep mode 0 from
    // the last pass of the loop above.
    for (int id : { 301, 302 })
    {
        editor.onMeasurementMenuResult (id);
        EXPECT_EQ (processor.measMode.load(), 0) << id;
        EXPECT_EQ (other.measMode.load(), 0) << id;
    }
}

TEST_F (MeasurementMenu, CustomSettingsOpensTheOverlayOverTheWholeEditorWithTheProcessorsWeighting)
{
    // The weighting is set before the editor opens, so the overlay must copy the processor's
    // settings when it is shown.
    processor.applyCustomWeighting (makeFlatCustomWeighting(), processor.rmsTime.load());
    processor.measMode = 2;
    auto& editor = open (processor);
    ASSERT_EQ (Access::overlay (editor), nullptr) << "built on first use";

    editor.onMeasurementMenuResult (401);
    auto* overlay = Access::overlay (editor);
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParentComponent(), &editor);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (overlay->getBounds(), editor.getLocalBounds());
    EXPECT_EQ (overlay->workingSettings, makeFlatCustomWeighting());
    EXPECT_EQ (overlay->selectedBand, 0);
    EXPECT_EQ (overlay->draggedBand, -1);

    // Edits that were cancelled are gone at the next opening, which reuses the overlay.
    overlay->workingSettings = makeStandardKCustomWeighting();
    overlay->selectedBand = 4;
    overlay->hide();
    editor.onMeasurementMenuResult (401);
    EXPECT_EQ (Access::overlay (editor), overlay);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (overlay->workingSettings, makeFlatCustomWeighting());
    EXPECT_EQ (overlay->selectedBand, 0);
    // A reused overlay must be moved to the front again when it reopens.
    EXPECT_EQ (editor.getChildren().getLast(), overlay) << "in front of every other child";
}

//==============================================================================
TEST_F (Menus, SettingsTogglesInvertWhatTheyShow)
{
    auto& editor = open (processor);
    struct Row
    {
        int id;
        std::function<bool()> read;
    };
    // Each id is paired with a reader of the state it toggles. Pressing it twice must restore the
    // original value.
    const Row rows[] {
        { 2, [this] { return processor.showTooltips.load(); } },
        { 4, [] { return settings().getUpdateChecksEnabled(); } },
        { 41, [] { return settings().getZoomLinked(); } },
    };

    for (const auto& row : rows)
    {
        const auto before = row.read();
        editor.onSettingsMenuResult (row.id);
        EXPECT_EQ (row.read(), ! before) << row.id;
        editor.onSettingsMenuResult (row.id);
        EXPECT_EQ (row.read(), before) << row.id;
    }

    // The update menu's id 3 flips the same setting. The empty page argument plays no part here.
    editor.onUpdateMenuResult (3, {});
    EXPECT_FALSE (settings().getUpdateChecksEnabled()) << "the update menu's item does the same";
    editor.onUpdateMenuResult (3, {});
    EXPECT_TRUE (settings().getUpdateChecksEnabled());
}

// The language items act exactly as the language buttons: the language is stored, the
// buttons follow and every tooltip is rewritten; "Show tooltips" makes or removes the window.
TEST_F (Menus, LanguageAndTooltipItemsActAsTheButtonsDo)
{
    auto& editor = open (processor, 0);
    const auto englishTip = Access::settingsButton (editor).getTooltip();

    // Id 12 chooses Japanese and id 11 English. The tooltip text must change and then return to
    // exactly the English text.
    editor.onSettingsMenuResult (12);
    EXPECT_EQ (processor.tooltipLang.load(), 1);
    EXPECT_TRUE (Access::japaneseButton (editor).getToggleState());
    EXPECT_FALSE (Access::englishButton (editor).getToggleState());
    EXPECT_NE (Access::settingsButton (editor).getTooltip(), englishTip);

    editor.onSettingsMenuResult (11);
    EXPECT_EQ (processor.tooltipLang.load(), 0);
    EXPECT_TRUE (Access::englishButton (editor).getToggleState());
    EXPECT_FALSE (Access::japaneseButton (editor).getToggleState());
    EXPECT_EQ (Access::settingsButton (editor).getTooltip(), englishTip);

    // Starting with tooltips off, id 2 creates the tooltip window and a second press removes it.
    processor.showTooltips = false;
    editor.onSettingsMenuResult (2);
    EXPECT_NE (Access::tooltipWindow (editor), nullptr);
    editor.onSettingsMenuResult (2);
    EXPECT_EQ (Access::tooltipWindow (editor), nullptr);
}

// "RMS Time: ..." opens the RMS Time call-out under the gear, also when the editor sits in a
// host's window that is itself placed away from the screen's origin.
TEST_F (MeasurementMenu, RmsTimeItemOpensTheCallOutUnderTheGear)
{
    auto& editor = open (processor);
    juce::Component hostWindow;
    // The host is placed at (300, 200), so screen and editor coordinates differ. The box must
    // still land inside the editor near the gear.
    hostWindow.setBounds (300, 200, editor.getWidth(), editor.getHeight());
    hostWindow.addAndMakeVisible (editor);
    processor.setMeasurementSettings (1, 3.0f);
    editor.onMeasurementMenuResult (400);

    auto* box = dynamic_cast<juce::CallOutBox*> (editor.getOpenCallOut());
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentComponent(), &editor);
    EXPECT_TRUE (editor.getLocalBounds().contains (box->getBounds()));
    EXPECT_LT (box->getY(), 120) << "the gear sits in the title bar";
    EXPECT_GT (box->getRight(), editor.getWidth() - 80) << "the gear sits at the right end";
    // The local host is destroyed before the fixture's editor, so the editor is detached from it
    // first.
    hostWindow.removeChildComponent (&editor);
}

TEST_F (Menus, ZoomItemsStoreTheirStepAndReachTheLinkedEditors)
{
    auto& editor = open (processor);
    auto& other = open (otherProcessor);
    // Ids 20 to 27 map to these steps in order.
    const float steps[] { 0.5f, 0.75f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f, 2.0f };

    for (int id = 20; id <= 27; ++id)
    {
        editor.onSettingsMenuResult (id);
        // Linking is on from SetUp, so the other editor and the stored zoom follow each choice.
        EXPECT_FLOAT_EQ (editor.getUserZoom(), steps[id - 20]) << id;
        EXPECT_FLOAT_EQ (settings().getEditorZoom(), steps[id - 20]) << id;
        EXPECT_FLOAT_EQ (other.getUserZoom(), steps[id - 20]) << id;
    }
}

TEST_F (Menus, ApplyToAllInstancesHandsThisZoomToEveryEditorOnlyWhenTurnedOn)
{
    settings().setZoomLinked (false);
    auto& editor = open (processor);
    auto& other = open (otherProcessor);
    // With linking off, only this editor changes.
    editor.onSettingsMenuResult (26); // 150%, this editor only
    ASSERT_FLOAT_EQ (other.getUserZoom(), 1.0f);

    // Turning linking on hands this editor's 150% to the other editor.
    editor.onSettingsMenuResult (41);
    EXPECT_TRUE (settings().getZoomLinked());
    EXPECT_FLOAT_EQ (other.getUserZoom(), 1.5f);

    // The other editor's zoom is changed first, so the next check can show that turning linking
    // off copies nothing back.
    other.applyZoom (0.75f);
    editor.onSettingsMenuResult (41);
    EXPECT_FALSE (settings().getZoomLinked());
    EXPECT_FLOAT_EQ (editor.getUserZoom(), 1.5f) << "turning it off changes no zoom";
    EXPECT_FLOAT_EQ (other.getUserZoom(), 0.75f);
}

TEST_F (Menus, WebPagesOpenThroughTheOpenerOnlyWhenTheirAddressIsSafe)
{
    // A page with a path, dots and a query string is still opened.
    const juce::String safe = "https://example.com/releases/v9.9.0?from=1.0.0";
    struct Row
    {
        const char* what;
        std::function<void (KestruneEditor&)> choose;
        juce::String stored;
        std::vector<std::string> expected;
    };
    // Item 8 of the settings menu opens the stored page. A page with a space or quote, a plain
    // http page or an empty page opens nothing. Item 1 of the update menu uses the page it is
    // passed, not the stored one, and refuses an option-like or empty page. Update ids 0 and 2
    // open nothing.
    const Row rows[] {
        { "settings: release page", [] (KestruneEditor& e) { e.onSettingsMenuResult (8); }, safe,
          { "xdg-open|" + safe.toStdString() } },
        { "settings: unsafe release page", [] (KestruneEditor& e) { e.onSettingsMenuResult (8); },
          "https://example.com/a b\";touch /tmp/x", {} },
        { "settings: plain http", [] (KestruneEditor& e) { e.onSettingsMenuResult (8); }, "http://example.com/", {} },
        { "settings: no page stored", [] (KestruneEditor& e) { e.onSettingsMenuResult (8); }, "", {} },
        { "update menu: the page read at opening", [safe] (KestruneEditor& e) { e.onUpdateMenuResult (1, safe); },
          "https://example.com/other", { "xdg-open|" + safe.toStdString() } },
        { "update menu: option-like page", [] (KestruneEditor& e) { e.onUpdateMenuResult (1, "--help"); }, "", {} },
        { "update menu: empty page", [] (KestruneEditor& e) { e.onUpdateMenuResult (1, {}); }, safe, {} },
        { "update menu: other ids", [safe] (KestruneEditor& e) { e.onUpdateMenuResult (0, safe); e.onUpdateMenuResult (2, safe); },
          safe, {} },
    };

    for (const auto& row : rows)
    {
        // The page is written before the editor is built, so the editor reads it.
        plantLatestSeen ("9.9.0", row.stored);
        pages.calls.clear();
        KestruneProcessor p;
        auto& editor = open (p);
        row.choose (editor);
        EXPECT_EQ (pages.calls, row.expected) << row.what;
        editors.clear();
    }
}

// The editor's own opener, not one a test puts in: a stand-in "xdg-open" first on PATH is
// really started for each item that opens a page, and none stays behind as a finished child.
TEST_F (Menus, WebPagesOpenedForRealLeaveNoFinishedChild)
{
    const childprocesses::StandInProgram standIn ("xdg-open");
    const juce::String release = "https://example.com/releases/9.9.0", manual = "https://example.com/manual/";
    settings().setLatestSeen ("9.9.0", release);

    // Built directly rather than through open(), so the editor keeps its own opener and really
    // launches the program.
    editors.push_back (std::make_unique<KestruneEditor> (processor));
    auto& editor = *editors.back();
    editor.manualAddress = manual;

    editor.onSettingsMenuResult (3);
    editor.onSettingsMenuResult (8);
    editor.onUpdateMenuResult (1, release);

    // Three runs are expected: the manual (id 3), the release page from the settings menu (id 8)
    // and the release page from the update menu (id 1), in that order.
    ASSERT_TRUE (standIn.waitForRuns (3));
    // The children need time to exit before a missing reap would show up as a leftover process.
    std::this_thread::sleep_for (std::chrono::milliseconds (300)); // an unreaped child would have ended by now

    EXPECT_EQ (standIn.runs().joinIntoString ("\n"), juce::StringArray (manual, release, release).joinIntoString ("\n"));
    EXPECT_EQ (childprocesses::zombiesLeftByLaunching ("xdg-open").joinIntoString (","), juce::String());
}

TEST_F (Menus, ManualOpensOnlyWithAnAddress)
{
    auto& editor = open (processor);
    // manualAddress starts empty, so id 3 opens nothing.
    editor.onSettingsMenuResult (3);
    EXPECT_TRUE (pages.calls.empty()) << "this build names no manual";

    editor.manualAddress = "https://example.com/manual/";
    editor.onSettingsMenuResult (3);
    EXPECT_EQ (pages.calls, (std::vector<std::string> { "xdg-open|https://example.com/manual/" }));
}

TEST_F (Menus, UnknownAndDismissedIdsChangeNothing)
{
    auto& editor = open (processor);
    // The ids used are ones each menu never offers, or ids that belong to another menu (300, 2,
    // 41, 8). None may change anything.
    for (int id : { 0, 1, 5, 6, 7, 19, 28, 40, 42, 300 })
        editor.onSettingsMenuResult (id);
    for (int id : { 0, 1, 2, 41, 299, 303, 399, 402 })
        editor.onMeasurementMenuResult (id);
    for (int id : { 0, 2, 4, 8, 300 })
        editor.onUpdateMenuResult (id, "https://example.com/");

    // These are the values from SetUp and a fresh processor. Any change would point to an id that
    // was acted on.
    EXPECT_FALSE (processor.showTooltips.load());
    EXPECT_EQ (processor.measMode.load(), 0);
    EXPECT_FLOAT_EQ (editor.getUserZoom(), 1.0f);
    EXPECT_TRUE (settings().getZoomLinked());
    EXPECT_TRUE (settings().getUpdateChecksEnabled());
    EXPECT_TRUE (pages.calls.empty());
    EXPECT_EQ (Access::overlay (editor), nullptr);
}

//==============================================================================
TEST_F (Menus, UpdateButtonShowsWhileANewerVersionIsKnown)
{
    struct Row
    {
        const char* version;
        int language;
        bool shown;
        const char* tooltip;
    };
    // This build's version is 1.0.0. Only a newer version (9.9.0, 1.0.1) shows the button; an
    // equal, older or empty version hides it.
    const Row rows[] {
        { "9.9.0", 0, true, "An update is available." },
        { "1.0.1", 1, true, "更新が利用可能です。" },
        { "1.0.0", 0, false, "" },
        { "0.9", 0, false, "" },
        { "", 1, false, "" },
    };

    for (const auto& row : rows)
    {
        settings().setLatestSeen (row.version, "https://example.com/");
        KestruneProcessor p;
        auto& editor = open (p, row.language);
        auto& button = Access::updateButton (editor);

        EXPECT_EQ (button.isVisible(), row.shown) << row.version;
        // A hidden button gets empty bounds, so the footer gives its space back.
        EXPECT_EQ (button.getBounds().isEmpty(), ! row.shown) << row.version;
        if (row.shown)
        {
            EXPECT_EQ (utf8 (button.getButtonText()), "● Update available");
            EXPECT_EQ (utf8 (button.getTooltip()), row.tooltip);
            // The link status label is narrowed to end at or before the button.
            EXPECT_LE (Access::linkStatus (editor).getRight(), button.getX()) << "the footer made room for it";
        }
        editors.clear();
    }
}

TEST_F (Menus, UpdateButtonFollowsTheCheckersBroadcast)
{
    auto& editor = open (processor);
    auto& button = Access::updateButton (editor);
    ASSERT_FALSE (button.isVisible());
    // The width is captured while the button is hidden, for comparison after it appears and
    // disappears.
    const auto statusWidth = Access::linkStatus (editor).getWidth();

    settings().setLatestSeen ("2.0.0", "https://example.com/");
    // Changing the setting alone updates nothing. The checker's change broadcast makes the editor
    // re-read it, and that broadcast is delivered asynchronously, hence the pump.
    Access::checker (editor)->sendChangeMessage();
    uitest::pumpMessages();
    EXPECT_TRUE (button.isVisible());
    EXPECT_LT (Access::linkStatus (editor).getWidth(), statusWidth);

    settings().setLatestSeen ("1.0.0", "https://example.com/");
    Access::checker (editor)->sendChangeMessage();
    uitest::pumpMessages();
    EXPECT_FALSE (button.isVisible());
    EXPECT_TRUE (button.getBounds().isEmpty());
    // Once hidden again, the label returns to its original width.
    EXPECT_EQ (Access::linkStatus (editor).getWidth(), statusWidth);
}
} // namespace
