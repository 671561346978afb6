// The tooltip of every control in both languages, the language buttons, the tooltip window's
// on/off switch and the language a newly opened editor applies. Tooltip texts are read through
// getTooltip(): the tooltip window itself follows the real pointer (see the Xvfb test).

#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "uisupport/GlyphCheck.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// The test's view of the editor's private parts.
struct KestruneEditorTestAccess
{
    using Clients = std::vector<juce::SettableTooltipClient*>;

    // Takes the address of every element of a widget array, so a row covering a per-section array
    // checks every button, not only the first.
    template <typename Array>
    static Clients each (Array& widgets)
    {
        Clients clients;
        for (auto& widget : widgets)
            clients.push_back (&widget);
        return clients;
    }

    // Two widgets that must carry one shared text.
    static Clients offset (KestruneEditor& e) { return { &e.offsetSlider, &e.vocalOffsetField }; }
    static Clients instTab (KestruneEditor& e) { return { &e.instTabButton }; }
    static Clients vocalTab (KestruneEditor& e) { return { &e.vocalTabButton }; }
    static Clients sections (KestruneEditor& e) { return each (e.sectionButtons); }
    static Clients learn (KestruneEditor& e) { return { &e.learnButton }; }
    static Clients railMode (KestruneEditor& e) { return { &e.railModeButton }; }
    static Clients vocalChartTip (KestruneEditor& e) { return { &e.vocalChart }; }
    static Clients instChartTip (KestruneEditor& e) { return { &e.instChart }; }
    static Clients instLearn (KestruneEditor& e) { return { &e.instLearnButton }; }
    static Clients rowReset (KestruneEditor& e) { return each (e.rowResetButtons); }
    static Clients rowBypass (KestruneEditor& e) { return each (e.rowBypassButtons); }
    static Clients rowLink (KestruneEditor& e) { return each (e.rowLinkButtons); }
    static Clients rowLock (KestruneEditor& e) { return each (e.rowLockButtons); }
    static Clients ab (KestruneEditor& e) { return { &e.abButton }; }
    static Clients abCopy (KestruneEditor& e) { return { &e.abCopyButton }; }
    // undo, redo and sidebar are held through smart pointers, so get() may yield null.
    // expectTooltipsIn stops with ASSERT_NE before dereferencing it.
    static Clients undo (KestruneEditor& e) { return { e.undoButton.get() }; }
    static Clients redo (KestruneEditor& e) { return { e.redoButton.get() }; }
    static Clients sidebar (KestruneEditor& e) { return { e.sidebarButton.get() }; }
    static Clients linkAll (KestruneEditor& e) { return { &e.linkAllButton }; }
    static Clients allBypass (KestruneEditor& e) { return { &e.allBypassButton }; }
    static Clients allReset (KestruneEditor& e) { return { &e.allResetButton }; }
    static Clients allLink (KestruneEditor& e) { return { &e.allLinkButton }; }
    static Clients allLock (KestruneEditor& e) { return { &e.allLockButton }; }
    static Clients settings (KestruneEditor& e) { return { &e.settingsButton }; }
    static Clients grip (KestruneEditor& e) { return { &e.resizeGrip }; }

    // Handles used outside the table: the charts for their badge and message, the language buttons
    // for toggle state and clicks, the look-and-feel for its japaneseTooltips flag, and the
    // tooltip window.
    static LearnHistoryChart& vocalChart (KestruneEditor& e) { return e.vocalChart; }
    static LearnHistoryChart& instChart (KestruneEditor& e) { return e.instChart; }
    static juce::Button& english (KestruneEditor& e) { return e.englishButton; }
    static juce::Button& japanese (KestruneEditor& e) { return e.japaneseButton; }
    static FlatLookAndFeel& look (KestruneEditor& e) { return e.lookAndFeel; }
    static juce::TooltipWindow* tooltipWindow (KestruneEditor& e) { return e.tooltipWindow.get(); }
};

namespace
{
using Access = KestruneEditorTestAccess;

const uitest::ScopedTempHome home;

// The texts are UTF-8 literals. Reading them through CharPointer_UTF8 makes the Japanese strings
// compare as characters rather than as bytes in some other encoding.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// clients lists every widget that must carry the text. english and japanese are the exact strings
// getTooltip must return.
struct TooltipRow
{
    const char* widget;
    std::function<Access::Clients (KestruneEditor&)> clients;
    const char* english;
    const char* japanese;
};

// widget -> English -> Japanese
const std::vector<TooltipRow> tooltipTable {
    { "offsetSlider and vocalOffsetField", Access::offset,
      "VOCAL LUFS = INST LUFS + Offset Gain. By default, Offset Gain is 0, so VOCAL LUFS equals INST LUFS. Right-drag to apply the change to all sections regardless of link state.",
      "VOCAL LUFS = INST LUFS + Offset Gain。デフォルトではOffset Gainは0のため、VOCAL LUFS = INST LUFS となります。右クリックでドラッグすると、リンク状態に関わらず全セクションに反映されます。" },
    { "instTabButton", Access::instTab,
      "Measures loudness only and does not change gain. Only one INST instance can be assigned.",
      "ラウドネス測定のみ行い、ゲインは変更しません。1つのみ指定できます。" },
    { "vocalTabButton", Access::vocalTab,
      "Adjusts gain to match the INST loudness. You can use it on multiple tracks, such as lead vocal layers, harmonies, and chorus parts, and manage them together. Double-click to rename.",
      "INSTのラウドネスに合わせてゲインを調整します。複数トラックに利用できますので、メインボーカル（前段・後段）・ハモリ・コーラスなどに挿して、一括管理が可能です。ダブルクリックで名前を変更できます。" },
    { "sectionButtons (each)", Access::sections,
      "Measurement slot for each section. Use timeline automation to switch sections when the VOCAL level should change, such as in a chorus, or when the INST loudness changes.",
      "セクションごとの測定スロット。サビなどでVOCALの音量を変化させたい場合や、INSTのラウドネスが変化する場合、タイムラインでオートメーション設定して切替えてください。" },
    { "learnButton", Access::learn,
      "Start measuring the current section. Press again to stop and commit the gain.",
      "現在のセクションの測定を開始します。もう一度押すと停止してゲインが確定します。" },
    { "railModeButton", Access::railMode,
      "Switch the live meter display: Momentary (400 ms), Short-term (3 s), or Integrated (cumulative until the meter is click-reset; the \"I\" marker shows the current section value). You can also show or hide other instance bars from this menu. Display only; measurement results are unaffected.",
      "ライブメーターの表示を切替: Momentary（400ミリ秒）/ Short-term（3秒）/ Integrated（メータークリックでリセットされるまでの累積。\"I\" マーカーは現在セクションの値）。他インスタンスバーの表示/非表示もこのメニューから選べます。表示のみで、計測結果には影響しません。" },
    { "vocalChart", Access::vocalChartTip,
      "Adjust the Learn History trim range. Drag the left or right handle to recalculate VOCAL / INST LUFS and Gain using only the kept range. Use this to exclude silence, unwanted sections at the beginning or end, or local sections where the volume changes significantly. The trim range is preserved when re-measuring.",
      "Learn Historyのトリミング範囲を調整します。左右のハンドルをドラッグすると、残した範囲だけでVOCAL / INST のLUFSとGainを再計算します。前後の無音や不要な区間、局所的に音量が大きく変化する区間を除外したい場合にご利用ください。再測定時において、トリミング範囲は維持されます。" },
    { "instChart", Access::instChartTip,
      "Adjust the Learn History trim range. Drag the left or right handle to recalculate INST LUFS and Match Gain using only the kept range. Use this to exclude silence or unwanted sections. The trim range is preserved when re-measuring.",
      "Learn Historyのトリミング範囲を調整します。左右のハンドルをドラッグすると、残した範囲だけでINSTのLUFSとMatch Gainを再計算します。前後の無音や不要な区間を除外したい場合にご利用ください。再測定時において、トリミング範囲は維持されます。" },
    { "instLearnButton", Access::instLearn,
      "Measure the INST loudness and apply the Match Gain needed to hit the Target LUFS. Press again to stop measuring.",
      "INSTのLUFSを測定し、Target LUFSに合わせるMatch Gainを自動適用します。もう一度押すと測定を停止します。" },
    { "rowResetButtons (each)", Access::rowReset,
      "Reset the analysis result for this section. Bypass is preserved.",
      "このセクションの解析結果をリセットします。Bypassは保持されます。" },
    { "rowBypassButtons (each)", Access::rowBypass,
      "Bypass gain correction for this section for comparison.",
      "このセクションのゲイン補正をバイパスします（比較用）。" },
    { "rowLinkButtons (each)", Access::rowLink,
      "Sync Offset Gain across sections in the same colour group. Left-click cycles through No Link, Link1 (red), Link2 (green), Link3 (blue), then back to No Link. Right-click clears the link. Use this when you want to link chorus sections and adjust their Offset Gain together.",
      "同色グループ内のセクションで Offset Gain を同期します。左クリックで Linkなし → Link1 (赤) → Link2 (緑) → Link3 (青) → Linkなし を循環し、右クリックでLinkなしになります。サビのセクションをリンクさせて、Offset Gainをまとめて調整したい場合などにご利用ください。" },
    { "rowLockButtons (each)", Access::rowLock,
      "Lock this section. While locked, MATCH TO INST results are skipped, and Reset / Offset Gain / Link changes are blocked. When re-measuring only one section, lock the sections before and after it so you can re-measure without affecting other sections.",
      "セクションをロックします。ロック中は MATCH TO INSTの結果がスキップされ、Reset / Offset Gain / Linkの変更ができません。単一セクションのみを再測定する場合は、前後のセクションをロックしておくことで、他のセクションに影響を与えずに再測定できます。" },
    { "abButton", Access::ab,
      "Switch between slot A and B. Current settings are auto-saved when switching.",
      "スロット A / B を切替。切替時に現在の設定が自動保存されます。" },
    { "abCopyButton", Access::abCopy,
      "Copy the current slot into the other slot.",
      "現在のスロットを反対側へコピーします。" },
    { "undoButton", Access::undo,
      "Undo the last action (up to 50 steps).",
      "直前の操作を取り消します（最大 50 回）。" },
    { "redoButton", Access::redo,
      "Redo the previously undone action.",
      "取り消した操作をやり直します。" },
    { "sidebarButton", Access::sidebar,
      "Show or hide the left section sidebar.",
      "左サイドバー（セクション一覧）の表示／非表示を切替えます。" },
    { "linkAllButton", Access::linkAll,
      "When ON, moving the Offset slider applies the same value to all four sections at once.",
      "ON にすると、オフセットスライダーの変更が全セクションに同時適用されます。" },
    { "allBypassButton", Access::allBypass,
      "Bypass or un-bypass gain correction for all sections at once. Locked sections are not changed.",
      "全セクションのゲイン補正をまとめてバイパス／解除します。ロック中のセクションは変更されません。" },
    { "allResetButton", Access::allReset,
      "Reset the analysis results for all sections at once. Locked sections are not reset.",
      "全セクションの解析結果をまとめてリセットします。ロック中のセクションはリセットされません。" },
    { "allLinkButton", Access::allLink,
      "Change the Link group for all sections at once. Click to cycle through Link1 (red), Link2 (green), Link3 (blue), then No Link. Locked sections are not changed.",
      "全セクションの Link グループをまとめて切替えます。クリックで Link1 (赤) → Link2 (緑) → Link3 (青) → Linkなし を循環します。ロック中のセクションは変更されません。" },
    { "allLockButton", Access::allLock,
      "Lock or unlock all sections.",
      "全セクションをロック／解除します。" },
    { "settingsButton", Access::settings,
      "Open the settings menu (tooltip language, UI zoom, updates, version info, and more).",
      "設定メニューを開きます（ツールチップ言語・表示サイズ・アップデート・バージョン情報など）。" },
    { "resizeGrip", Access::grip,
      "Drag to resize the interface.",
      "ドラッグして表示サイズを変更します。" },
};

// The charts' badge tooltip. It is checked on both charts and also fed to the glyph and wrapping
// tests alongside the table texts.
const char* const badgeEnglish = "Change the displayed LUFS range";
const char* const badgeJapanese = "表示するLUFS範囲を変更";

// Only 1 selects Japanese. Every other value, including 0 and the unknown 2, expects the English
// texts.
bool isJapanese (int language) { return language == 1; }

// Every widget of every table row carries its row's text in `language`, and so do the charts'
// badges and messages and the look-and-feel's tooltip face.
void expectTooltipsIn (KestruneEditor& editor, int language)
{
    const bool japanese = isJapanese (language);

    for (const auto& row : tooltipTable)
    {
        const auto expected = utf8 (japanese ? row.japanese : row.english);
        const auto clients = row.clients (editor);
        // An empty client list would let a row pass without checking anything, so the test stops
        // instead.
        ASSERT_FALSE (clients.empty()) << row.widget;

        for (size_t i = 0; i < clients.size(); ++i)
        {
            ASSERT_NE (clients[i], nullptr) << row.widget;
            // The index and language go into the message, so a failing element of a per-section
            // array is named.
            EXPECT_EQ (clients[i]->getTooltip(), expected) << row.widget << " #" << i << " language " << language;
        }
    }

    for (auto* chart : { &Access::vocalChart (editor), &Access::instChart (editor) })
    {
        EXPECT_EQ (chart->badgeTooltip, utf8 (japanese ? badgeJapanese : badgeEnglish)) << language;
        // On a fresh editor the message stays "Not measured" in either language.
        EXPECT_EQ (chart->message, "Not measured") << language;
    }

    // The look-and-feel flag must follow the language, because it chooses the face that tooltips
    // are laid out in.
    EXPECT_EQ (Access::look (editor).japaneseTooltips, japanese) << language;
}

void expectLanguageToggles (KestruneEditor& editor, int language)
{
    // Exactly one language button is on. For language 2 it is English.
    EXPECT_EQ (Access::english (editor).getToggleState(), ! isJapanese (language)) << language;
    EXPECT_EQ (Access::japanese (editor).getToggleState(), isJapanese (language)) << language;
}

void clickVisible (juce::Button& button)
{
    // A hidden or zero-size button could not be clicked for real, so the test refuses rather than
    // clicking it.
    ASSERT_TRUE (button.isVisible() && ! button.getBounds().isEmpty()) << button.getName();
    uitest::click (button, button.getLocalBounds().getCentre().toFloat());
    // Lets any asynchronous effect of the click run before the caller checks state.
    uitest::pumpMessages();
}

TEST (TooltipLanguage, EveryTooltipFollowsTheChosenLanguage)
{
    KestruneProcessor processor;
    processordriving::setRole (processor, KestruneProcessor::roleVocal);
    KestruneEditor editor (processor);

    // The unknown language 2 reads as English.
    for (const int language : { 0, 1, 2, 1 })
    {
        // The sequence 0, 1, 2, 1 switches both ways, shows that 2 is stored as given yet displays
        // English, and then leaves the unknown value again.
        editor.setTooltipLanguage (language);
        EXPECT_EQ (processor.tooltipLang.load(), language);
        expectTooltipsIn (editor, language);
        expectLanguageToggles (editor, language);
    }
}

TEST (TooltipLanguage, TheChartShowsItsBadgeTooltipOverTheBadgeAndItsOwnElsewhere)
{
    KestruneProcessor processor;
    processordriving::setRole (processor, KestruneProcessor::roleVocal);
    KestruneEditor editor (processor);
    auto& chart = Access::vocalChart (editor);
    ASSERT_TRUE (chart.isVisible() && ! chart.getBounds().isEmpty());
    // The badge centre comes from the chart's header layout.
    const auto badge = chart.layoutHeader().badgeBounds.getCentre().toFloat();

    const auto plot = chart.getLocalBounds().getCentre().toFloat();
    // The plot centre must lie outside the badge, so the two moves below land on different
    // regions.
    ASSERT_FALSE (chart.layoutHeader().badgeBounds.toFloat().contains (plot));
    // Finds the vocalChart row by name. It returns an empty string only if that row is missing.
    const auto chartText = [] (int language)
    {
        for (const auto& row : tooltipTable)
            if (juce::String (row.widget) == "vocalChart")
                return utf8 (isJapanese (language) ? row.japanese : row.english);
        return juce::String();
    };

    for (const int language : { 0, 1 })
    {
        editor.setTooltipLanguage (language);
        // Moving over the badge changes what getTooltip returns, without any change of language.
        uitest::move (chart, badge);
        EXPECT_EQ (chart.getTooltip(), utf8 (isJapanese (language) ? badgeJapanese : badgeEnglish)) << language;

        // Leaving the badge brings the chart's own tooltip back.
        uitest::move (chart, plot);
        EXPECT_EQ (chart.getTooltip(), chartText (language)) << language;
    }
}

TEST (TooltipLanguage, RealClicksOnTheLanguageButtonsSwitchTheLanguage)
{
    KestruneProcessor processor;
    processordriving::setRole (processor, KestruneProcessor::roleInst); // the INST status view shows them
    KestruneEditor editor (processor);
    auto& english = Access::english (editor);
    auto& japanese = Access::japanese (editor);
    // A fresh editor starts on Japanese, the state checked before any click.
    expectLanguageToggles (editor, 1);

    struct Step { juce::Button* button; int language; };
    // The second click on English checks that clicking the language already chosen keeps it. The
    // steps then go to Japanese and back.
    for (const auto& step : { Step { &english, 0 }, Step { &english, 0 }, Step { &japanese, 1 }, Step { &english, 0 } })
    {
        clickVisible (*step.button);
        EXPECT_EQ (processor.tooltipLang.load(), step.language);
        expectLanguageToggles (editor, step.language);
        expectTooltipsIn (editor, step.language);
    }
}

TEST (TooltipLanguage, SwitchingWithoutATooltipWindowRewritesEveryTooltip)
{
    KestruneProcessor processor;
    // Turned off before the editor is built, so the editor starts without a tooltip window.
    processor.showTooltips = false;
    KestruneEditor editor (processor);
    ASSERT_EQ (Access::tooltipWindow (editor), nullptr);

    // The texts live on the widgets themselves, so switching language must rewrite them even with
    // no window.
    editor.setTooltipLanguage (0);
    EXPECT_EQ (Access::tooltipWindow (editor), nullptr);
    expectTooltipsIn (editor, 0);

    processor.showTooltips = true;
    // With the switch on, rebuilding creates a window that is a child of the editor and uses its
    // look-and-feel. The language is still 0, so the Japanese flag stays off.
    editor.rebuildTooltipWindow();
    auto* window = Access::tooltipWindow (editor);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getParentComponent(), &editor);
    EXPECT_EQ (&window->getLookAndFeel(), &Access::look (editor));
    EXPECT_FALSE (Access::look (editor).japaneseTooltips);

    // Rebuilding again with the switch unchanged must keep the same window object.
    editor.rebuildTooltipWindow();
    EXPECT_EQ (Access::tooltipWindow (editor), window) << "an existing window stays";

    processor.showTooltips = false;
    editor.rebuildTooltipWindow();
    EXPECT_EQ (Access::tooltipWindow (editor), nullptr);
    // With the switch off, the window is gone and is no longer among the editor's children.
    EXPECT_EQ (editor.getIndexOfChildComponent (window), -1);
}

TEST (TooltipLanguage, ANewEditorAppliesTheStoredLanguageAndTooltipSwitch)
{
    struct Case { int language; bool showTooltips; };

    // All four combinations of language and tooltip switch.
    for (const auto& c : { Case { 0, false }, Case { 0, true }, Case { 1, true }, Case { 1, false } })
    {
        // The choice travels with the instance's stored state.
        KestruneProcessor original;
        original.tooltipLang = c.language;
        original.showTooltips = c.showTooltips;
        juce::MemoryBlock state;
        // The state is saved from one processor and restored into a fresh one. The editor is built
        // on the restored processor only, so anything it shows came through that state.
        original.getStateInformation (state);

        KestruneProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        ASSERT_EQ (restored.tooltipLang.load(), c.language);

        KestruneEditor editor (restored);
        SCOPED_TRACE (testing::Message() << "language " << c.language << ", tooltips " << c.showTooltips);
        expectTooltipsIn (editor, c.language);
        expectLanguageToggles (editor, c.language);
        // A window exists exactly when the restored switch is on.
        EXPECT_EQ (Access::tooltipWindow (editor) != nullptr, c.showTooltips);
    }
}

TEST (TooltipLanguage, TwoEditorsKeepTheLanguagesOfTheirInstances)
{
    // Two separate processors. Switching the first editor to English must leave the second at its
    // starting Japanese, both in its tooltips and in its processor's stored value.
    KestruneProcessor first, second;
    KestruneEditor firstEditor (first), secondEditor (second);

    firstEditor.setTooltipLanguage (0);
    expectTooltipsIn (firstEditor, 0);
    expectTooltipsIn (secondEditor, 1);
    EXPECT_EQ (second.tooltipLang.load(), 1);
}

std::vector<juce::String> tooltipTextsIn (int language)
{
    // The badge text first, then one text per table row, all in the requested language.
    std::vector<juce::String> texts { utf8 (isJapanese (language) ? badgeJapanese : badgeEnglish) };
    for (const auto& row : tooltipTable)
        texts.push_back (utf8 (isJapanese (language) ? row.japanese : row.english));
    return texts;
}

// No character of any tooltip falls back to the missing-glyph box in the face the look-and-feel
// lays that language's tooltips out in.
TEST (TooltipLanguage, EveryTooltipHasGlyphsInItsLanguagesFace)
{
    // A standalone look-and-feel: its layout and face choice depend only on japaneseTooltips.
    FlatLookAndFeel look;

    for (const int language : { 0, 1 })
    {
        look.japaneseTooltips = isJapanese (language);

        for (const auto& text : tooltipTextsIn (language))
        {
            // Laid out 368 px wide. Each run's font is checked against the whole text, and an
            // empty result is expected for every run.
            const auto layout = look.layoutTooltipText (text, 368.0f);
            ASSERT_GT (layout.getNumLines(), 0) << text;

            for (int l = 0; l < layout.getNumLines(); ++l)
                for (auto* run : layout.getLine (l).runs)
                    EXPECT_EQ (uitest::missingGlyphs (run->font, text), juce::String()) << text;
        }
    }
}

// Japanese has no spaces to wrap at: every line must still end inside the box, in the widest
// box and in a narrow one.
TEST (TooltipLanguage, EveryTooltipWrapsInsideItsBox)
{
    FlatLookAndFeel look;

    for (const int language : { 0, 1 })
    {
        look.japaneseTooltips = isJapanese (language);

        // Two parent widths: 1000 for the widest box and 200 for a narrow one, where Japanese must
        // break between characters.
        for (const int parentWidth : { 1000, 200 })
            for (const auto& text : tooltipTextsIn (language))
            {
                // The box for a tip at (10, 10), inside a parent 2000 px tall so that the height
                // never limits it.
                const auto box = look.getTooltipBounds (text, { 10, 10 }, { 0, 0, parentWidth, 2000 });
                // The text gets the box width minus 24. For example, a box 200 wide leaves 176.
                const auto textWidth = (float) (box.getWidth() - 24);
                const auto layout = look.layoutTooltipText (text, textWidth);
                // The laid-out height, rounded up, plus 20 must fit within the box height.
                EXPECT_LE (std::ceil (layout.getHeight()) + 20.0f, (float) box.getHeight()) << text;

                // Every line's right edge must stay within the text width, with half a pixel
                // allowed for rounding.
                for (int l = 0; l < layout.getNumLines(); ++l)
                    EXPECT_LE (layout.getLine (l).getLineBoundsX().getEnd(), textWidth + 0.5f)
                        << "line " << l << " of " << text << " in a box " << box.getWidth() << " wide";
            }
    }
}
} // namespace
