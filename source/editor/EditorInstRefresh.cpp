// What an INST instance refreshes: the target panel, its two meter bars, and the link status
// line every role shows.

#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "ui/Fonts.h"

#include <algorithm>
#include "editor/CachedValue.h"

#include <cmath>

namespace
{
// The plus sign is added only for zero and positive values; negatives keep the sign the number
// carries. For example, 2.34 gives "+2.3".
juce::String signedOneDecimal (float value)
{
    return (value >= 0.0f ? "+" : "") + juce::String (value, 1);
}

// Returns the fallback when the state has no parameter with this id.
float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float fallback)
{
    if (auto* value = state.getRawParameterValue (id))
        return value->load();

    return fallback;
}

// Compares first so that an unchanged label is not set again on every refresh.
void setTextIfChanged (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

// Sets the text colour only when it differs from the current one, for the same reason as the text.
void setColourIfChanged (juce::Label& label, juce::Colour colour)
{
    if (label.findColour (juce::Label::textColourId) != colour)
        label.setColour (juce::Label::textColourId, colour);
}

using editorrefresh::store;

// Gives a pulse in 0..1 with a one-second period: 1 at each whole second, 0 at 500 ms, and 0.5 at
// 250 ms, since cos(pi / 2) is 0.
float pulseAt (juce::uint32 ms)
{
    const auto t = ms % 1000u;
    return (float) std::cos (juce::MathConstants<double>::twoPi * (double) t / 1000.0) * 0.5f + 0.5f;
}
} // namespace

//==============================================================================
void KestruneEditor::refreshLinkStatus()
{
    const bool conflict = processor.roleConflict.load();
    const bool connected = processor.connected.load();
    const auto role = currentRole();

    // Red when in conflict, otherwise green when connected, otherwise orange. The conflict case
    // also decides the text below, whatever the connection state.
    const auto colour = juce::Colour (conflict ? 0xffcc4444 : connected ? 0xff3ecf82 : 0xffe0922f);
    juce::String text;

    if (conflict)
        text = "another instance already uses " + juce::String (role == KestruneProcessor::roleInst ? "Inst" : "this role");
    else if (connected && role == KestruneProcessor::roleInst)
    {
        const auto count = processor.partnerCount.load();
        // The count is pluralised: 1 gives "Connected to 1 Vocal", 3 gives "Connected to 3
        // Vocals".
        text = "Connected to " + juce::String (count) + " Vocal" + (count == 1 ? "" : "s");
    }
    else if (connected)
        text = "Connected to partner instance";
    else
        text = "Not connected (set roles on both sides)";

    setColourIfChanged (linkStatusLabel, colour);
    setTextIfChanged (linkStatusLabel, text);
}

void KestruneEditor::refreshInstChart (bool instLearning)
{
    // Counter slot numSectionSlots, one past the section slots, is read as the change stamp for
    // the INST chart.
    const auto stamp = processor.sectionChangeCounters[(size_t) KestruneProcessor::numSectionSlots].load();
    auto& cache = instChartCache;

    // There are three cases. When learning has just ended, the data is loaded once. When idle, it
    // is reloaded only when the stamp moved or the cache is invalid. While learning, the chart is
    // cleared on the first tick and then points are appended live.
    if (! instLearning && cache.wasLearning)
    {
        const auto data = processor.getInstChartData();
        // When learning ended without data, valid stays false, so the idle branch retries on the
        // next tick.
        cache.valid = data.hasData;

        if (data.hasData)
        {
            instChart.setData (data);
            cache.changeStamp = stamp;
        }
    }
    else if (! instLearning)
    {
        // Nothing is reloaded while a trim handle is held (dragHandle nonzero), so a drag is not
        // overwritten by stored data.
        if (instChart.dragHandle == 0 && (! cache.valid || cache.changeStamp != stamp))
        {
            const auto data = processor.getInstChartData();

            if (data.hasData)
                instChart.setData (data);
            else if (! instChart.ownDb.empty())
                instChart.clear();

            // The cache is marked valid and stamped even when there was no data, so an empty chart
            // is not cleared again until the counter moves.
            cache.changeStamp = stamp;
            cache.valid = true;
        }
    }
    else
    {
        // Only the first learning tick clears the chart and resets its seconds; later ticks just
        // append points.
        if (! cache.wasLearning)
        {
            instChart.clear();

            if (std::abs (instChart.seconds) > 0.05f)
                instChart.setSeconds (0.0f);

            cache.valid = false;
        }

        const auto momentary = processor.instLearnMomentaryLufs.load();
        // The momentary loudness is appended each tick; values below -70 LUFS set the point's
        // third flag.
        instChart.appendPoint (momentary, 0.0f, momentary < -70.0f);
    }

    cache.wasLearning = instLearning;
}

void KestruneEditor::refreshInstTargetPanel (bool instLearning)
{
    refreshInstChart (instLearning);

    const bool frozen = processor.instFrozen.load();
    const auto measured = processor.instMeasuredLufs.load();
    const auto matchGain = processor.instMatchGain.load();
    const auto offset = parameterValue (processor.parameters, "instOffset", 0.0f);
    const auto target = parameterValue (processor.parameters, "targetLufs", -18.0f);

    // The gain overlay shows match gain plus offset. It is visible only when frozen, not learning,
    // and the chart has points.
    instChart.setGainOverlay (matchGain + offset, ! instLearning && frozen && ! instChart.ownDb.empty());

    // Repaints only when the target line is first shown or has moved by more than 0.01.
    if (! instChart.targetShown || std::abs (instChart.targetLufs - target) > 0.01f)
    {
        instChart.targetShown = true;
        instChart.targetLufs = target;
        instChart.repaint();
    }

    // Text fields being edited are left alone so the user's typing is not overwritten by the
    // refresh.
    if (! targetLufsField.isBeingEdited())
        setTextIfChanged (targetLufsField, juce::String (target, 1));

    placeInstLufsValue (instLearning);

    // While learning, the single word is centred across the value label; otherwise the number
    // aligns bottom-right against its unit.
    const auto justification = instLearning ? juce::Justification::centred : juce::Justification::bottomRight;

    if (targetInstLufsValueLabel.getJustificationType() != justification)
    {
        targetInstLufsValueLabel.setJustificationType (justification);
        targetInstLufsValueLabel.repaint();
    }

    if (instLearning)
    {
        targetInstLufsValueLabel.setFont (makeMonoFont (25.0f, juce::Font::bold));
        setColourIfChanged (targetInstLufsValueLabel, juce::Colour (0xffe0922f));
        setTextIfChanged (targetInstLufsValueLabel, "Learning");
        setTextIfChanged (targetInstLufsUnitLabel, {});
    }
    else
    {
        targetInstLufsValueLabel.setFont (makeMonoFont (39.0f, juce::Font::bold));
        setColourIfChanged (targetInstLufsValueLabel, juce::Colour (0xffeaefe9));
        // Not frozen gives the no-value text; at or below -119 it shows "-inf"; otherwise one
        // decimal, so -23.46 becomes "-23.5".
        setTextIfChanged (targetInstLufsValueLabel, ! frozen ? noValueText() : measured <= -119.0f ? juce::String ("-inf") : juce::String (measured, 1));
        setTextIfChanged (targetInstLufsUnitLabel, "LUFS");
    }

    setColourIfChanged (targetMatchGainValueLabel, juce::Colour (0xffeaefe9));
    // Match gain is shown only when frozen and the measured level is above the -119 floor.
    setTextIfChanged (targetMatchGainValueLabel, frozen && measured > -119.0f ? signedOneDecimal (matchGain) : noValueText());
    setTextIfChanged (targetMatchGainUnitLabel, "dB");

    if (! instOffsetField.isBeingEdited())
        setTextIfChanged (instOffsetField, signedOneDecimal (offset));

    setTextIfChanged (targetTotalGainValueLabel, instLearning ? noValueText() : signedOneDecimal (matchGain + offset));

    // This button's progress is always brought back to zero; only running and the pulse change it
    // here.
    if (std::abs (instLearnButton.progress) > 0.001f)
    {
        instLearnButton.progress = 0.0f;
        instLearnButton.repaint();
    }

    if (instLearnButton.running != instLearning)
    {
        instLearnButton.running = instLearning;
        instLearnButton.repaint();
    }

    // The pulse advances only while learning, driven by refreshClock.
    if (instLearning)
        instLearnButton.setPulse (pulseAt (refreshClock()));

    const juce::String buttonText (instLearning ? "STOP" : "MATCH TO TARGET LUFS");

    if (instLearnButton.getButtonText() != buttonText)
        instLearnButton.setButtonText (buttonText);
}

void KestruneEditor::refreshInstMeters()
{
    if (meterCaptionsOutdated())
        refreshMeterCaptions();

    // measMode is clamped to 0..2. Any mode above 0 selects RMS readings, so the LUFS display mode
    // matters only in mode 0.
    const auto mode = std::clamp (processor.measMode.load(), 0, 2);
    const auto display = processor.meterDispMode.load();
    const bool rms = mode > 0;
    const auto& p = processor;

    // Display 2 reads the running value, 1 the momentary, and anything else the short-term.
    const float instValue = rms ? p.instRmsDb.load() : display == 2 ? p.instRunningLufs.load() : display == 1 ? p.instMomentaryLufs.load() : p.instShortTermLufs.load();
    const float vocalValue = rms ? p.vocalRmsDb.load() : display == 2 ? p.vocalRunningLufs.load() : display == 1 ? p.vocalMomentaryLufs.load() : p.vocalShortTermLufs.load();
    // While INST learning runs, the gain counts as 0, so the first bar's two levels coincide.
    const float gain = p.instLearnRunning.load() ? 0.0f : p.instMatchGain.load() + parameterValue (processor.parameters, "instOffset", 0.0f);

    // The first bar is the INST itself, the second its VOCAL partner.
    bool changed = false;
    changed |= store (vocalMeter.levelAfterGain, instValue);
    // The level is the value before the applied gain: -14 with a gain of +4 gives -18. Values at
    // or below -119 go straight to the -120 floor.
    changed |= store (vocalMeter.level, instValue <= -119.0f ? -120.0f : instValue - gain);
    changed |= store (vocalMeter.peakLeft, p.instPeakLeftDb.load());
    changed |= store (vocalMeter.peakRight, p.instPeakRightDb.load());
    // In RMS mode the section marker is parked at -120.
    changed |= store (vocalMeter.markerLevel, rms ? -120.0f : p.instSectionLufs.load());
    changed |= store (vocalMeter.learnState, 0);

    // The marker colour is not passed through store, so its change is counted here by hand.
    if (vocalMeter.markerColour != juce::Colour (0xffffffff))
    {
        vocalMeter.markerColour = juce::Colour (0xffffffff);
        changed = true;
    }

    if (changed)
        vocalMeter.repaint();

    // The flag is reset so that only the second bar's own fields decide its repaint.
    changed = false;
    changed |= store (instMeter.level, vocalValue);
    changed |= store (instMeter.peakLeft, p.vocalPeakLeftDb.load());
    changed |= store (instMeter.peakRight, p.vocalPeakRightDb.load());
    changed |= store (instMeter.markerLevel, rms ? -120.0f : p.vocalSectionLufs.load());
    // This bar's target marker is parked at -120.
    changed |= store (instMeter.targetLevel, -120.0f);
    changed |= store (instMeter.learnState, 0);

    if (changed)
        instMeter.repaint();
}
