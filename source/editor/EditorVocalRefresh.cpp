// What a VOCAL instance refreshes each tick: its meters and the partner strip, the section
// info of the VOCAL panel, the history controls, the learn button and the learn history
// chart. Every step compares with what is shown and repaints only what changed.

#include "editor/KestruneEditor.h"

#include "editor/EditorGeometry.h"
#include "editor/EditorTexts.h"
#include "ui/Fonts.h"

#include <algorithm>
#include "editor/CachedValue.h"

#include <cmath>

namespace
{
// These are the same colour values as the section table's, so the panel and the table cells match.
constexpr juce::uint32 textColour = 0xffeaefe9, greyColour = 0xff7e7f83, orangeColour = 0xffe0922f;

using editorrefresh::store;

// The text is written only when it differs, so an unchanged label is left untouched on every tick.
void setLabelText (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

// The learn status is set in the mono face, but the re-measure notice may be Japanese, which
// that face draws as boxes: the face follows the text.
void setStatusText (juce::Label& label, const juce::String& text)
{
    // Returning before the font is chosen means no font is built on a tick where the status text
    // is unchanged.
    if (label.getText() == text)
        return;

    const auto font = containsJapaneseText (text) ? makeFontForText (text, 16.0f) : makeMonoFont (16.0f);

    if (label.getFont() != font)
        label.setFont (font);

    label.setText (text, juce::dontSendNotification);
}

void setTextColour (juce::Label& label, juce::uint32 colour)
{
    if (label.findColour (juce::Label::textColourId) != juce::Colour (colour))
        label.setColour (juce::Label::textColourId, juce::Colour (colour));
}

// A cell's text as a panel value: placeholders become "—", the unit is dropped.
juce::String asPanelValue (const juce::String& cellText)
{
    // "--", "—" and "Learning" all become "—". Any other text is cut at " dB" and trimmed, so
    // "+2.7 dB" becomes "+2.7" and "-1.2" stays as it is.
    if (cellText == "--" || cellText == noValueText() || cellText == "Learning")
        return noValueText();

    return cellText.upToFirstOccurrenceOf (" dB", false, false).trim();
}

float pulseAt (juce::uint32 ms)
{
    // The pulse cycles once per second: 0 ms gives 1.0, 250 ms gives 0.5, 500 ms gives 0.0, and it
    // is back at 1.0 at 1000 ms.
    const auto t = ms % 1000u;
    return (float) std::cos (juce::MathConstants<double>::twoPi * (double) t / 1000.0) * 0.5f + 0.5f;
}

// The three display values of a meter field for the measurement and display modes.
template <typename Source>
float pickByMode (const Source& shortTerm, const Source& momentary, const Source& running, int display)
{
    // Display 2 picks the running value, 1 the momentary value, and any other value the short-term
    // one.
    return display == 2 ? running.load() : display == 1 ? momentary.load() : shortTerm.load();
}
} // namespace

//==============================================================================
void KestruneEditor::collectShownPartners (std::vector<std::shared_ptr<LinkSlot>>& out)
{
    {
        // Only the copy happens under the partner lock; the filtering below runs after the lock is
        // released.
        const std::lock_guard<std::mutex> lock (processor.partnerLock);
        out = processor.peerVocalSlots;
    }

    // Vocal numbers start at 1, and number n is hidden when bit n-1 of the mask is set. For
    // example, mask 0b101 hides vocals 1 and 3. Numbers below 1 or above 32 are never hidden.
    const auto hidden = (uint32_t) processor.hiddenVocalMask.load();
    out.erase (std::remove_if (out.begin(), out.end(), [hidden] (const std::shared_ptr<LinkSlot>& slot)
               {
                   const auto bit = slot->vocalNumber.load() - 1;
                   return bit >= 0 && bit < 32 && (hidden & (1u << bit)) != 0;
               }),
               out.end());
}

// Only a VOCAL instance shows partners; any other role counts 0 and gets no partner bars.
int KestruneEditor::countShownPartners()
{
    std::vector<std::shared_ptr<LinkSlot>> partners;

    if (currentRole() == KestruneProcessor::roleVocal)
        collectShownPartners (partners);

    return (int) partners.size();
}

void KestruneEditor::refreshPartnerMeters()
{
    const auto n = countShownPartners();

    // The bars and the window size are rebuilt only when the number of shown partners changes.
    if (n == shownPartnerCount)
        return;

    shownPartnerCount = n;
    rebuildPartnerMeters();
    // The bounds are captured first so the check below can tell whether applyWindowSize actually
    // changed them.
    const auto sizeBefore = getBounds();
    applyWindowSize();

    // Same width, or a size held until the window is on screen: the layout follows the strip now.
    if (getBounds() == sizeBefore)
        resized();
}

//==============================================================================
void KestruneEditor::refreshVocalMeters()
{
    if (meterCaptionsOutdated())
        refreshMeterCaptions();

    // Any RMS mode, 1 or 2, reads the processor's single RMS fields. Only LUFS follows the
    // short-term, momentary or running display choice.
    const auto mode = std::clamp (processor.measMode.load(), 0, 2);
    const bool rms = mode > 0;
    const auto display = processor.meterDispMode.load();
    const auto& p = processor;

    const float level = rms ? p.vocalRmsDb.load() : pickByMode (p.vocalShortTermLufs, p.vocalMomentaryLufs, p.vocalRunningLufs, display);
    const float afterGain = rms ? p.vocalRmsAfterGain.load() : pickByMode (p.vocalShortTermAfterGain, p.vocalMomentaryAfterGain, p.vocalRunningLufsAfterGain, display);
    const float inst = rms ? p.instRmsDb.load() : pickByMode (p.instShortTermLufs, p.instMomentaryLufs, p.instRunningLufs, display);

    const auto shown = std::clamp (shownSection, 0, KestruneProcessor::numSectionSlots - 1);
    const auto& section = p.sections[(size_t) shown];
    // Levels at or below -119.5 count as absent. The marker turns orange only for a frozen section
    // that has both levels.
    const bool matched = section.frozen.load() && section.selfLufs.load() > -119.5f && section.partnerLufs.load() > -119.5f;

    const auto slot = p.linkSlot;
    // The learn state comes from the own link slot's entry for the shown section, the same source
    // that learningSectionOf reads.
    const bool shownLearning = slot != nullptr && shownSection >= 0 && shownSection < KestruneProcessor::numSectionSlots
                               && slot->vocalEntries[(size_t) shownSection].learning.load();
    const auto shortTerm = p.vocalShortTermLufs.load();
    // learnState is 1 while learning with a short-term level of -70 or above. It is 2 while
    // learning at a quieter level, or on NaN since the negated test is then true, and also while
    // armed without a learn. It is 0 otherwise.
    const int learnState = shownLearning ? (! (shortTerm >= -70.0f) ? 2 : 1) : (p.learnArmed.load() ? 2 : 0);

    bool changed = false;
    // The results are combined with |=, which unlike || does not short-circuit, so every field is
    // stored even after one has changed.
    changed |= store (vocalMeter.level, level);
    changed |= store (vocalMeter.levelAfterGain, afterGain);
    changed |= store (vocalMeter.peakLeft, p.vocalPeakLeftDb.load());
    changed |= store (vocalMeter.peakRight, p.vocalPeakRightDb.load());
    changed |= store (vocalMeter.markerLevel, rms ? -120.0f : p.vocalSectionLufs.load());
    changed |= store (vocalMeter.markerColour, juce::Colour (matched ? 0xffe0922f : 0xffffffff));
    changed |= store (vocalMeter.learnState, learnState);

    if (changed)
        vocalMeter.repaint();

    changed = false;
    changed |= store (instMeter.level, inst);
    changed |= store (instMeter.peakLeft, p.instPeakLeftDb.load());
    changed |= store (instMeter.peakRight, p.instPeakRightDb.load());
    changed |= store (instMeter.markerLevel, rms ? -120.0f : p.instSectionLufs.load());
    changed |= store (instMeter.targetLevel, rms ? -120.0f : p.sectionTargetLufs.load());
    // The instrument meter never shows a learn state.
    changed |= store (instMeter.learnState, 0);

    if (changed)
        instMeter.repaint();

    refreshPartnerStrip (mode, display);
}

void KestruneEditor::refreshPartnerStrip (int mode, int display)
{
    std::vector<std::shared_ptr<LinkSlot>> partners;
    collectShownPartners (partners);

    // The name and number lists are kept the same length as the bars, so the paint code can index
    // them by bar.
    const auto bars = partnerMeters.size();
    partnerNames.resize (bars);
    partnerNumbers.resize (bars, 0);

    // Only as many partners as there are bars are read; any extra partners get no bar this tick.
    for (size_t i = 0; i < std::min (bars, partners.size()); ++i)
    {
        const auto& slot = *partners[i];
        auto& bar = *partnerMeters[i];
        const bool rms = mode > 0;

        // Partner slots hold separate K-RMS and custom RMS levels, chosen by mode 1 or 2. The
        // after-gain value is a single RMS field for both.
        const float level = rms ? (mode == 2 ? slot.customRmsDb.load() : slot.kRmsDb.load())
                                : pickByMode (slot.shortTermLufs, slot.momentaryLufs, slot.runningLufs, display);
        const float afterGain = rms ? slot.rmsAfterGain.load() : pickByMode (slot.shortTermAfterGain, slot.momentaryAfterGain, slot.runningLufsAfterGain, display);

        bool changed = false;
        changed |= store (bar.level, level);
        changed |= store (bar.levelAfterGain, afterGain);
        changed |= store (bar.peakLeft, slot.peakLeftDb.load());
        changed |= store (bar.peakRight, slot.peakRightDb.load());
        changed |= store (bar.markerLevel, rms ? -120.0f : slot.sectionLufsAfterGain.load());
        changed |= store (bar.markerColour, juce::Colour (slot.sectionMatched.load() ? 0xffe0922f : 0xffffffff));

        if (changed)
            bar.repaint();

        const auto name = slot.loadName();
        // A slot without a stored name gives an empty string under its bar.
        partnerNames[i] = name != nullptr ? juce::String (juce::CharPointer_UTF8 (name->c_str())) : juce::String();
        partnerNumbers[i] = slot.vocalNumber.load();
    }

    // Without its own link slot the instance counts as vocal number 0.
    const auto ownNumber = processor.linkSlot != nullptr ? processor.linkSlot->vocalNumber.load() : 0;

    // The names under the bars are painted by the editor itself.
    if (partnerNames != lastPaintedPartnerNames || partnerNumbers != lastPaintedPartnerNumbers || ownNumber != lastPaintedOwnVocalNumber)
    {
        lastPaintedPartnerNames = partnerNames;
        lastPaintedPartnerNumbers = partnerNumbers;
        lastPaintedOwnVocalNumber = ownNumber;
        repaint();
    }
}

//==============================================================================
void KestruneEditor::placeVocalValues (bool learningShown)
{
    const auto r = vocalValuesRect;

    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return;

    // For example, a 400×100 rect gives half 195, hh 76, cap 20, top y+32 and height 56. off is
    // (167 - 182) / 2, which truncates to -7, so xA is x+7 and xB is x+212.
    const int half = (r.getWidth() - 10) / 2;
    const int hh = std::max (0, r.getHeight() - 24);
    const int cap = std::min (hh, 20);
    const int top = r.getY() + 12 + cap;
    const int height = hh - cap;
    const int off = (std::max (0, half - 28) - 182) / 2;
    const int xA = r.getX() + 14 + off;
    const int xB = r.getX() + (r.getWidth() - half) + 14 + off;

    // While learning, the value labels take the full 182 px and the unit labels are not moved;
    // refreshSectionInfo empties their text meanwhile.
    if (learningShown)
    {
        vocalLufsValueLabel.setBounds (xA, top, 182, height);
        instLufsValueLabel.setBounds (xB, top, 182, height);
        return;
    }

    // The unit is raised by the difference in descent between the 39 px and 16 px faces, so it
    // sits on the value's baseline. Since 138 + 44 = 182, the pair spans the same width as the
    // learning layout.
    const int unitTop = top - textBaselineOffset (39.0f, 16.0f);
    vocalLufsValueLabel.setBounds (xA, top, 138, height);
    instLufsValueLabel.setBounds (xB, top, 138, height);
    vocalLufsUnitLabel.setBounds (xA + 138, unitTop, 44, height);
    instLufsUnitLabel.setBounds (xB + 138, unitTop, 44, height);
}

void KestruneEditor::refreshSectionInfo (bool learningShown)
{
    const auto count = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);
    const auto c = shownSection;
    const auto r = std::clamp (c, 0, std::max (count, 1) - 1);
    const auto& row = sectionRowStates[(size_t) r];
    // Entry 16 holds the badge state last painted. The badge is repainted only when the learning,
    // shown, complete or link group field of the shown row changes.
    auto& painted = sectionRowStates[16];

    if (row.learning != painted.learning || row.shown != painted.shown || row.complete != painted.complete || row.linkGroup != painted.linkGroup)
    {
        painted = row;

        if (! vocalBadgeRect.isEmpty())
            repaint (vocalBadgeRect);
    }

    // A shown section outside the sections in use blanks the whole panel: every value reads "—",
    // the heading reads "SECTION --", and the status and link tag are empty.
    if (c < 0 || c >= count)
    {
        // The cast is needed because an initializer list of pointers must have one element type,
        // and vocalOffsetField is of a different Label type.
        for (auto* label : { &vocalLufsValueLabel, &instLufsValueLabel, &matchGainValueLabel, static_cast<juce::Label*> (&vocalOffsetField), &totalGainValueLabel })
            setLabelText (*label, noValueText());

        setLabelText (totalGainUnitLabel, {});
        setLabelText (sectionHeadingLabel, "SECTION --");
        setStatusText (learnStatusLabel, {});
        setLabelText (sectionLinkTagLabel, {});
        return;
    }

    const auto& section = processor.sections[(size_t) c];
    const auto& shownRow = sectionRowStates[(size_t) c];
    const auto selfLufs = section.selfLufs.load();

    // The vocal level is read from the processor. The instrument level and the gains are copied
    // from the table cells, which refreshSectionTable filled earlier in the same tick, so the
    // panel and the table round alike.
    setLabelText (vocalLufsValueLabel, learningShown ? juce::String ("Learning")
                                  : section.frozen.load() && selfLufs > -119.5f ? juce::String (selfLufs, 1) : noValueText());
    setLabelText (instLufsValueLabel, learningShown ? juce::String ("Learning") : asPanelValue (sectionCells[2][(size_t) c].getText()));

    for (auto* label : { &vocalLufsValueLabel, &instLufsValueLabel })
        setTextColour (*label, learningShown ? orangeColour : textColour);

    // Fonts and places change only when the learn starts or ends: fonts are costly to make.
    if ((int) learningShown != infoLearningShown)
    {
        infoLearningShown = (int) learningShown;

        for (auto* label : { &vocalLufsValueLabel, &instLufsValueLabel })
        {
            label->setJustificationType (learningShown ? juce::Justification::centred : juce::Justification::bottomRight);
            label->setFont (makeMonoFont (learningShown ? 25.0f : 36.0f, juce::Font::bold));
            label->repaint();
        }

        placeVocalValues (learningShown);
    }

    // The unit is "LUFS" only in mode 0, "dB" in either RMS mode, and empty while learning.
    const juce::String unit (learningShown ? "" : processor.measMode.load() == 0 ? "LUFS" : "dB");
    setLabelText (vocalLufsUnitLabel, unit);
    setLabelText (instLufsUnitLabel, unit);

    setLabelText (matchGainValueLabel, asPanelValue (sectionCells[4][(size_t) c].getText()));

    // The field is not overwritten while the user is typing in it.
    if (! vocalOffsetField.isBeingEdited())
        setLabelText (vocalOffsetField, asPanelValue (sectionCells[5][(size_t) c].getText()));

    setLabelText (totalGainValueLabel, asPanelValue (sectionCells[6][(size_t) c].getText()));

    for (auto* unitLabel : { &matchGainUnitLabel, &offsetGainUnitLabel, &totalGainUnitLabel })
        setLabelText (*unitLabel, "dB");

    setTextColour (matchGainValueLabel, textColour);
    setTextColour (vocalOffsetField, textColour);
    setTextColour (totalGainValueLabel, section.bypass.load() ? greyColour : textColour);
    // The heading letter comes from the index: 0 gives "SECTION A" and 2 gives "SECTION C".
    setLabelText (sectionHeadingLabel, "SECTION " + juce::String::charToString ((juce::juce_wchar) ('A' + c)));

    // Learn time, held 3 ticks after the live seconds fall to 0.
    auto t = shownRow.displaySeconds > 0.05f ? shownRow.displaySeconds : 0.0f;
    vocalChart.setSeconds (t);

    // A live time above 0.05 s renews a 3-tick hold for this section. When it falls to 0 while the
    // section is learning or frozen, the held time shows for three more ticks, then "--". The hold
    // is tied to its section, so switching sections drops it.
    if (t > 0.05f)
        learnTimeHold = { t, c, 3 };
    else if ((shownRow.learning || shownRow.frozen) && learnTimeHold.section == c && learnTimeHold.ticks > 0)
    {
        t = learnTimeHold.seconds;
        --learnTimeHold.ticks;
    }
    else
        learnTimeHold.ticks = 0;

    const auto timeText = t <= 0.05f ? juce::String ("--") : juce::String (t, 1) + " s";

    // The re-measure notice takes precedence over the learn time.
    if (section.needsRemeasure.load())
        setStatusText (learnStatusLabel, remeasureText (processor.tooltipLang.load(), std::clamp (processor.measMode.load(), 0, 2)));
    else
        setStatusText (learnStatusLabel, timeText == "--" ? juce::String ("Not learned yet") : "Learned in " + timeText);

    // The link tag is shown only for a row in link group 1 or above.
    setLabelText (sectionLinkTagLabel, shownRow.linkGroup >= 1 ? juce::String (juce::CharPointer_UTF8 ("\xc2\xb7 LINK")) : juce::String());
}

//==============================================================================
void KestruneEditor::refreshHistoryControls()
{
    const bool linked = processor.linkOffsets.load();

    if (linkAllButton.getToggleState() != linked)
        linkAllButton.setToggleState (linked, juce::dontSendNotification);

    // The button turns orange while offsets are linked.
    const juce::Colour linkColour (linked ? 0xffe0922f : 0xff2a322c);

    if (linkAllButton.findColour (juce::TextButton::buttonColourId) != linkColour)
        linkAllButton.setColour (juce::TextButton::buttonColourId, linkColour);

    // The slider is re-attached when the shown section changes, but not while the mouse is down on
    // it. A drag in progress therefore stays on its section, and the switch happens on the first
    // tick after release.
    if (shownSection != offsetSliderSection && ! offsetSlider.isMouseButtonDown())
    {
        offsetSliderSection = shownSection;
        attachOffsetSlider (shownSection);
        repaint();
    }

    const auto shown = std::clamp (shownSection, 0, KestruneProcessor::numSectionSlots - 1);
    // A locked shown section disables the slider and double-click editing. The editable state is
    // left alone while an edit is open.
    const bool unlocked = ! processor.sections[(size_t) shown].locked.load();

    if (offsetSlider.isEnabled() != unlocked)
        offsetSlider.setEnabled (unlocked);

    if (! vocalOffsetField.isBeingEdited() && vocalOffsetField.isEditableOnDoubleClick() != unlocked)
        vocalOffsetField.setEditable (false, unlocked, false);
}

void KestruneEditor::refreshLearnButton (bool rowsChanged)
{
    bool anyLearning = false;

    // Any used section learning in the own link slot counts as a running learn.
    if (const auto slot = processor.linkSlot)
        for (int i = 0; i < std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots); ++i)
            anyLearning = anyLearning || slot->vocalEntries[(size_t) i].learning.load();

    if (rowsChanged)
        sectionListContent.repaint();

    // Any progress value is reset to 0 on every tick.
    if (std::abs (learnButton.progress) > 0.001f)
    {
        learnButton.progress = 0.0f;
        learnButton.repaint();
    }

    // The button reads STOP while a learn is armed or any section is learning.
    const bool running = processor.learnArmed.load() || anyLearning;

    if (learnButton.running != running)
    {
        learnButton.running = running;
        learnButton.repaint();
    }

    const auto count = processor.numSections.load();
    // For example, shown 0 disables the previous button, and with count 1 both buttons are
    // disabled.
    prevSectionButton.setEnabled (shownSection > 0);
    nextSectionButton.setEnabled (shownSection < count - 1);

    // The pulse is updated only while running; otherwise it keeps its last value.
    if (running)
        learnButton.setPulse (pulseAt (refreshClock()));

    const juce::String text (running ? "STOP" : "MATCH TO INST");

    if (learnButton.getButtonText() != text)
        learnButton.setButtonText (text);
}

void KestruneEditor::refreshVocalChart (bool learningShown)
{
    // Leaving the VOCAL role resets the tracking and the key, so the chart is fetched afresh when
    // the role returns.
    if (currentRole() != KestruneProcessor::roleVocal)
    {
        chartSection = -1;
        chartWasLearning = false;
        vocalChartKey.valid = false;

        if (vocalChart.gainOverlayShown)
            vocalChart.setGainOverlay (0.0f, false);

        return;
    }

    const auto c = std::clamp (shownSection, 0, KestruneProcessor::numSectionSlots - 1);

    // A new section clears the chart and invalidates the key, forcing a fetch.
    if (c != chartSection)
    {
        chartSection = c;
        chartWasLearning = false;
        vocalChartKey.valid = false;
        vocalChart.clear();
    }

    const auto mode = std::clamp (processor.measMode.load(), 0, 2);

    // The first learning tick clears the chart, so the live curve starts empty. Each tick then
    // adds one point of momentary LUFS (mode 0) or RMS levels, flagged when the vocal is below
    // -70, and the gain overlay is hidden.
    if (learningShown)
    {
        if (! chartWasLearning)
            vocalChart.clear();

        const auto& p = processor;

        if (mode == 0)
            vocalChart.appendPoint (p.vocalMomentaryAfterGain.load(), p.instMomentaryLufs.load(), p.vocalMomentaryLufs.load() < -70.0f);
        else
            vocalChart.appendPoint (p.vocalRmsAfterGain.load(), p.instRmsDb.load(), p.vocalRmsDb.load() < -70.0f);

        vocalChart.setGainOverlay (0.0f, false);
        chartWasLearning = true;
        return;
    }

    // Stored data is not refetched while a handle is being dragged, so the data under a drag is
    // not replaced mid-gesture.
    if (vocalChart.dragHandle == 0)
    {
        const ChartKey key { c, processor.sectionChangeCounters[(size_t) c].load(), mode, processor.rmsTime.load(),
                             processor.getCustomSettingsGeneration(), true };
        // The chart is refetched on the first tick after a learn, or when the section, its change
        // counter, the mode, the RMS time (by more than 0.001) or the custom-settings generation
        // differs from the key.
        const bool stale = chartWasLearning || ! vocalChartKey.valid || key.section != vocalChartKey.section
                           || key.changeStamp != vocalChartKey.changeStamp || key.mode != vocalChartKey.mode
                           || std::abs (key.rmsTime - vocalChartKey.rmsTime) > 0.001f || key.generation != vocalChartKey.generation;

        if (stale)
        {
            const auto data = processor.getSectionChartData (c);

            if (data.hasData)
            {
                vocalChart.setData (data);
                vocalChartKey = key;
            }
            else if (chartWasLearning)
                vocalChartKey.valid = false; // fetched again next tick; the live curve stays
            else
            {
                // With no data and no learn just ended, the chart is cleared and the key is
                // stored. The empty result is then not fetched again until something in the key
                // changes.
                vocalChart.clear();
                vocalChartKey = key;
            }
        }
    }

    const auto& section = processor.sections[(size_t) c];

    if (section.frozen.load() && ! vocalChart.ownDb.empty())
    {
        const auto self = section.selfLufs.load(), partner = section.partnerLufs.load();
        // The gain is the effective offset plus partner minus self, or 0 when either level is at
        // or below -119.5. For example, partner -18.0, self -21.0 and offset 0.5 give 3.5 dB.
        const auto gain = self <= -119.5f || partner <= -119.5f ? 0.0f : processor.getEffectiveSectionOffsetDb (c) + partner - self;
        vocalChart.setGainOverlay (gain, true);
    }
    else
        vocalChart.setGainOverlay (0.0f, false);

    // Clearing the flag here means only the first tick after a learn counts as just after a learn.
    chartWasLearning = false;
}
