// The meter column: the rail button's menu item by item in both languages, what each answer
// does, the captions after the measurement and display modes, and the stored display ranges
// as the meters and charts apply them.

#include "editor/KestruneEditor.h"
#include "editor/RmsTimePopup.h"
#include "persistence/AppSettings.h"
#include "persistence/SettingsFileLocation.h"
#include "support/ProcessorDriving.h"
#include "support/SettingsTestFiles.h"
#include "uisupport/MessagePump.h"
#include "uisupport/ScopedTempHome.h"
#include "ui/RangeEditPopup.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

// Gives the tests reach into the editor's own widgets and timer; each accessor hands back the
// editor's member itself, so what a test reads is what the editor shows.
struct KestruneEditorTestAccess
{
    static juce::Button& railButton (KestruneEditor& e) { return e.railModeButton; }
    static const std::shared_ptr<UpdateChecker>& updateChecker (KestruneEditor& e) { return e.updateLink.getChecker(); }
    static juce::Label& vocalLufsCaption (KestruneEditor& e) { return e.vocalLufsCaption; }
    static juce::Label& instLufsCaption (KestruneEditor& e) { return e.instLufsCaption; }
    static juce::Label& vocalMeterCaption (KestruneEditor& e) { return e.vocalMeterCaption; }
    static juce::Label& instMeterModeCaption (KestruneEditor& e) { return e.instMeterModeCaption; }
    static juce::Label& tableHeader (KestruneEditor& e, size_t i) { return e.tableHeaderLabels[i]; }
    // Lists the editor's two own bars first, then one entry per partner meter in the order the
    // editor holds them, so the range test can check every bar on screen.
    static std::vector<MeterBarBase*> meters (KestruneEditor& e)
    {
        std::vector<MeterBarBase*> all { &e.vocalMeter, &e.instMeter };
        for (auto& partner : e.partnerMeters)
            all.push_back (partner.get());
        return all;
    }
    static std::vector<LearnHistoryChart*> charts (KestruneEditor& e) { return { &e.vocalChart, &e.instChart }; }
    // Runs the editor's timer callback once, directly. Captions and partner bar visibility are
    // refreshed there, so tests that change processor state by hand call this instead of waiting
    // for a real timer.
    static void tick (KestruneEditor& e) { e.timerCallback(); }
};

namespace
{
using Access = KestruneEditorTestAccess;
using processordriving::setRole;

// Built once before any test runs and kept until the program ends, so every test in this file,
// including the settings files written below, shares the one temporary home it sets up.
const uitest::ScopedTempHome home;

// The processor's role constants as plain ints, so they fit the role field of the table rows.
constexpr int vocal = KestruneProcessor::roleVocal, inst = KestruneProcessor::roleInst;

// Wrapping the text in CharPointer_UTF8 makes JUCE decode the multi-byte Japanese characters as
// UTF-8 rather than byte by byte, so expected texts compare equal to the menu's.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// A null name leaves the slot unnamed; the menu cases show such a peer as "Vo" plus its number
// (Vo32). A vocal number of 0 is used for a peer that the menu must not list.
std::shared_ptr<LinkSlot> peerSlot (int vocalNumber, const char* name)
{
    auto slot = makeLinkSlot();
    slot->vocalNumber = vocalNumber;
    if (name != nullptr)
        slot->storeName (std::make_shared<const std::string> (name));
    return slot;
}

// One processor with its editor; the peers are hand-made slots put in the partner list, as the
// registry would after other VOCAL instances were opened.
struct MeterEditor
{
    // Role and peer slots are set before the editor is made, so the editor sees them from its
    // constructor on.
    explicit MeterEditor (int role, std::vector<std::shared_ptr<LinkSlot>> peers = {})
    {
        setRole (processor, role);
        processor.setPeerVocalSlots (peers);
        editor = std::make_unique<KestruneEditor> (processor);

        // An opening editor starts an update check, whose thread records its outcome in the
        // settings file: let it finish before a test plants a settings file of its own.
        if (const auto& checker = KestruneEditorTestAccess::updateChecker (*editor))
            checker->waitForThreadToExit (10000);
    }

    // The editor goes first and the queue is pumped while the processor still exists, so
    // components the editor deletes asynchronously are gone before the processor is destroyed.
    ~MeterEditor()
    {
        editor.reset();
        uitest::pumpMessages();
    }

    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
};

//==============================================================================
struct Item
{
    // Non-zero ids are compared with the menu item's itemID.
    int id; // 0: a separator
    const char* english;
    const char* japanese;
    bool enabled;
    bool ticked;
};

// Only isSeparator is checked for a separator, so its texts and flags are never read.
const Item separator { 0, "", "", true, false };

// One editor state (role, measurement and display mode, learn flag, hidden mask, whether peers
// exist) and the menu expected for it, item by item in order.
struct MenuCase
{
    const char* name;
    int role;
    int measMode;
    int displayMode;
    bool learning;
    int32_t hiddenMask;
    bool withPeers;
    std::vector<Item> expected;
};

// Shown as a disabled item right after a disabled RMS Time item when a learn runs in an RMS mode.
const char* lockedEnglish = "The measurement mode and RMS Time cannot be changed while measuring";
const char* lockedJapanese = "測定中は測定モードとRMS時間を変更できません";

// Ids 1 to 3 pick a display mode and 200 opens the range call-out. The result test shows the id is
// not the stored mode: 1 stores 1, 2 stores 0, 3 stores 2.
const Item momentary { 1, "Momentary LUFS (400 ms)", "Momentary LUFS（400ミリ秒）", true, false };
const Item shortTerm { 2, "Short-term LUFS (3 s)", "Short-term LUFS（3秒）", true, false };
const Item integrated { 3, "Integrated LUFS", "Integrated LUFS（積分値）", true, false };
const Item displayRange { 200, "Set display range...", "表示範囲を設定...", true, false };

// Takes the item by value, so the shared constants stay unticked.
Item ticked (Item item) { item.ticked = true; return item; }

// The cases trace these rules. A measurement mode of 0 or below lists the three LUFS items, with
// the tick following the display mode (0 Short-term, 1 Momentary, 2 Integrated, 7 none). Any mode
// above 0 lists one RMS Time item (400) naming the time with one decimal. A peer item has id 100
// plus the vocal number and is ticked when the peer is shown; number n uses mask bit n−1, so 0x2
// hides only number 2, which is absent here. An INST lists no peers.
const std::vector<MenuCase> menuCases {
    { "LufsShortTerm", vocal, 0, 0, false, 0, false, { momentary, ticked (shortTerm), integrated, separator, displayRange } },
    { "LufsMomentary", vocal, 0, 1, false, 0, false, { ticked (momentary), shortTerm, integrated, separator, displayRange } },
    { "LufsIntegratedWhileLearning", vocal, 0, 2, true, 0, false, { momentary, shortTerm, ticked (integrated), separator, displayRange } },
    { "NegativeModeIsLufs", inst, -1, 7, false, 0, false, { momentary, shortTerm, integrated, separator, displayRange } },
    { "KRms", inst, 1, 0, false, 0, false, { { 400, "RMS Time: 2.5 s ...", "RMS Time: 2.5 s ...", true, false }, separator, displayRange } },
    { "CustomRmsWhileLearning", vocal, 2, 0, true, 0, false,
      { { 400, "RMS Time: 2.5 s ...", "RMS Time: 2.5 s ...", false, false }, { 399, lockedEnglish, lockedJapanese, false, false }, separator, displayRange } },
    { "UnknownModeAboveZeroIsRms", vocal, 5, 0, false, 0, false, { { 400, "RMS Time: 2.5 s ...", "RMS Time: 2.5 s ...", true, false }, separator, displayRange } },
    // Numbers 1 and 32 have mask bits (both set here); 40 has none and always shows ticked.
    { "PeersWithHiddenBits", vocal, 0, 0, false, (int32_t) 0x80000001u, true,
      { momentary, ticked (shortTerm), integrated, separator, displayRange, separator,
        { 101, "Show Lead", "Lead を表示", true, false },
        { 132, "Show Vo32", "Vo32 を表示", true, false },
        { 140, "Show ハモ", "ハモ を表示", true, true } } },
    { "PeersAllShown", vocal, 1, 0, false, 0x2, true,
      { { 400, "RMS Time: 2.5 s ...", "RMS Time: 2.5 s ...", true, false }, separator, displayRange, separator,
        { 101, "Show Lead", "Lead を表示", true, true },
        { 132, "Show Vo32", "Vo32 を表示", true, true },
        { 140, "Show ハモ", "ハモ を表示", true, true } } },
    { "AnInstListsNoPeers", inst, 0, 0, false, 0, true, { momentary, ticked (shortTerm), integrated, separator, displayRange } },
};

class MeterDisplayMenuItems : public ::testing::TestWithParam<MenuCase> {};

// Puts the processor in the case's state once, then builds the menu in English and in Japanese and
// walks it item by item.
TEST_P (MeterDisplayMenuItems, ListsEachItemInBothLanguages)
{
    const auto& c = GetParam();
    std::vector<std::shared_ptr<LinkSlot>> peers;
    // The fourth slot, numbered 0, matches no expected item, so the item count checks that it is
    // left out.
    if (c.withPeers)
        peers = { peerSlot (1, "Lead"), peerSlot (32, nullptr), peerSlot (40, "ハモ"), peerSlot (0, "not yet numbered") };

    MeterEditor s (c.role, peers);
    auto& p = s.processor;
    p.measMode = c.measMode;
    p.meterDispMode = c.displayMode;
    p.rmsTime = 2.5f;
    p.hiddenVocalMask = c.hiddenMask;
    // The learn flag goes on one vocal entry of the processor's own link slot; the menu reads it
    // when it is built.
    p.linkSlot->vocalEntries[3].learning = c.learning;

    // Language 1 picks the Japanese texts and 0 the English, as the comparison below does.
    for (int language : { 0, 1 })
    {
        SCOPED_TRACE (language);
        p.tooltipLang = language;
        const auto menu = s.editor->buildMeterDisplayMenu();

        size_t index = 0;
        // The index counts separators too. The ASSERT stops before reading past the table when the
        // menu has extra items, and the check after the loop catches a menu with too few.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next(); ++index)
        {
            const auto& item = it.getItem();
            ASSERT_LT (index, c.expected.size()) << item.text;
            const auto& want = c.expected[index];
            SCOPED_TRACE (index);

            if (want.id == 0)
            {
                EXPECT_TRUE (item.isSeparator);
                continue;
            }

            EXPECT_FALSE (item.isSeparator);
            EXPECT_EQ (item.itemID, want.id);
            EXPECT_EQ (item.text, utf8 (language == 1 ? want.japanese : want.english));
            EXPECT_EQ (item.isEnabled, want.enabled);
            EXPECT_EQ (item.isTicked, want.ticked);
        }

        EXPECT_EQ (index, c.expected.size());
    }
}

// Names each instance after its case, so a failure shows which state it came from.
INSTANTIATE_TEST_SUITE_P (Cases, MeterDisplayMenuItems, ::testing::ValuesIn (menuCases),
                          [] (const ::testing::TestParamInfo<MenuCase>& param) { return std::string (param.param.name); });

//==============================================================================
struct DisplayAnswer
{
    int id;
    int storedMode;
    const char* railText;
    const char* modeCaption;
};

TEST (MeterDisplayMenuResult, DisplayModeItemsStoreTheModeAndRenameTheCaptions)
{
    MeterEditor s (vocal);
    auto& p = s.processor;

    // An answer of 42 is no display id; it leaves mode 2 from the step before, and the captions
    // stay Integrated. The second answer 2 checks the way back from Integrated to Short-term.
    for (const auto& answer : { DisplayAnswer { 1, 1, "Momentary LUFS", "Momentary" }, DisplayAnswer { 2, 0, "Short-term LUFS", "Short-term" },
                                DisplayAnswer { 3, 2, "Integrated LUFS", "Integrated" }, DisplayAnswer { 2, 0, "Short-term LUFS", "Short-term" },
                                DisplayAnswer { 42, 2, "Integrated LUFS", "Integrated" } })
    {
        SCOPED_TRACE (answer.id);
        s.editor->onMeterDisplayMenuResult (answer.id);
        EXPECT_EQ (p.meterDispMode.load(), answer.storedMode);
        EXPECT_EQ (Access::railButton (*s.editor).getButtonText(), answer.railText);
        EXPECT_EQ (Access::instMeterModeCaption (*s.editor).getText(), answer.modeCaption);
    }

    // Dismissed: nothing changes.
    s.editor->onMeterDisplayMenuResult (0);
    // Still 2, the mode set before the dismissal, and no call-out was opened.
    EXPECT_EQ (p.meterDispMode.load(), 2);
    EXPECT_EQ (s.editor->getOpenCallOut(), nullptr);
}

TEST (MeterDisplayMenuResult, PeerItemsToggleOnlyTheirOwnMaskBit)
{
    MeterEditor s (vocal, { peerSlot (1, "Lead"), peerSlot (32, nullptr), peerSlot (40, nullptr) });
    auto& mask = s.processor.hiddenVocalMask;
    // 0x10 is the bit of number 5, which has no peer; the steps show it survives every toggle.
    mask = 0x10;

    struct Step { int id; int32_t maskAfter; };
    // Traced: 101 sets bit 0 (0x11); 132 sets bit 31 (0x80000011); 140 has no bit, nothing
    // changes; 100 (number 0) and 133 (no such peer) change nothing; 132 again clears bit 31; 101
    // clears bit 0, back to 0x10.
    for (const auto& step : { Step { 101, 0x11 }, Step { 132, (int32_t) 0x80000011u }, Step { 140, (int32_t) 0x80000011u },
                              Step { 100, (int32_t) 0x80000011u }, Step { 133, (int32_t) 0x80000011u },
                              Step { 132, 0x11 }, Step { 101, 0x10 } })
    {
        SCOPED_TRACE (step.id);
        s.editor->onMeterDisplayMenuResult (step.id);
        EXPECT_EQ (mask.load(), step.maskAfter);
    }

    // Hiding number 32 really hides that bar; 40 cannot be hidden.
    mask = INT_MIN;
    // INT_MIN has only bit 31 set, so of the three peers only number 32 is hidden, and the tick
    // leaves two bars shown.
    Access::tick (*s.editor);
    EXPECT_EQ (s.editor->getShownPartnerCount(), 2);
}

TEST (MeterDisplayMenuResult, RangeAndRmsTimeItemsOpenTheirCallOuts)
{
    MeterEditor s (vocal);
    // A mode above zero, the state in which the menu offers item 400.
    s.processor.measMode = 1;

    s.editor->onMeterDisplayMenuResult (200);
    auto* box = s.editor->getOpenCallOut();
    ASSERT_NE (box, nullptr);
    auto* range = dynamic_cast<RangeEditPopup*> (box->getChildComponent (0));
    ASSERT_NE (range, nullptr);
    // The range call-out opens with the stored meter range and with -36 and 0 as its defaults.
    const auto stored = AppSettings::getInstance()->getMeterRange();
    EXPECT_EQ (range->initialMin, stored.min);
    EXPECT_EQ (range->initialMax, stored.max);
    EXPECT_EQ (range->defaultMin, -36.0f);
    EXPECT_EQ (range->defaultMax, 0.0f);

    s.editor->onMeterDisplayMenuResult (400);
    auto* rmsBox = s.editor->getOpenCallOut();
    ASSERT_NE (rmsBox, nullptr);
    // Opening the RMS Time call-out gives a new box rather than reusing the range box.
    EXPECT_NE (rmsBox, box);
    EXPECT_NE (dynamic_cast<RmsTimePopup*> (rmsBox->getChildComponent (0)), nullptr);
}

//==============================================================================
struct CaptionCase
{
    int measMode;
    int displayMode;
    const char* railText;
    const char* modeCaption;
    const char* name;
};

TEST (MeterCaptions, FollowTheModesTheTimerSeesChange)
{
    MeterEditor s (vocal);
    auto& p = s.processor;

    // Traced: modes 0 and -3 are LUFS, and the captions follow the display mode. Mode 1 is K-RMS
    // and modes 2 and 9 are Custom RMS, whatever the display mode. The last field is the word the
    // other five captions use after their Vocal, Inst, VOCAL or INST prefix.
    for (const auto& c : { CaptionCase { 0, 0, "Short-term LUFS", "Short-term", "LUFS" }, CaptionCase { 0, 1, "Momentary LUFS", "Momentary", "LUFS" },
                           CaptionCase { 1, 2, "K-weighted RMS", "K-RMS", "K-RMS" }, CaptionCase { 2, 1, "Custom RMS", "Custom RMS", "Custom RMS" },
                           CaptionCase { 9, 0, "Custom RMS", "Custom RMS", "Custom RMS" }, CaptionCase { -3, 2, "Integrated LUFS", "Integrated", "LUFS" } })
    {
        SCOPED_TRACE (c.railText);
        p.measMode = c.measMode;
        p.meterDispMode = c.displayMode;
        // The processor fields are set directly, so the captions change only when the timer
        // callback runs.
        Access::tick (*s.editor);

        const juce::String name (c.name);
        EXPECT_EQ (Access::railButton (*s.editor).getButtonText(), c.railText);
        EXPECT_EQ (Access::instMeterModeCaption (*s.editor).getText(), c.modeCaption);
        EXPECT_EQ (Access::vocalMeterCaption (*s.editor).getText(), "Vocal " + name);
        EXPECT_EQ (Access::tableHeader (*s.editor, 0).getText(), "Vocal " + name);
        EXPECT_EQ (Access::tableHeader (*s.editor, 1).getText(), "Inst " + name);
        EXPECT_EQ (Access::vocalLufsCaption (*s.editor).getText(), "VOCAL " + name);
        EXPECT_EQ (Access::instLufsCaption (*s.editor).getText(), "INST " + name);
    }
}

TEST (MeterCaptions, AnInstEditorFollowsTheModeToo)
{
    MeterEditor s (inst);
    s.processor.instTargetUiOpen = true; // the INST's meters show with its target panel
    s.processor.measMode = 1;
    Access::tick (*s.editor);
    EXPECT_EQ (Access::railButton (*s.editor).getButtonText(), "K-weighted RMS");
}

//==============================================================================
// Stored ranges as a user's file may hold them, applied to every meter bar and to both charts.
struct RangeCase
{
    // The texts as the settings file holds them, and the values expected after normalising.
    const char* min;
    const char* max;
    float appliedMin, appliedMax;
};

void storeRanges (const RangeCase& c, int caseIndex)
{
    // The padding makes every file differ in size, so the settings object sees a new file.
    const auto file = getUserSettingsFile();
    // An ASSERT here only leaves this helper; the calling test runs on.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The same two texts go to both the meter keys and the learn keys, so one helper serves both
    // loops and the new-editor check.
    settingstest::writeSettingsFile (file, { { "meterRangeMin", c.min }, { "meterRangeMax", c.max },
                                                              { "learnRangeMin", c.min }, { "learnRangeMax", c.max },
                                                              { "padding", juce::String::repeatedString ("x", caseIndex + 1) } });
}

TEST (DisplayRanges, StoredRangesAreNormalisedOnTheMetersAndCharts)
{
    // The -250/7 case shows both clamps: min to -100 and max to 0. With 1e39, only the unreadable
    // min falls back to its default of -36, while the max of -20 is kept.
    const std::vector<RangeCase> meterCases {
        { "-1", "-50", -50.0f, -1.0f },   // swapped
        { "-2", "0", -3.0f, 0.0f },       // min at most -3
        { "-10", "-9", -10.0f, -7.0f },   // at least 3 dB wide
        { "1e999", "-1e999", -36.0f, 0.0f }, // not finite: the defaults
        { "1e39", "-20", -36.0f, -20.0f },   // too big for a float
        { "-250", "7", -100.0f, 0.0f },
    };
    // The same rules with the learn chart's defaults of -30 and -6 when a value is not finite.
    const std::vector<RangeCase> learnCases {
        { "-1", "-50", -50.0f, -1.0f },
        { "-2", "0", -3.0f, 0.0f },
        { "-10", "-9", -10.0f, -7.0f },
        { "1e999", "-1e999", -30.0f, -6.0f },
    };

    // One peer, made visible by the tick, so the list of bars includes a partner bar.
    MeterEditor s (vocal, { peerSlot (1, "Lead") });
    Access::tick (*s.editor);
    ASSERT_EQ (s.editor->getShownPartnerCount(), 1);
    // Runs across both loops and the last write, so every file written has its own padding length.
    int index = 0;

    for (const auto& c : meterCases)
    {
        SCOPED_TRACE (juce::String (c.min) + " " + c.max);
        storeRanges (c, index++);
        // Rereads the stored range and applies it to every bar.
        s.editor->applyMeterRange();

        for (auto* meter : Access::meters (*s.editor))
        {
            EXPECT_EQ (meter->rangeMin, c.appliedMin);
            EXPECT_EQ (meter->rangeMax, c.appliedMax);
        }
    }

    for (const auto& c : learnCases)
    {
        SCOPED_TRACE (juce::String (c.min) + " " + c.max);
        storeRanges (c, index++);
        s.editor->applyLearnRange();

        for (auto* chart : Access::charts (*s.editor))
        {
            EXPECT_EQ (chart->displayMin, c.appliedMin);
            EXPECT_EQ (chart->displayMax, c.appliedMax);
        }
    }

    // A new editor starts with the stored ranges.
    storeRanges (meterCases[0], index++);
    // Built without calling either apply method, so it shows what the constructor reads: -50 as
    // the meter minimum, and -1 as the chart maximum because the learn keys hold the same texts.
    MeterEditor second (vocal);
    for (auto* meter : Access::meters (*second.editor))
        EXPECT_EQ (meter->rangeMin, -50.0f);
    for (auto* chart : Access::charts (*second.editor))
        EXPECT_EQ (chart->displayMax, -1.0f);
}
} // namespace
