/*
 * Holds the English and Japanese text of each editor tooltip as pairs of UTF-8 string literals,
 * plus the method that picks one of the pair. The editor's applyTooltipLanguage reads each
 * tooltipTexts constant through TooltipText::in and passes the result to the matching control, so
 * each constant is the only place its text lives. The constants are read-only data shared by every
 * editor. Language 1 picks the Japanese text and every other value picks English.
 */
#include "editor/TooltipTexts.h"

// A new juce::String is built on each call. CharPointer_UTF8 makes the multi-byte Japanese
// literals decode as characters rather than as single bytes. For example, in (1) returns the
// Japanese text, while in (0) and in (2) both return the English one.
juce::String TooltipText::in (int language) const
{
    return juce::String (juce::CharPointer_UTF8 (language == 1 ? japanese : english));
}

namespace tooltipTexts
{
// Aggregate initialisation follows TooltipText's member order, so in every entry the English
// literal must come first and the Japanese second. Swapped literals would show each language's
// text under the other setting. This one text is set on both offsetSlider and vocalOffsetField, so
// editing it changes both tips.
const TooltipText offsetGain {
    "VOCAL LUFS = INST LUFS + Offset Gain. By default, Offset Gain is 0, so VOCAL LUFS equals INST LUFS. Right-drag to apply the change to all sections regardless of link state.",
    "VOCAL LUFS = INST LUFS + Offset Gain。デフォルトではOffset Gainは0のため、VOCAL LUFS = INST LUFS となります。右クリックでドラッグすると、リンク状態に関わらず全セクションに反映されます。"
};

// Shown on instTabButton only.
const TooltipText instTab {
    "Measures loudness only and does not change gain. Only one INST instance can be assigned.",
    "ラウドネス測定のみ行い、ゲインは変更しません。1つのみ指定できます。"
};

// Shown on vocalTabButton only.
const TooltipText vocalTab {
    "Adjusts gain to match the INST loudness. You can use it on multiple tracks, such as lead vocal layers, harmonies, and chorus parts, and manage them together. Double-click to rename.",
    "INSTのラウドネスに合わせてゲインを調整します。複数トラックに利用できますので、メインボーカル（前段・後段）・ハモリ・コーラスなどに挿して、一括管理が可能です。ダブルクリックで名前を変更できます。"
};

// One text for every entry of sectionButtons, applied in a loop. The tip names no slot, so it
// reads the same on each button.
const TooltipText sectionSlot {
    "Measurement slot for each section. Use timeline automation to switch sections when the VOCAL level should change, such as in a chorus, or when the INST loudness changes.",
    "セクションごとの測定スロット。サビなどでVOCALの音量を変化させたい場合や、INSTのラウドネスが変化する場合、タイムラインでオートメーション設定して切替えてください。"
};

// Goes on learnButton. instLearn below is the separate text for instLearnButton.
const TooltipText learn {
    "Start measuring the current section. Press again to stop and commit the gain.",
    "現在のセクションの測定を開始します。もう一度押すと停止してゲインが確定します。"
};

// The quoted marker name is escaped with backslashes so the literal stays one string in both
// languages.
const TooltipText railMode {
    "Switch the live meter display: Momentary (400 ms), Short-term (3 s), or Integrated (cumulative until the meter is click-reset; the \"I\" marker shows the current section value). You can also show or hide other instance bars from this menu. Display only; measurement results are unaffected.",
    "ライブメーターの表示を切替: Momentary（400ミリ秒）/ Short-term（3秒）/ Integrated（メータークリックでリセットされるまでの累積。\"I\" マーカーは現在セクションの値）。他インスタンスバーの表示/非表示もこのメニューから選べます。表示のみで、計測結果には影響しません。"
};

// Stored in vocalChart.plotTooltip as well as set as the chart's tooltip, so the chart keeps its
// own copy of the current language's text.
const TooltipText vocalChart {
    "Adjust the Learn History trim range. Drag the left or right handle to recalculate VOCAL / INST LUFS and Gain using only the kept range. Use this to exclude silence, unwanted sections at the beginning or end, or local sections where the volume changes significantly. The trim range is preserved when re-measuring.",
    "Learn Historyのトリミング範囲を調整します。左右のハンドルをドラッグすると、残した範囲だけでVOCAL / INST のLUFSとGainを再計算します。前後の無音や不要な区間、局所的に音量が大きく変化する区間を除外したい場合にご利用ください。再測定時において、トリミング範囲は維持されます。"
};

// Kept in instChart.plotTooltip and set as instChart's tooltip, just as vocalChart is.
const TooltipText instChart {
    "Adjust the Learn History trim range. Drag the left or right handle to recalculate INST LUFS and Match Gain using only the kept range. Use this to exclude silence or unwanted sections. The trim range is preserved when re-measuring.",
    "Learn Historyのトリミング範囲を調整します。左右のハンドルをドラッグすると、残した範囲だけでINSTのLUFSとMatch Gainを再計算します。前後の無音や不要な区間を除外したい場合にご利用ください。再測定時において、トリミング範囲は維持されます。"
};

// Goes on instLearnButton.
const TooltipText instLearn {
    "Measure the INST loudness and apply the Match Gain needed to hit the Target LUFS. Press again to stop measuring.",
    "INSTのLUFSを測定し、Target LUFSに合わせるMatch Gainを自動適用します。もう一度押すと測定を停止します。"
};

// Set on every row's reset button by the loop over rowResetButtons. rowBypass, rowLink and rowLock
// go on the same row's other buttons in that loop.
const TooltipText rowReset {
    "Reset the analysis result for this section. Bypass is preserved.",
    "このセクションの解析結果をリセットします。Bypassは保持されます。"
};

const TooltipText rowBypass {
    "Bypass gain correction for this section for comparison.",
    "このセクションのゲイン補正をバイパスします（比較用）。"
};

const TooltipText rowLink {
    "Sync Offset Gain across sections in the same colour group. Left-click cycles through No Link, Link1 (red), Link2 (green), Link3 (blue), then back to No Link. Right-click clears the link. Use this when you want to link chorus sections and adjust their Offset Gain together.",
    "同色グループ内のセクションで Offset Gain を同期します。左クリックで Linkなし → Link1 (赤) → Link2 (緑) → Link3 (青) → Linkなし を循環し、右クリックでLinkなしになります。サビのセクションをリンクさせて、Offset Gainをまとめて調整したい場合などにご利用ください。"
};

const TooltipText rowLock {
    "Lock this section. While locked, MATCH TO INST results are skipped, and Reset / Offset Gain / Link changes are blocked. When re-measuring only one section, lock the sections before and after it so you can re-measure without affecting other sections.",
    "セクションをロックします。ロック中は MATCH TO INSTの結果がスキップされ、Reset / Offset Gain / Linkの変更ができません。単一セクションのみを再測定する場合は、前後のセクションをロックしておくことで、他のセクションに影響を与えずに再測定できます。"
};

// Goes on abButton. abCopy goes on abCopyButton.
const TooltipText abSwitch {
    "Switch between slot A and B. Current settings are auto-saved when switching.",
    "スロット A / B を切替。切替時に現在の設定が自動保存されます。"
};

const TooltipText abCopy {
    "Copy the current slot into the other slot.",
    "現在のスロットを反対側へコピーします。"
};

// Applied only while undoButton exists. The editor skips it when the pointer is null.
const TooltipText undo {
    "Undo the last action (up to 50 steps).",
    "直前の操作を取り消します（最大 50 回）。"
};

// Applied only while redoButton is not null.
const TooltipText redo {
    "Redo the previously undone action.",
    "取り消した操作をやり直します。"
};

// Applied only while sidebarButton is not null.
const TooltipText sidebar {
    "Show or hide the left section sidebar.",
    "左サイドバー（セクション一覧）の表示／非表示を切替えます。"
};

// Goes on linkAllButton. allLink below is a different text for allLinkButton.
const TooltipText linkAll {
    "When ON, moving the Offset slider applies the same value to all four sections at once.",
    "ON にすると、オフセットスライダーの変更が全セクションに同時適用されます。"
};

const TooltipText allBypass {
    "Bypass or un-bypass gain correction for all sections at once. Locked sections are not changed.",
    "全セクションのゲイン補正をまとめてバイパス／解除します。ロック中のセクションは変更されません。"
};

const TooltipText allReset {
    "Reset the analysis results for all sections at once. Locked sections are not reset.",
    "全セクションの解析結果をまとめてリセットします。ロック中のセクションはリセットされません。"
};

const TooltipText allLink {
    "Change the Link group for all sections at once. Click to cycle through Link1 (red), Link2 (green), Link3 (blue), then No Link. Locked sections are not changed.",
    "全セクションの Link グループをまとめて切替えます。クリックで Link1 (赤) → Link2 (緑) → Link3 (青) → Linkなし を循環します。ロック中のセクションは変更されません。"
};

const TooltipText allLock {
    "Lock or unlock all sections.",
    "全セクションをロック／解除します。"
};

// Goes on settingsButton.
const TooltipText settings {
    "Open the settings menu (tooltip language, UI zoom, updates, version info, and more).",
    "設定メニューを開きます（ツールチップ言語・表示サイズ・アップデート・バージョン情報など）。"
};

// Goes on resizeGrip, the last control applyTooltipLanguage sets before it refreshes the update
// indicator.
const TooltipText resizeGrip {
    "Drag to resize the interface.",
    "ドラッグして表示サイズを変更します。"
};
} // namespace tooltipTexts
