/*
 * Implements the custom-weighting overlay. On open it copies the processor's settings into
 * workingSettings, every control then edits that copy, and only Apply writes it back. Edits pass
 * through bandValueChanged, selectBand or editDone, which sanitise the copy, refresh the rows,
 * type buttons, knobs and graph, and drop the preset highlight. Apply first compares the copy with
 * the processor's settings. If stored results exist in any instance, or a measurement is running,
 * it asks through confirmDialog before stopping measurements and applying. All text comes from
 * pick, which follows the processor's language setting; the file also lays out and paints the
 * panel and its buttons.
 */
#include "customweighting/CustomWeightedRmsEditor.h"

#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/KestruneProcessor.h"
#include "ui/Fonts.h"

namespace
{
    // Every non-ASCII literal in this file must go through here; a plain const char* would not be
    // read as UTF-8 by juce::String.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Both help tables are indexed by the same numbers in applyLanguage, so they must keep the
    // same order and the same count of entries (fourteen each).
    const char* const helpEnglish[] = {
        "Drag a band's node to move it. The wheel over a node changes its Q. Double-click a bypassed node to enable that band. Clicking away from a node does nothing.",
        "Filter shape for the selected band. High Pass and Low Pass use Slope; the others use Gain.",
        "Flat Tilt: one straight line across 20 Hz to 20 kHz, passing through 0 dB at the frequency. Gain is the total tilt from end to end; moving the frequency slides the line. Q and Slope are not used.",
        "Corner or centre frequency for the band. Type a value or turn the knob.",
        "Boost or cut. Not used by High Pass / Low Pass.",
        "Resonance at the corner, or bandwidth for a Bell. Not used by Flat Tilt.",
        "Roll-off for High Pass / Low Pass, continuously variable from 0 to 96 dB/oct. 0 is transparent. Multiples of 12 are exact Butterworth; other values are approximated over the audible band.",
        "Enable or bypass this band.",
        "Recall a built-in weighting.",
        "Name for a new saved preset.",
        "Save the current settings under the typed name.",
        "Delete the selected saved preset.",
        "Apply these settings. Changing the weighting curve clears existing Custom RMS results and needs a re-measure.",
        "Close without applying anything."
    };

    const char* const helpJapanese[] = {
        "ノードをドラッグするとそのバンドを動かせます。ノード上でホイールを回すとQが変わります。バイパス中のノードはダブルクリックで有効になります。ノードから離れた場所のクリックでは何も起きません。",
        "選択中バンドのフィルタ形状。ハイパスとローパスはスロープを、それ以外はゲインを使います。",
        "フラットチルト: 20Hz〜20kHzを貫く一直線の傾きです。指定周波数で0 dBを通り、ゲインの値が低域端から高域端までの総傾きになります。周波数を動かすと直線が上下に滑ります。QとスロープはFlat Tiltでは使いません。",
        "バンドのコーナー周波数（ベルは中心周波数）。数値の直接入力もできます。",
        "ブースト／カット量。ハイパスとローパスでは使いません。",
        "コーナーの共振の鋭さ。ベルでは帯域幅になります。Flat Tiltでは使いません。",
        "ハイパス／ローパスの傾き。0〜96 dB/oct を連続で設定できます。0 は素通し。12の倍数は厳密なButterworthで、それ以外は可聴帯域内での近似です。",
        "このバンドを有効／バイパスします。",
        "組み込みの重み付けを呼び出します。",
        "新しく保存するプリセットの名前。",
        "入力した名前で現在の設定を保存します。",
        "選択中の保存プリセットを削除します。",
        "設定を適用します。重み付けカーブを変えると既存のCustom RMS結果を消去して再測定が必要になります。",
        "何も適用せずに閉じます。"
    };

    // Joins the band number and the filter-type title in the band panel caption.
    const juce::String separatorDot = utf8 (" \xc2\xb7 ");

    // Scales a colour's alpha by k, caps it at 255 and returns it as a 0..1 fraction. For example,
    // alpha 255 with k 0.45 gives round(114.75) = 115, and 115/255 ≈ 0.451.
    float alphaTimes (juce::Colour c, float k) { return juce::jmin (255.0f, std::round (c.getAlpha() * k)) / 255.0f; }
}

CustomWeightedRmsEditor::CustomWeightedRmsEditor (KestruneProcessor& owner)
    : processor (owner)
{
    // The overlay paints its own translucent backdrop over the whole window, so it must not claim
    // to be opaque.
    setOpaque (false);
    // Painted into an image that only its own changes redraw: the meters beneath move at every
    // tick, and each of their repaints then costs a copy of this image, not a paint of the
    // panel, its children and its blurred shadow.
    setBufferedToImage (true);
    // The LookAndFeel objects set here and on children are members. The destructor detaches them
    // before members are destroyed.
    setLookAndFeel (&flatLookAndFeel);
    setWantsKeyboardFocus (true);

    // confirmDialog is added hidden with addChildComponent; showConfirm makes it visible only when
    // Apply needs a confirmation.
    addAndMakeVisible (graph);
    addAndMakeVisible (cancelButton);
    addAndMakeVisible (applyButton);
    addChildComponent (confirmDialog);

    // The controls are built before the callbacks below are wired, and updateSaveButtonState runs
    // once so the Save button starts in the right state for the empty name.
    setupPresetControls();
    setupTypeButtons();
    createBandRows();
    setupKnobs();

    nameEditor.onTextChange = [this] { nameEditor.fontFollowsText(); updateSaveButtonState(); };
    nameEditor.onReturnKey = [this] { saveClicked(); };
    updateSaveButtonState();
    saveButton.onClick = [this] { saveClicked(); };
    deleteButton.onClick = [this] { deleteClicked(); };
    cancelButton.onClick = [this] { hide(); };
    applyButton.onClick = [this] { applyClicked(); };

    // The editor stays hidden until open is called.
    setVisible (false);
}

// Detaches the children that were given this editor's member LookAndFeels, and the editor itself,
// so no component still refers to one of them while the members are destroyed.
CustomWeightedRmsEditor::~CustomWeightedRmsEditor()
{
    for (auto* knob : knobs())
        knob->slider.setLookAndFeel (nullptr);
    for (auto* button : { &saveButton, &deleteButton, &cancelButton, &applyButton })
        button->setLookAndFeel (nullptr);
    for (auto& chip : factoryChips)
        chip.setLookAndFeel (nullptr);
    for (auto& button : typeButtons)
        button.setLookAndFeel (nullptr);
    for (auto& chip : userPresetChips)
        chip->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// A tooltipLang value of 1 selects Japanese; any other value selects English. It is re-read on
// every call.
bool CustomWeightedRmsEditor::isJapanese() const { return processor.tooltipLang.load() == 1; }

juce::String CustomWeightedRmsEditor::pick (const char* english, const char* japaneseUtf8) const
{
    return utf8 (isJapanese() ? japaneseUtf8 : english);
}

// The index is clamped to 0..5, so -1 gets the first colour and 9 gets the last.
juce::Colour CustomWeightedRmsEditor::bandColour (int index)
{
    static const juce::uint32 colours[] { 0xff7cf2c8, 0xff5ab4f0, 0xfff5d54a, 0xffe0922f, 0xff3ecf82, 0xffc08ae8 };
    return juce::Colour (colours[juce::jlimit (0, 5, index)]);
}

// Type codes are 0 High Pass, 1 Low Shelf, 3 High Shelf, 4 Low Pass and 5 Flat Tilt. Code 2, and
// any unknown code, is shown as Bell.
juce::String CustomWeightedRmsEditor::bandTypeName (int type) const
{
    switch (type)
    {
        case 0: return pick ("High Pass", "ハイパス");
        case 1: return pick ("Low Shelf", "ローシェルフ");
        case 3: return pick ("High Shelf", "ハイシェルフ");
        case 4: return pick ("Low Pass", "ローパス");
        case 5: return pick ("Flat Tilt", "フラットチルト");
        default: return pick ("Bell", "ベル");
    }
}

//==============================================================================
void CustomWeightedRmsEditor::open (juce::Rectangle<int> area)
{
    setBounds (area);
    // Each open starts from the processor's current settings, so unapplied edits from an earlier
    // session are thrown away.
    workingSettings = processor.getCustomWeightedRmsSettings();
    selectedBand = 0;
    draggedBand = -1;
    graph.dragging = false;
    presetHighlight = 0;
    // applyLanguage runs before the preset and band refreshes, so every label and tooltip matches
    // the current language setting before it is shown.
    applyLanguage();
    reloadUserPresets();
    setPresetHighlight (presetHighlight);
    resized();
    repaint();
    // After resetting the highlight to 0, this marks a preset only if the loaded settings match
    // one.
    highlightMatchingPreset();
    updateSaveButtonState();
    refreshFromSettings();
    setVisible (true);
    toFront (false);
    // Focus is taken only when the overlay is actually on screen, so Escape reaches keyPressed.
    if (isShowing())
        grabKeyboardFocus();
}

void CustomWeightedRmsEditor::hide()
{
    // The dialog is hidden first so a pending confirmation does not reappear on the next open.
    confirmDialog.setVisible (false);
    setVisible (false);
    if (onClose)
        onClose();
}

void CustomWeightedRmsEditor::refreshFromSettings()
{
    // The copy is sanitised before any control reads it, so knobs, rows and the graph show only
    // values the weighting code accepts.
    sanitizeCustomWeighting (workingSettings);

    for (auto& row : bandRows)
        row->updateFromBand();

    // The selected band is clamped again here, because selectedBand is also assigned directly in
    // open.
    const auto& band = workingSettings.bands[(size_t) juce::jlimit (0, 5, selectedBand)];
    for (int i = 0; i < 6; ++i)
        typeButtons[(size_t) i].setToggleState (i == band.type, juce::dontSendNotification);

    freqKnob.setValue (band.frequencyHz);
    gainKnob.setValue (band.gainDb);
    qKnob.setValue (band.q);
    slopeKnob.setValue (band.slopeDbPerOct);

    updateSelectedBandControls();
    // The cached curves are marked stale so the repaint rebuilds them from the new values.
    graph.markStale();
    graph.repaint();
}

// With fullRefresh false, this reruns the selected-band controls, the rows and the graph, but does
// not set the knob values or the type toggles again. With fullRefresh true, it does the whole
// refreshFromSettings pass.
void CustomWeightedRmsEditor::bandValueChanged (bool fullRefresh)
{
    sanitizeCustomWeighting (workingSettings);

    if (fullRefresh)
    {
        refreshFromSettings();
    }
    else
    {
        updateSelectedBandControls();
        for (auto& row : bandRows)
            row->updateFromBand();
        graph.markStale();
        graph.repaint();
    }

    // Any edit clears the preset highlight, since the settings may no longer equal a stored
    // preset.
    setPresetHighlight (0);
    repaint();
}

void CustomWeightedRmsEditor::selectBand (int index)
{
    selectedBand = juce::jlimit (0, 5, index);
    refreshFromSettings();
    graph.repaint();
    repaint();
}

void CustomWeightedRmsEditor::editDone()
{
    sanitizeCustomWeighting (workingSettings);
    refreshFromSettings();
    setPresetHighlight (0);
    repaint();
}

//==============================================================================
void CustomWeightedRmsEditor::applyClicked()
{
    // Sanitising before the comparison lets an edit that clamps back to the applied settings count
    // as no change. In that case the dialog just closes and the processor is never touched.
    sanitizeCustomWeighting (workingSettings);

    if (workingSettings == processor.getCustomWeightedRmsSettings())
    {
        hide();
        return;
    }

    // Stored results in this instance or in any registered instance mean that applying would clear
    // them.
    const bool results = processor.hasCustomLearnFrames() || InstanceRegistry::getInstance().anyHasCustomLearnFrames();
    const bool measuring = InstanceRegistry::getInstance().isAnyInstanceLearning();

    if (! results && ! measuring)
    {
        applyToProcessor();
        return;
    }

    // With both conditions true the message reads: the results line, a newline, the measurement
    // line, a newline, then the undo line. With only one condition true, that single line is
    // followed by the undo line.
    juce::String text;
    if (results)
        text = pick ("Existing Custom RMS results will be cleared.", "既存のCustom RMS測定結果を消去します。");
    if (measuring)
    {
        if (text.isNotEmpty())
            text << "\n";
        text << pick ("A measurement in progress will stop.", "進行中の測定を停止します。");
    }
    text << "\n" << pick ("This can be undone.", "この操作は元に戻せます。");

    showConfirm (pick ("Apply Custom RMS settings?", "Custom RMS設定を適用しますか？"), text,
                 pick ("Apply", "適用"), [this] { applyToProcessor(); });
}

void CustomWeightedRmsEditor::applyToProcessor()
{
    // Running measurements in every instance are reset before the new weighting is applied, so no
    // measurement carries on under the old curve.
    auto& registry = InstanceRegistry::getInstance();
    if (registry.isAnyInstanceLearning())
        registry.resetAllMeasurements();

    // The processor's current rmsTime is passed unchanged; only the weighting changes.
    processor.applyCustomWeighting (workingSettings, processor.rmsTime.load());
    hide();
}

void CustomWeightedRmsEditor::showConfirm (const juce::String& title, const juce::String& message,
                                           const juce::String& confirmText, std::function<void()> onConfirm)
{
    // The dialog covers the whole editor, so it blocks clicks on the controls beneath while it is
    // open.
    confirmDialog.setBounds (getLocalBounds());
    confirmDialog.show (title, message, confirmText, pick ("Cancel", "キャンセル"), isJapanese(), std::move (onConfirm));

    // A preset name may be Japanese whatever the language: give it a face that has it.
    if (! isJapanese() && containsJapaneseText (message))
        confirmDialog.messageLabel.setFont (makeFontForText (message, 12.0f));
}

bool CustomWeightedRmsEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only a plain Escape closes the overlay. Any other key, or Escape held with Shift, Ctrl or
    // Alt, returns false so it passes on to the parent.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown())
    {
        hide();
        return true;
    }
    return false;
}

//==============================================================================
void CustomWeightedRmsEditor::resized()
{
    // captions is emptied so the layout passes below start from none. paint draws whatever they
    // add.
    captions.clear();
    const int w = getWidth(), h = getHeight();
    // The side margin grows with the width, for example 40 px at w = 880, and never drops below
    // 12.
    const int m = juce::jmax (12, w / 22);
    panelArea = { m, 12, juce::jmax (0, w - 2 * m), juce::jmax (0, h - 24) };

    const int panelH = panelArea.getHeight();
    const int top = juce::jmin (panelH, 14);
    // Up to 14 px of the panel's height is kept at the top and up to 14 px at the bottom. contentH
    // never goes negative, even when the panel is shorter than 28 px.
    const int contentH = panelH - top - juce::jmin (panelH - top, 14);
    const juce::Rectangle<int> content (m + 18, 12 + top, juce::jmax (0, panelArea.getWidth() - 36), contentH);

    headerArea = content.withHeight (juce::jmin (content.getHeight(), 40));
    const int buttonY = headerArea.getY() + (headerArea.getHeight() - 28) / 2;
    const int cw = content.getWidth();
    // Apply is 116 px wide and right-aligned in the header. If the content is narrower than that,
    // it is centred over the content instead: for cw = 100, applyX = x - 8.
    const int applyX = cw >= 116 ? content.getX() + cw - 116 : content.getX() + (cw - 116) / 2;
    applyButton.setBounds (applyX, buttonY, 116, 28);
    const int afterApply = cw - juce::jmin (cw, 116);
    const int rest = afterApply - juce::jmin (afterApply, 8);
    // Cancel sits 8 px left of Apply. For cw = 600: afterApply = 484, rest = 476, Cancel covers
    // x+376..x+476 and Apply starts at x+484.
    const int cancelX = rest >= 100 ? content.getX() + rest - 100 : content.getX() + (rest - 100) / 2;
    cancelButton.setBounds (cancelX, buttonY, 100, 28);

    auto body = content.withTrimmedTop (headerArea.getHeight());
    body.removeFromTop (juce::jmin (body.getHeight(), 10));

    // Each pass takes body by reference, so their order sets the order of the sections from top to
    // bottom. The graph gets what the three passes leave, but never less than 120 px of height.
    layoutPresetSection (body);
    layoutBandPanel (body);
    layoutBandRows (body);
    graph.setBounds (body.getX(), body.getY(), body.getWidth(), juce::jmax (body.getHeight(), 120));

    // Keeps an open confirmation covering the whole editor after a resize.
    if (confirmDialog.isVisible())
        confirmDialog.setBounds (0, 0, w, h);
}

CustomWeightedRmsEditor::BandPanelGeometry CustomWeightedRmsEditor::bandPanelLayout (juce::Rectangle<int> panel)
{
    BandPanelGeometry g;
    g.inner = { panel.getX() + 12, panel.getY() + 10, juce::jmax (0, panel.getWidth() - 24), juce::jmax (0, panel.getHeight() - 20) };
    // The type column is a third of the inner width, clamped to 170..250. An inner width of 600
    // gives 200, 900 gives 250 and 300 gives 170.
    g.typeColumnWidth = juce::jlimit (170, 250, g.inner.getWidth() / 3);
    // t is the column width limited to the inner width, so a very narrow panel does not push the
    // caption or type buttons past its edge.
    const int t = juce::jmin (g.inner.getWidth(), g.typeColumnWidth);
    g.caption = { g.inner.getX(), g.inner.getY(), t, juce::jmin (g.inner.getHeight(), 15) };
    // The type buttons start 21 px below the top, leaving room for the 15 px caption and a 6 px
    // gap.
    g.typeArea = { g.inner.getX(), g.inner.getY() + 21, t, juce::jmax (0, g.inner.getHeight() - 21) };
    const int gap = juce::jmin (g.inner.getWidth() - t, 18);
    g.knobArea = { g.inner.getX() + t + gap, g.inner.getY(), g.inner.getWidth() - t - gap, g.inner.getHeight() };
    // The separator sits in the middle of the 18 px gap: 12 px inset plus the column width plus 9.
    g.separatorX = panel.getX() + g.typeColumnWidth + 21;
    return g;
}

void CustomWeightedRmsEditor::paint (juce::Graphics& g)
{
    // Darkens everything behind the overlay, including the meters, with translucent black.
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 0xbd));

    const auto panel = panelArea.toFloat();
    panelShadow.draw (g, panelArea);
    g.setColour (juce::Colour (0xff171c22));
    g.fillRoundedRectangle (panel, 10.0f);
    g.setColour (juce::Colour (0xff242b26).withAlpha ((juce::uint8) 0xe6));
    g.drawRoundedRectangle (panel.getX() + 0.5f, panel.getY() + 0.5f, juce::jmax (0.0f, panel.getWidth() - 1),
                            juce::jmax (0.0f, panel.getHeight() - 1), 10.0f, 1.0f);

    g.setColour (juce::Colour (0xffeaefe9));
    g.setFont (makeSansFont (19.0f, juce::Font::bold).withExtraKerningFactor (0.06f));
    g.drawText ("CUSTOM WEIGHTED RMS", headerArea, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff242b26));
    g.fillRect (headerArea.getX(), headerArea.getBottom() - 1, headerArea.getWidth(), 1);

    for (const auto& caption : captions)
    {
        const auto a = caption.area.toFloat();
        g.setColour (juce::Colour (0xff12171c));
        g.fillRoundedRectangle (a, 6.0f);
        g.setColour (juce::Colour (0xff242b26));
        g.drawRoundedRectangle (a.getX() + 0.5f, a.getY() + 0.5f, juce::jmax (0.0f, a.getWidth() - 1),
                                juce::jmax (0.0f, a.getHeight() - 1), 6.0f, 1.0f);
        const juce::Rectangle<int> text (caption.area.getX() + 12, caption.area.getY() + 8, juce::jmax (0, caption.area.getWidth() - 24),
                                         juce::jmin (juce::jmax (0, caption.area.getHeight() - 16), 15));
        g.setColour (juce::Colour (0xff828d85));
        g.setFont (makeFontForText (caption.title, 12.0f).withExtraKerningFactor (0.14f));
        g.drawText (caption.title, text, juce::Justification::centredLeft, true);
        if (caption.note.isNotEmpty())
        {
            g.setFont (makeFontForText (caption.note, 12.0f));
            g.drawText (caption.note, text, juce::Justification::centredRight, true);
        }
    }

    const auto band = bandPanelArea.toFloat();
    g.setColour (juce::Colour (0xff12171c));
    g.fillRoundedRectangle (band, 7.0f);
    g.setColour (juce::Colour (0xff242b26));
    g.drawRoundedRectangle (band.getX() + 0.5f, band.getY() + 0.5f, juce::jmax (0.0f, band.getWidth() - 1),
                            juce::jmax (0.0f, band.getHeight() - 1), 7.0f, 1.0f);

    const auto geometry = bandPanelLayout (bandPanelArea);
    const auto c = geometry.caption;
    // The 13 px colour square is centred on the caption when the caption is narrower than the
    // square; otherwise it is left-aligned.
    const float squareX = (float) c.getX() + (c.getWidth() < 13 ? (c.getWidth() - 13) / 2 : 0);
    g.setColour (bandColour (selectedBand));
    g.fillRoundedRectangle (squareX, (float) c.getY() + (float) (c.getHeight() - 13) / 2.0f, 13.0f, 13.0f, 3.0f);
    const int square = juce::jmin (c.getWidth(), 13);
    const int textX = c.getX() + square + juce::jmin (c.getWidth() - square, 7);
    // Bands are numbered from 1 on screen, while selectedBand counts from 0.
    const auto captionText = pick ("BAND ", "バンド ") + juce::String (selectedBand + 1) + separatorDot
                             + pick ("FILTER TYPE", "フィルタータイプ");
    g.setColour (juce::Colour (0xff828d85));
    g.setFont (makeFontForText (captionText, 12.0f).withExtraKerningFactor (0.14f));
    g.drawText (captionText, textX, c.getY(), c.getRight() - textX, c.getHeight(), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xff242b26));
    g.fillRect (geometry.separatorX, bandPanelArea.getY() + 10, 1, bandPanelArea.getHeight() - 20);
}

//==============================================================================
void CustomWeightedRmsEditor::applyLanguage()
{
    // All six type buttons are relabelled from bandTypeName, so their text follows the language
    // setting.
    for (int i = 0; i < 6; ++i)
        typeButtons[(size_t) i].setButtonText (bandTypeName (i));

    // The first factory chip has the same name in both languages.
    factoryChips[0].setButtonText ("Standard K");
    factoryChips[1].setButtonText (pick ("Flat", "フラット"));
    saveButton.setButtonText (pick ("Save", "保存"));
    deleteButton.setButtonText (pick ("Delete", "削除"));
    cancelButton.setButtonText (pick ("Cancel", "キャンセル"));
    applyButton.setButtonText (pick ("Apply", "適用"));
    nameEditor.placeholder = pick ("name\xe2\x80\xa6", "名前…");

    freqKnob.setLabel (pick ("FREQ", "周波数"));
    gainKnob.setLabel (pick ("GAIN", "ゲイン"));
    qKnob.setLabel ("Q");
    slopeKnob.setLabel (pick ("SLOPE", "スロープ"));

    // Each index picks the same entry from the English and Japanese tables.
    const auto help = [this] (int i) { return pick (helpEnglish[i], helpJapanese[i]); };
    graph.setTooltip (help (0));
    for (auto& button : typeButtons)
        button.setTooltip (help (1));
    // Every type button gets the general type help first, and then the Flat Tilt button (index 5)
    // gets its own text, so this line must follow that loop.
    typeButtons[5].setTooltip (help (2));
    freqKnob.setTooltip (help (3));
    gainKnob.setTooltip (help (4));
    qKnob.setTooltip (help (5));
    slopeKnob.setTooltip (help (6));
    for (auto& row : bandRows)
        row->enableButton.setTooltip (help (7));
    for (auto& chip : factoryChips)
        chip.setTooltip (help (8));
    nameEditor.setTooltip (help (9));
    saveButton.setTooltip (help (10));
    deleteButton.setTooltip (help (11));
    applyButton.setTooltip (help (12));
    cancelButton.setTooltip (help (13));

    resized();
    repaint();
}

//==============================================================================
void CustomWeightedRmsEditor::PanelButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                                    bool isOver, bool isDown)
{
    // Disabled drawing, at 0.45 of the normal alpha, is used when the button itself or its direct
    // parent is disabled.
    const float f = (b.isEnabled() && (b.getParentComponent() == nullptr || b.getParentComponent()->isEnabled())) ? 1.0f : 0.45f;
    // The half-pixel inset puts the 1 px outline on pixel centres so it stays crisp.
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f));
    const auto scaled = [f] (juce::uint32 argb) { juce::Colour c (argb); return c.withAlpha (alphaTimes (c, f)); };

    // Style 0 is a filled accent, style 1 an outline only, and style 2 a fill with an outline. Any
    // other style value draws no background.
    if (style == 0)
    {
        g.setColour (scaled (isDown ? 0xff35b471 : isOver ? 0xff4ade91 : 0xff3ecf82));
        g.fillRoundedRectangle (shape, 5.0f);
    }
    else if (style == 1)
    {
        g.setColour (scaled ((isOver || isDown) ? 0xff5e6a63 : 0xff343d36));
        g.drawRoundedRectangle (shape, 5.0f, 1.0f);
    }
    else if (style == 2)
    {
        g.setColour (scaled (isDown ? 0xff1c211d : isOver ? 0xff343d36 : 0xff2a322c));
        g.fillRoundedRectangle (shape, 5.0f);
        g.setColour (scaled (0xff343d36));
        g.drawRoundedRectangle (shape, 5.0f, 1.0f);
    }
}

void CustomWeightedRmsEditor::PanelButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool isOver, bool)
{
    const float f = (b.isEnabled() && (b.getParentComponent() == nullptr || b.getParentComponent()->isEnabled())) ? 1.0f : 0.45f;
    juce::Colour colour (0xffeaefe9);
    // Style 0 uses dark text on the accent fill. Style 1 uses grey text that turns light on hover.
    // Other styles keep the light default.
    if (style == 0)
        colour = juce::Colour (0xff0d1a13);
    else if (style == 1)
        colour = juce::Colour (isOver ? 0xffeaefe9 : 0xff828d85);

    const auto text = b.getButtonText();
    const bool bold = style == 0;
    // Text with Japanese characters gets a face that contains them; bold Japanese uses a 14 pt
    // face instead of 12.
    auto font = containsJapaneseText (text) ? (bold ? makeJapaneseBoldFont (14.0f) : makeFontForText (text, 12.0f))
                                            : makeSansFont (12.0f, bold ? juce::Font::bold : juce::Font::plain);
    g.setFont (font);
    g.setColour (colour.withAlpha (alphaTimes (colour, f)));
    // The text keeps 6 px clear on each side and is fitted onto a single line.
    g.drawFittedText (text, 6, 0, juce::jmax (0, b.getWidth() - 12), b.getHeight(), juce::Justification::centred, 1, 0.0f);
}
