/*
 * Implements the loudness bar components. The setters repaint only when a value changes, and the
 * hit test accepts a horizontal band. Mouse events go to the editor's callbacks. Each paint passes
 * the public fields to paintVerticalMeter when style is 1, and otherwise to paintHorizontalMeter
 * over a compact background. VocalMeterBar fills with levelAfterGain and shows a ghost band back
 * to level; InstMeterBar passes noGhost and tags the target line.
 */
#include "ui/MeterBars.h"

#include "ui/MeterPainters.h"
#include "ui/Palette.h"

namespace
{
    // Passed as the reference level. The horizontal layout draws an accent line and a label there,
    // and the vertical layout lists it among the scale labels.
    constexpr float referenceLevel = -18.0f;
    // Lies below the painters' ghost floor of -150, so the ghost band is never drawn for the INST
    // bar.
    constexpr float noGhost = -200.0f;
    // Compared against the style field, where 1 selects the vertical layout.
    constexpr int verticalStyle = 1;
}

void MeterBarBase::setCaption (const juce::String& newCaption)
{
    // Equal text returns early, so the editor's timer can call this every tick without forcing a
    // repaint.
    if (caption == newCaption)
        return;

    caption = newCaption;
    repaint();
}

void MeterBarBase::setMarkerTag (const juce::String& newTag)
{
    if (markerTag == newTag)
        return;

    markerTag = newTag;
    repaint();
}

bool MeterBarBase::hitTest (int x, int)
{
    // Only x is tested and y is ignored. Example: width 40 with hitMargin 5 accepts x from 5 to
    // 34.
    return hitMargin <= x && x < getWidth() - hitMargin;
}

void MeterBarBase::mouseEnter (const juce::MouseEvent&)
{
    if (onHoverChanged)
        onHoverChanged (true);
}

void MeterBarBase::mouseExit (const juce::MouseEvent&)
{
    if (onHoverChanged)
        onHoverChanged (false);
}

void MeterBarBase::mouseDown (const juce::MouseEvent& e)
{
    // Forwards only whether shift was held.
    if (onMeterClick)
        onMeterClick (e.mods.isShiftDown());
}

void MeterBarBase::paintCompactBackground (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::raised));

    // The one-pixel line along the top edge is drawn only when there is width for it.
    if (getWidth() > 0)
    {
        g.setColour (juce::Colour (palette::line));
        g.fillRect (0, 0, getWidth(), 1);
    }
}

void VocalMeterBar::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (style != verticalStyle)
    {
        paintCompactBackground (g);
        // The fill alpha is 0.95, and the last argument false leaves the target line untagged in
        // the compact layout.
        paintHorizontalMeter (g, area, caption, levelAfterGain, 0.95f, learnState, level,
                              markerLevel, targetLevel, referenceLevel, false);
        return;
    }

    // The fill colour is the accent unless a custom colour is switched on; boost colours the ghost
    // band when the gain raises the level.
    const auto fill = useCustomColour ? customColour : juce::Colour (palette::accent);
    const auto boost = juce::Colour (0xffd7fbec);
    // A null target colour lets the painter fall back to white. true puts the scale on the right.
    paintVerticalMeter (g, area, caption, levelAfterGain, 0.95f, learnState, level, markerLevel, targetLevel,
                        referenceLevel, false, showScale, markerTag, &fill, &boost, nullptr, &markerColour,
                        true, peakLeft, peakRight, barWidth, rangeMin, rangeMax);
}

void InstMeterBar::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    if (style != verticalStyle)
    {
        paintCompactBackground (g);
        paintHorizontalMeter (g, area, caption, level, 0.85f, learnState, noGhost,
                              markerLevel, targetLevel, referenceLevel, true);
        return;
    }

    const auto target = juce::Colour (palette::orange);
    // tagAtTarget is true, so markerTag labels the target line. The marker colour is null and
    // falls back to white, and the scale goes on the left.
    paintVerticalMeter (g, area, caption, level, 0.85f, learnState, noGhost, markerLevel, targetLevel,
                        referenceLevel, true, showScale, markerTag, &fillColour, nullptr, &target, nullptr,
                        false, peakLeft, peakRight, barWidth, rangeMin, rangeMax);
}
