// What an INST instance shows and refreshes: the status view's texts and layout, the target
// panel, its two meter bars, and the link status line every role shows.

#include "editor/KestruneEditor.h"

#include "editor/EditorTexts.h"
#include "ui/Fonts.h"

#include <algorithm>
#include <cmath>

namespace
{
bool differs (float a, float b) { return ! (a == b); }

juce::String signedOneDecimal (float value)
{
    return (value >= 0.0f ? "+" : "") + juce::String (value, 1);
}

float parameterValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float fallback)
{
    if (auto* value = state.getRawParameterValue (id))
        return value->load();

    return fallback;
}

void setTextIfChanged (juce::Label& label, const juce::String& text)
{
    if (label.getText() != text)
        label.setText (text, juce::dontSendNotification);
}

void setColourIfChanged (juce::Label& label, juce::Colour colour)
{
    if (label.findColour (juce::Label::textColourId) != colour)
        label.setColour (juce::Label::textColourId, colour);
}

// Sets a float field of a bar; true when it changed (NaN always counts as a change).
bool store (float& field, float value)
{
    if (! differs (field, value))
        return false;

    field = value;
    return true;
}

bool store (int& field, int value)
{
    if (field == value)
        return false;

    field = value;
    return true;
}

float pulseAt (juce::uint32 ms)
{
    const auto t = ms % 1000u;
    return (float) std::cos (juce::MathConstants<double>::twoPi * (double) t / 1000.0) * 0.5f + 0.5f;
}
} // namespace

//==============================================================================
InstStatusText getInstStatusText (bool japanese, bool roleConflict, int vocalCount)
{
    if (roleConflict)
        return japanese ? InstStatusText { juce::String (juce::CharPointer_UTF8 ("\xe3\x83\xad\xe3\x83\xbc\xe3\x83\xab\xe7\xab\xb6\xe5\x90\x88")), {}, {},
                                           juce::String (juce::CharPointer_UTF8 ("\xe5\x88\xa5\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\x8c\xe3\x81\x99\xe3\x81\xa7\xe3\x81\xab Inst \xe3\x81\xab\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82\xe5\x88\xa5\xe3\x81\xae\xe3\x83\xad\xe3\x83\xbc\xe3\x83\xab\xe3\x81\xab\xe5\x88\x87\xe3\x82\x8a\xe6\x9b\xbf\xe3\x81\x88\xe3\x81\xa6\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82")) }
                        : InstStatusText { "ROLE CONFLICT", {}, {}, "Another instance is already using Inst. Set this instance to a different role." };

    if (japanese)
    {
        const juce::String lead (juce::CharPointer_UTF8 ("\xe3\x81\x93\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xaf "));
        const juce::String tail (juce::CharPointer_UTF8 (" \xe3\x81\xab\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99"));
        const juce::String shared (juce::CharPointer_UTF8 ("\xe3\x82\xbb\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x80\x81\xe3\x83\xa1\xe3\x83\xbc\xe3\x82\xbf\xe3\x83\xbc\xe3\x80\x81\xe3\x82\xb2\xe3\x82\xa4\xe3\x83\xb3\xe6\x93\x8d\xe4\xbd\x9c\xe3\x81\xaf Vocal \xe5\x81\xb4\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xab\xe8\xa1\xa8\xe7\xa4\xba\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82"));

        if (vocalCount < 1)
            return { lead, "INST", tail,
                     juce::String (juce::CharPointer_UTF8 ("\xe5\x88\xa5\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\x92 Vocal \xe3\x83\x88\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xab\xe6\x8c\xbf\xe3\x81\x97\xe3\x81\xa6\xe3\x83\x9e\xe3\x83\x83\xe3\x83\x81\xe3\x83\xb3\xe3\x82\xb0\xe3\x82\x92\xe9\x96\x8b\xe5\xa7\x8b\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82")) + shared };

        return { lead, "INST", tail,
                 juce::String (juce::CharPointer_UTF8 ("\xe6\x8e\xa5\xe7\xb6\x9a\xe6\xb8\x88\xe3\x81\xbf: ")) + juce::String (vocalCount)
                     + juce::String (juce::CharPointer_UTF8 (" \xe5\x80\x8b\xe3\x81\xae Vocal \xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x80\x82")) + shared };
    }

    const juce::String shared ("Section data, meters and gain controls appear only on the Vocal-side instance.");

    if (vocalCount < 1)
        return { "THIS INSTANCE IS SET TO ", "INST", {}, "Place another instance on your Vocal track to start matching. " + shared };

    return { "THIS INSTANCE IS SET TO ", "INST", {},
             "Connected to " + juce::String (vocalCount) + " Vocal instance" + (vocalCount == 1 ? "" : "s") + ". " + shared };
}

InstStatusText KestruneEditor::getInstStatusText (bool japanese, bool roleConflict, int vocalCount)
{
    return ::getInstStatusText (japanese, roleConflict, vocalCount);
}

InstStatusLayout KestruneEditor::layoutInstStatus (juce::Rectangle<int> area) const
{
    const bool japanese = processor.tooltipLang.load() == 1;
    const auto texts = ::getInstStatusText (japanese, false, processor.connected.load() ? processor.partnerCount.load() : 0);

    const auto small = japanese ? makeJapaneseFont (15.5f).withExtraKerningFactor (0.03f) : makeSansFont (13.0f).withExtraKerningFactor (0.02f);
    const auto big = japanese ? makeJapaneseBoldFont (18.0f).withExtraKerningFactor (0.08f)
                              : makeSansFont (15.0f, juce::Font::bold).withExtraKerningFactor (0.16f);

    juce::AttributedString title;
    title.setJustification (juce::Justification::centred);
    title.append (texts.lead, big, juce::Colour (0xffeaefe9));

    if (texts.highlight.isNotEmpty())
        title.append (texts.highlight, big, juce::Colour (0xff7cf2c8));

    if (texts.tail.isNotEmpty())
        title.append (texts.tail, big, juce::Colour (0xffeaefe9));

    juce::AttributedString hint;
    hint.setJustification (juce::Justification::centred);
    hint.append (texts.body, small, juce::Colour (0xff828d85));

    InstStatusLayout layout;
    layout.centreX = area.getCentreX();
    const int textWidth = std::max (0, std::min (520, area.getWidth() - 80));

    layout.titleLayout.createLayout (title, (float) textWidth);
    layout.titleLayout.recalculateSize(); // tight to its lines, the leftmost starting at 0
    layout.hintLayout.createLayout (hint, (float) textWidth);
    const auto titleHeight = layout.titleLayout.getHeight();
    const auto hintHeight = layout.hintLayout.getHeight();

    const auto top = (float) area.getCentreY() - (44.0f + titleHeight + 12.0f + hintHeight + 26.0f + 40.0f) / 2.0f;
    const auto left = (float) layout.centreX - (float) textWidth / 2.0f;
    const int w = std::min (textWidth, 420);

    layout.iconArea = { (float) layout.centreX - 14.0f, (float) juce::roundToInt (top), 28.0f, 28.0f };
    layout.titleArea = { juce::roundToInt (left), juce::roundToInt (top + 44.0f), textWidth, juce::roundToInt (titleHeight) };
    layout.hintArea = { juce::roundToInt (left), juce::roundToInt (top + 44.0f + titleHeight + 12.0f), textWidth, juce::roundToInt (hintHeight) };
    layout.buttonArea = { juce::roundToInt ((float) layout.centreX - (float) w / 2.0f),
                          juce::roundToInt (top + 44.0f + titleHeight + 12.0f + hintHeight + 26.0f), w, 40 };
    return layout;
}

//==============================================================================
void KestruneEditor::refreshLinkStatus()
{
    const bool conflict = processor.roleConflict.load();
    const bool connected = processor.connected.load();
    const auto role = currentRole();

    const auto colour = juce::Colour (conflict ? 0xffcc4444 : connected ? 0xff3ecf82 : 0xffe0922f);
    juce::String text;

    if (conflict)
        text = "another instance already uses " + juce::String (role == KestruneProcessor::roleInst ? "Inst" : "this role");
    else if (connected && role == KestruneProcessor::roleInst)
    {
        const auto count = processor.partnerCount.load();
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
    const auto stamp = processor.sectionChangeCounters[(size_t) KestruneProcessor::numSectionSlots].load();
    auto& cache = instChartCache;

    if (! instLearning && cache.wasLearning)
    {
        const auto data = processor.getInstChartData();
        cache.valid = data.hasData;

        if (data.hasData)
        {
            instChart.setData (data);
            cache.changeStamp = stamp;
        }
    }
    else if (! instLearning)
    {
        if (instChart.dragHandle == 0 && (! cache.valid || cache.changeStamp != stamp))
        {
            const auto data = processor.getInstChartData();

            if (data.hasData)
                instChart.setData (data);
            else if (! instChart.ownDb.empty())
                instChart.clear();

            cache.changeStamp = stamp;
            cache.valid = true;
        }
    }
    else
    {
        if (! cache.wasLearning)
        {
            instChart.clear();

            if (std::abs (instChart.seconds) > 0.05f)
                instChart.setSeconds (0.0f);

            cache.valid = false;
        }

        const auto momentary = processor.instLearnMomentaryLufs.load();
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

    instChart.setGainOverlay (matchGain + offset, ! instLearning && frozen && ! instChart.ownDb.empty());

    if (! instChart.targetShown || std::abs (instChart.targetLufs - target) > 0.01f)
    {
        instChart.targetShown = true;
        instChart.targetLufs = target;
        instChart.repaint();
    }

    if (! targetLufsField.isBeingEdited())
        setTextIfChanged (targetLufsField, juce::String (target, 1));

    placeInstLufsValue (instLearning);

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
        setTextIfChanged (targetInstLufsValueLabel, ! frozen ? noValueText() : measured <= -119.0f ? juce::String ("-inf") : juce::String (measured, 1));
        setTextIfChanged (targetInstLufsUnitLabel, "LUFS");
    }

    setColourIfChanged (targetMatchGainValueLabel, juce::Colour (0xffeaefe9));
    setTextIfChanged (targetMatchGainValueLabel, frozen && measured > -119.0f ? signedOneDecimal (matchGain) : noValueText());
    setTextIfChanged (targetMatchGainUnitLabel, "dB");

    if (! instOffsetField.isBeingEdited())
        setTextIfChanged (instOffsetField, signedOneDecimal (offset));

    setTextIfChanged (targetTotalGainValueLabel, instLearning ? noValueText() : signedOneDecimal (matchGain + offset));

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

    if (instLearning)
        instLearnButton.setPulse (pulseAt (refreshClock()));

    const juce::String buttonText (instLearning ? "STOP" : "MATCH TO TARGET LUFS");

    if (instLearnButton.getButtonText() != buttonText)
        instLearnButton.setButtonText (buttonText);
}

void KestruneEditor::refreshInstMeters()
{
    const auto mode = std::clamp (processor.measMode.load(), 0, 2);
    const auto display = processor.meterDispMode.load();
    const bool rms = mode > 0;
    const auto& p = processor;

    const float instValue = rms ? p.instRmsDb.load() : display == 2 ? p.instRunningLufs.load() : display == 1 ? p.instMomentaryLufs.load() : p.instShortTermLufs.load();
    const float vocalValue = rms ? p.vocalRmsDb.load() : display == 2 ? p.vocalRunningLufs.load() : display == 1 ? p.vocalMomentaryLufs.load() : p.vocalShortTermLufs.load();
    const float gain = p.instLearnRunning.load() ? 0.0f : p.instMatchGain.load() + parameterValue (processor.parameters, "instOffset", 0.0f);

    // The first bar is the INST itself, the second its VOCAL partner.
    bool changed = false;
    changed |= store (vocalMeter.levelAfterGain, instValue);
    changed |= store (vocalMeter.level, instValue <= -119.0f ? -120.0f : instValue - gain);
    changed |= store (vocalMeter.peakLeft, p.instPeakLeftDb.load());
    changed |= store (vocalMeter.peakRight, p.instPeakRightDb.load());
    changed |= store (vocalMeter.markerLevel, rms ? -120.0f : p.instSectionLufs.load());
    changed |= store (vocalMeter.learnState, 0);

    if (vocalMeter.markerColour != juce::Colour (0xffffffff))
    {
        vocalMeter.markerColour = juce::Colour (0xffffffff);
        changed = true;
    }

    if (changed)
        vocalMeter.repaint();

    changed = false;
    changed |= store (instMeter.level, vocalValue);
    changed |= store (instMeter.peakLeft, p.vocalPeakLeftDb.load());
    changed |= store (instMeter.peakRight, p.vocalPeakRightDb.load());
    changed |= store (instMeter.markerLevel, rms ? -120.0f : p.vocalSectionLufs.load());
    changed |= store (instMeter.targetLevel, -120.0f);
    changed |= store (instMeter.learnState, 0);

    if (changed)
        instMeter.repaint();
}
