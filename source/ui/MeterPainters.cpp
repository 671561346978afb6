/*
 * Draws the loudness meters in two layouts. paintVerticalMeter maps levels through VerticalScale
 * between rangeMin and rangeMax. paintHorizontalMeter maps them through HorizontalScale over a
 * fixed -36 to 0 span. Both first replace non-finite levels with -120, then paint in layers:
 * background gradient, fill, ghost band, grid, labels, target line, marker, learn-state outline or
 * Skip label, then value text. Later layers cover earlier ones, so this order decides what stays
 * visible. The helpers above share colour choice and ghost rules between the two layouts.
 */
#include "ui/MeterPainters.h"

#include "ui/Fonts.h"
#include "ui/NumberText.h"
#include "ui/Palette.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // Stands in for any non-finite level. meterValueText shows it as -inf, because it is below
    // -100.
    constexpr float noValue = -120.0f;
    constexpr float drawnLevelFloor = -119.0f;   // markers and peaks at or below are not drawn
    // Ghost levels at or below this are treated as absent; the INST bar's -200 falls under it.
    constexpr float ghostFloor = -150.0f;
    constexpr juce::uint32 gridColour = 0x73242b26;
    constexpr juce::uint32 scaleTextColour = 0xe67e7f83;
    constexpr juce::uint32 horizontalTargetColour = 0xfff5d54a;

    // The values the int learnState parameters take.
    enum LearnState { normal = 0, learning = 1, skipped = 2 };

    // A NaN level would become a NaN rectangle (and an undefined float-to-int conversion).
    float finiteOrNoValue (float level) { return std::isfinite (level) ? level : noValue; }

    // alpha is a byte from 0 to 255, not a fraction.
    juce::Colour withAlphaByte (juce::Colour c, int alpha) { return c.withAlpha ((juce::uint8) alpha); }

    // Only the normal state uses the caller's colour and fillAlpha. Learning gives the accent at
    // full alpha, and skipped gives a faded secondary.
    juce::Colour fillColourFor (int learnState, juce::Colour normalColour, float fillAlpha)
    {
        if (learnState == learning) return juce::Colour (palette::accent);
        if (learnState == skipped)  return juce::Colour (palette::secondary).withAlpha (0.3f);
        return normalColour.withAlpha (fillAlpha);
    }

    // The band shows only in the normal state, with a ghost above the floor that differs from the
    // value by more than 0.1.
    bool ghostShown (int learnState, float ghostLevel, float value)
    {
        return learnState == normal && ghostLevel > ghostFloor && std::abs (ghostLevel - value) > 0.1f;
    }

    // cut means the value sits at or below the ghost, so the gain lowered the level. A caller's
    // boost colour replaces only the non-cut colour.
    juce::Colour ghostBandColour (bool cut, const juce::Colour* boostColour)
    {
        if (cut)
            return juce::Colour (palette::secondary).withAlpha (0.55f);

        return boostColour != nullptr ? *boostColour
                                      : palette::brighter (juce::Colour (palette::green), 0.55f).withAlpha (0.8f);
    }

    // The line takes the same colour choice as the band, at a fixed 0.95 alpha.
    juce::Colour ghostLineColour (bool cut, const juce::Colour* boostColour)
    {
        const auto colour = cut ? juce::Colour (palette::secondary)
                                : (boostColour != nullptr ? *boostColour : palette::brighter (juce::Colour (palette::green), 0.7f));
        return colour.withAlpha (0.95f);
    }

    // The tag starts 3 px right of the bar edge, in a 14 px box centred on y.
    void drawTag (juce::Graphics& g, const juce::String& tag, float right, float y)
    {
        g.setFont (makeMonoFont (10.0f, juce::Font::bold));
        g.setColour (withAlphaByte (juce::Colours::white, 0xf2));
        g.drawText (tag, juce::Rectangle<float> (right + 3.0f, y - 7.0f, 44.0f, 14.0f), juce::Justification::centredLeft, false);
    }

    // Multiples of 6 dB strictly inside the range.
    std::vector<float> gridLevels (float minimum, float maximum)
    {
        std::vector<float> levels;

        // Example: minimum -36, maximum 0 starts at ceil(-35.999 / 6) * 6 = -30 and yields -30,
        // -24, -18, -12, -6; 0 fails the upper bound, so neither end is listed.
        for (auto k = std::ceil ((minimum + 0.001f) / 6.0f) * 6.0f; k < maximum - 0.001f; k += 6.0f)
            if (k > minimum + 0.001f)
                levels.push_back (k);

        return levels;
    }

    struct VerticalScale
    {
        float minimum, maximum;
        juce::Rectangle<float> inner;

        // Clamping pins out-of-range levels to the bar ends. paintVerticalMeter's range check
        // keeps the divisor at 1 or more.
        float fraction (float v) const { return juce::jlimit (0.0f, 1.0f, (v - minimum) / (maximum - minimum)); }
        // Screen y grows downward, so minimum maps to the bottom of inner.
        float yOf (float v) const { return inner.getBottom() - inner.getHeight() * fraction (v); }
    };

    void drawScaleLabels (juce::Graphics& g, const VerticalScale& scale, juce::Rectangle<float> area,
                          float scaleX, float scaleWidth, bool scaleOnRight, float referenceLevel)
    {
        // Order sets priority. Ends come first, then the reference, then grid levels, and any
        // label within 11 px of one already drawn is skipped.
        std::vector<float> labels { scale.maximum, scale.minimum };
        // The reference is listed only when it sits more than 0.25 inside both ends, so it cannot
        // crowd out an end label.
        const bool referenceListed = scale.minimum + 0.25f < referenceLevel && referenceLevel < scale.maximum - 0.25f;

        if (referenceListed)
            labels.push_back (referenceLevel);

        // Grid levels within 0.5 of the minimum or of a listed reference are dropped as repeats.
        for (auto k : gridLevels (scale.minimum, scale.maximum))
            if (k > scale.minimum + 0.5f && (! referenceListed || std::abs (k - referenceLevel) >= 0.5f))
                labels.push_back (k);

        g.setFont (makeMonoFont (10.0f, juce::Font::bold));
        g.setColour (juce::Colour (scaleTextColour));
        std::vector<float> drawnAt;

        for (auto v : labels)
        {
            const auto y = scale.yOf (v);
            const bool crowded = std::any_of (drawnAt.begin(), drawnAt.end(), [y] (float d) { return std::abs (d - y) < 11.0f; });

            if (crowded)
                continue;

            drawnAt.push_back (y);
            // Keeps the 12 px box inside area vertically. The jmax keeps the upper bound at or
            // above the lower one when area is shorter than 12.
            const auto top = juce::jlimit (area.getY(), juce::jmax (area.getY(), area.getY() + area.getHeight() - 12.0f), y - 6.0f);
            g.drawText (formatShortNumber (v), juce::Rectangle<float> (scaleX, top, scaleWidth, 12.0f),
                        scaleOnRight ? juce::Justification::centred : juce::Justification::centredRight, false);
        }
    }

    void drawVerticalValueText (juce::Graphics& g, juce::Rectangle<float> area, float topRowHeight,
                                float barCentreX, float value, int learnState)
    {
        auto text = meterValueText (value);
        const auto w = area.getWidth();
        auto size = 15.0f;
        // This is the width at the preferred 15 pt size plus 4 px padding.
        auto textWidth = makeMonoFont (size, juce::Font::bold).getStringWidthFloat (text) + 4.0f;

        // Example: w 30 and textWidth 45 give size 10. Below 11, and when the value is not -inf,
        // the text drops to a rounded integer and the size is recomputed. The clamp to 10..15 can
        // still leave the text wider than w.
        if (w < textWidth)
        {
            size = w * 15.0f / textWidth;

            if (size < 11.0f && value >= -100.0f)
            {
                text = juce::String (juce::roundToInt (value));
                size = w * 15.0f / (makeMonoFont (15.0f, juce::Font::bold).getStringWidthFloat (text) + 4.0f);
            }

            size = juce::jlimit (10.0f, 15.0f, size);
            textWidth = makeMonoFont (size, juce::Font::bold).getStringWidthFloat (text) + 4.0f;
        }

        // The box is never wider than area. It is centred on the bar, then clamped so it stays
        // inside area horizontally.
        const auto boxWidth = juce::jmin (textWidth, w);
        const auto left = juce::jlimit (area.getX(), juce::jmax (area.getX(), area.getRight() - boxWidth), barCentreX - boxWidth / 2.0f);

        g.setFont (makeMonoFont (size, juce::Font::bold));
        g.setColour (juce::Colour (learnState == skipped ? palette::secondary : palette::text));
        g.drawText (text, juce::Rectangle<float> (left, area.getY(), boxWidth, topRowHeight), juce::Justification::centred, false);
    }

    void drawPeakColumn (juce::Graphics& g, juce::Rectangle<float> column, float peak)
    {
        // A peak at or below the floor means there is nothing to show.
        if (peak <= drawnLevelFloor)
            return;

        // Peaks use a fixed -48 to 0 span, whatever the meter range. Example: -24 fills half the
        // column.
        const auto height = column.getHeight() * juce::jlimit (0.0f, 1.0f, (peak + 48.0f) / 48.0f);
        g.setColour (withAlphaByte (juce::Colours::white, 0x21));
        g.fillRect (column.withTop (column.getBottom() - height));
    }
}

juce::String meterValueText (float value)
{
    value = finiteOrNoValue (value);
    // One decimal place. Anything below -100, including non-finite input via noValue, reads -inf.
    return value >= -100.0f ? juce::String (value, 1) : juce::String ("-inf");
}

void fillMeterBackground (juce::Graphics& g, juce::Rectangle<float> rect)
{
    // Vertical gradient from a fixed top colour to palette::surfaceDeepest at the bottom.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff121519), rect.getY(),
                                                       juce::Colour (palette::surfaceDeepest), rect.getBottom()));
    g.fillRect (rect);
}

void paintVerticalMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String&,
                         float value, float fillAlpha, int learnState, float ghostLevel,
                         float markerLevel, float targetLevel, float referenceLevel,
                         bool tagAtTarget, bool showScale, const juce::String& markerTag,
                         const juce::Colour* fillColour, const juce::Colour* boostColour,
                         const juce::Colour* targetColour, const juce::Colour* markerColour,
                         bool scaleOnRight, float peakLeft, float peakRight,
                         float barWidth, float rangeMin, float rangeMax)
{
    value = finiteOrNoValue (value);
    ghostLevel = finiteOrNoValue (ghostLevel);
    markerLevel = finiteOrNoValue (markerLevel);
    targetLevel = finiteOrNoValue (targetLevel);
    referenceLevel = finiteOrNoValue (referenceLevel);
    peakLeft = finiteOrNoValue (peakLeft);
    peakRight = finiteOrNoValue (peakRight);

    // A non-finite range or a span under 1 falls back to -36..0. This keeps VerticalScale's
    // divisor and the Skip height finite.
    if (! std::isfinite (rangeMin) || ! std::isfinite (rangeMax) || rangeMax - rangeMin < 1.0f)
    {
        rangeMin = -36.0f;
        rangeMax = 0.0f;
    }

    // Geometry: scale column, value row on top, the bar centred in its region.
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The 22 px scale column exists only with showScale and is never wider than area.
    const auto scaleWidth = juce::jmin (w, showScale ? 22.0f : 0.0f);
    const auto scaleX = scaleOnRight ? x + w - scaleWidth : x;
    const auto regionX = scaleOnRight ? x : x + scaleWidth;
    const auto regionWidth = w - scaleWidth;
    // Up to 20 px on top holds the value text, and the bar region is what remains below.
    const auto topRow = juce::jmin (h, 20.0f);
    const auto regionTop = y + topRow, regionHeight = h - topRow;
    // A barWidth at or below 0, or not finite, becomes 30, capped at the region width.
    const auto width = juce::jmin (barWidth > 0.0f && std::isfinite (barWidth) ? barWidth : 30.0f, regionWidth);
    const auto barLeft = regionX + (regionWidth - width) / 2.0f;
    // Inset 1 px at the sides and 2 px at top and bottom, with sizes held at 0 or more for tiny
    // areas.
    const auto inner = juce::Rectangle<float> (barLeft + 1.0f, regionTop + 2.0f,
                                               juce::jmax (width - 2.0f, 0.0f), juce::jmax (regionHeight - 4.0f, 0.0f));
    const VerticalScale scale { rangeMin, rangeMax, inner };

    fillMeterBackground (g, inner);

    const auto fillHeight = inner.getHeight() * scale.fraction (value);

    // Fills under half a pixel are skipped.
    if (fillHeight > 0.5f)
    {
        g.setColour (fillColourFor (learnState, fillColour != nullptr ? *fillColour : juce::Colour (palette::green), fillAlpha));
        g.fillRect (inner.withTop (inner.getBottom() - fillHeight));
    }

    if (ghostShown (learnState, ghostLevel, value))
    {
        // The band spans from the value to the ghost, and a 1 px line marks the ghost level
        // itself.
        const bool cut = value <= ghostLevel;
        const auto y1 = scale.yOf (value), y2 = scale.yOf (ghostLevel);
        g.setColour (ghostBandColour (cut, boostColour));
        g.fillRect (juce::Rectangle<float> (inner.getX(), juce::jmin (y1, y2), inner.getWidth(), std::abs (y2 - y1)));
        g.setColour (ghostLineColour (cut, boostColour));
        g.fillRect (inner.getX(), (float) juce::roundToInt (y2), inner.getWidth(), 1.0f);
    }

    g.setColour (juce::Colour (gridColour));
    // The size check skips grid lines when inner is too narrow for their 2 px insets.
    for (auto k : gridLevels (rangeMin, rangeMax))
        if (inner.getWidth() - 4.0f > 0.0f)
            g.fillRect (inner.getX() + 2.0f, (float) juce::roundToInt (scale.yOf (k)), inner.getWidth() - 4.0f, 1.0f);

    if (showScale && scaleWidth > 0.0f)
        drawScaleLabels (g, scale, area, scaleX, scaleWidth, scaleOnRight, referenceLevel);

    // The target is drawn only when it sits within 0.1 of the marker's level at most, so a
    // coinciding marker takes its place. A dark 2.5 px line under a 1.5 px coloured one keeps it
    // visible over the fill.
    if (tagAtTarget && targetLevel > drawnLevelFloor && std::abs (targetLevel - markerLevel) > 0.1f)
    {
        const auto ty = scale.yOf (targetLevel);
        g.setColour (juce::Colour (0x99000000));
        g.drawLine (inner.getX(), ty, inner.getRight(), ty, 2.5f);
        g.setColour (withAlphaByte (targetColour != nullptr ? *targetColour : juce::Colours::white, 0xe6));
        g.drawLine (inner.getX(), ty, inner.getRight(), ty, 1.5f);

        if (markerTag.isNotEmpty())
            drawTag (g, markerTag, inner.getRight(), ty);
    }

    if (markerLevel > drawnLevelFloor)
    {
        const auto my = scale.yOf (markerLevel);
        g.setColour (withAlphaByte (markerColour != nullptr ? *markerColour : juce::Colours::white, 0xf2));
        g.fillRect (inner.getX(), my - 1.0f, inner.getWidth(), 2.0f);

        // With tagAtTarget set, the tag belongs to the target line. If the target is hidden by a
        // coinciding marker, no tag is drawn.
        if (markerTag.isNotEmpty() && ! tagAtTarget)
            drawTag (g, markerTag, inner.getRight(), my);
    }

    if (learnState == learning)
    {
        g.setColour (withAlphaByte (juce::Colour (palette::accent), 0xe6));
        g.drawRect (inner, 1.0f);
    }
    else if (learnState == skipped)
    {
        // The Skip label fills a 6-unit slice at the bottom. Example: range -36..0 gives one sixth
        // of inner's height.
        const auto skipHeight = inner.getHeight() * 6.0f / (rangeMax - rangeMin);
        g.setFont (makeMonoFont (8.0f, juce::Font::bold));
        g.setColour (juce::Colour (palette::muted));
        g.drawText ("Skip", inner.withTop (inner.getBottom() - skipHeight), juce::Justification::centred, false);
    }

    // The value text is centred over the bar rather than over area, so a scale column does not
    // shift it.
    drawVerticalValueText (g, area, topRow, barLeft + width / 2.0f, value, learnState);

    // Peak columns are drawn last over the left and right halves of inner, so they tint everything
    // beneath.
    const auto halfWidth = inner.getWidth() / 2.0f;
    drawPeakColumn (g, inner.withWidth (halfWidth), peakLeft);
    drawPeakColumn (g, inner.withTrimmedLeft (halfWidth), peakRight);
}

namespace
{
    struct HorizontalScale
    {
        juce::Rectangle<float> bar;

        // This span is fixed, so the bars' rangeMin and rangeMax do not apply here. Example: -18
        // maps to the bar's midpoint.
        float fraction (float v) const { return juce::jlimit (0.0f, 1.0f, (v + 36.0f) / 36.0f); }
        float xOf (float v) const { return bar.getX() + bar.getWidth() * fraction (v); }
    };

    void drawTicks (juce::Graphics& g, const HorizontalScale& scale, bool labelBand, float referenceLevel)
    {
        const auto& bar = scale.bar;

        // Seven ticks, from -36 to 0 in steps of 6.
        for (int k = -36; k <= 0; k += 6)
        {
            const auto fx = scale.xOf ((float) k);

            if (bar.getHeight() - 4.0f > 0.0f)
            {
                g.setColour (juce::Colour (gridColour));
                g.fillRect ((float) juce::roundToInt (fx), bar.getY() + 2.0f, 1.0f, bar.getHeight() - 4.0f);
            }

            // Tick labels are skipped without a label band, and where the reference label will sit
            // within 0.5.
            if (! labelBand || std::abs ((float) k - referenceLevel) < 0.5f)
                continue;

            // End labels align inward so they stay over the bar: -36 runs right from its tick, 0
            // ends at its tick, and the others centre in a 24 px box.
            const auto boxX = k == -36 ? fx : (k == 0 ? fx - 24.0f : fx - 12.0f);
            const auto justification = k == -36 ? juce::Justification::centredLeft
                                     : k == 0   ? juce::Justification::centredRight
                                                : juce::Justification::centred;
            g.setFont (makeMonoFont (8.0f));
            g.setColour (juce::Colour (scaleTextColour));
            g.drawText (juce::String (k), juce::Rectangle<float> (boxX, bar.getY() - 9.0f, 24.0f, 9.0f), justification, false);
        }
    }
}

void paintHorizontalMeter (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption,
                           float value, float fillAlpha, int learnState, float ghostLevel,
                           float markerLevel, float targetLevel, float referenceLevel, bool tagTarget)
{
    value = finiteOrNoValue (value);
    ghostLevel = finiteOrNoValue (ghostLevel);
    markerLevel = finiteOrNoValue (markerLevel);
    targetLevel = finiteOrNoValue (targetLevel);
    referenceLevel = finiteOrNoValue (referenceLevel);

    auto bar = area;

    // The caption takes up to 80 px on the left. It turns bold accent while learning.
    if (caption.isNotEmpty())
    {
        const auto captionWidth = juce::jmin (80.0f, area.getWidth());
        bar.removeFromLeft (captionWidth);
        g.setFont (makeMonoFont (10.5f, learnState == learning ? juce::Font::bold : juce::Font::plain));
        g.setColour (juce::Colour (learnState == learning ? palette::accent : palette::muted));
        g.drawText (caption, juce::Rectangle<float> (area.getX() + 4.0f, area.getY(), juce::jmax (captionWidth - 8.0f, 0.0f), area.getHeight()),
                    juce::Justification::centredLeft, false);
    }

    // Only areas taller than 22 px reserve a 9 px band on top. labelBand is true only then,
    // because the caption trims the left side only.
    if (area.getHeight() > 22.0f)
        bar.removeFromTop (juce::jmin (area.getHeight(), 9.0f));

    const bool labelBand = bar.getY() - area.getY() >= 9.0f;
    const HorizontalScale scale { bar };
    fillMeterBackground (g, bar);

    const auto fillWidth = bar.getWidth() * scale.fraction (value);

    if (fillWidth > 0.5f)
    {
        g.setColour (fillColourFor (learnState, juce::Colour (palette::green), fillAlpha));
        g.fillRect (bar.withWidth (fillWidth));
    }

    if (ghostShown (learnState, ghostLevel, value))
    {
        const bool cut = value <= ghostLevel;
        const auto x1 = scale.xOf (value), x2 = scale.xOf (ghostLevel);
        // No boost colour is passed here, so a raised level uses the default green band.
        g.setColour (ghostBandColour (cut, nullptr));
        g.fillRect (juce::Rectangle<float> (juce::jmin (x1, x2), bar.getY(), std::abs (x2 - x1), bar.getHeight()));
        g.setColour (ghostLineColour (cut, nullptr));
        g.fillRect ((float) juce::roundToInt (x2), bar.getY(), 1.0f, bar.getHeight());
    }

    drawTicks (g, scale, labelBand, referenceLevel);

    // The reference line is always drawn. fraction clamps it inside the bar even when the
    // reference lies outside -36..0.
    const auto refX = scale.xOf (referenceLevel);
    g.setColour (withAlphaByte (juce::Colour (palette::accent), 0xcc));
    g.fillRect (refX - 0.75f, bar.getY(), 1.5f, bar.getHeight());

    if (labelBand)
    {
        g.setFont (makeMonoFont (8.0f, juce::Font::bold));
        g.setColour (withAlphaByte (juce::Colour (palette::accent), 0xe6));
        g.drawText (juce::String (juce::roundToInt (referenceLevel)), juce::Rectangle<float> (refX - 12.0f, bar.getY() - 9.0f, 24.0f, 9.0f),
                    juce::Justification::centred, false);
    }

    // Same visibility rule as the vertical target, but drawn as a plain line with no tag.
    if (tagTarget && targetLevel > drawnLevelFloor && std::abs (targetLevel - markerLevel) > 0.1f)
    {
        const auto tx = scale.xOf (targetLevel);
        g.setColour (juce::Colour (horizontalTargetColour));
        g.drawLine (tx, bar.getY(), tx, bar.getBottom(), 1.5f);
    }

    if (markerLevel > drawnLevelFloor)
    {
        const auto mx = scale.xOf (markerLevel);
        g.setColour (withAlphaByte (juce::Colours::white, 0xe6));
        g.fillRect (mx - 1.0f, bar.getY(), 2.0f, bar.getHeight());

        if (labelBand)
        {
            g.setFont (makeMonoFont (9.0f, juce::Font::bold));
            g.setColour (withAlphaByte (juce::Colours::white, 0xf2));
            // The marker label shows the level to one decimal and starts 3 px right of the marker,
            // inside the label band.
            g.drawText ("I " + juce::String (markerLevel, 1), juce::Rectangle<float> (mx + 3.0f, bar.getY() - 9.0f, 60.0f, 9.0f),
                        juce::Justification::centredLeft, false);
        }
    }

    if (learnState == learning)
    {
        g.setColour (withAlphaByte (juce::Colour (palette::accent), 0xe6));
        g.drawRect (bar, 1.0f);
    }
    else if (learnState == skipped)
    {
        g.setFont (makeMonoFont (10.5f, juce::Font::bold));
        g.setColour (juce::Colour (palette::muted));
        // Skip fills the leftmost sixth of the bar.
        g.drawText ("Skip", bar.withWidth (bar.getWidth() / 6.0f), juce::Justification::centred, false);
    }

    // Both texts are right-aligned in one box. The number is trimmed by 34 px so the LUFS suffix
    // fits to its right.
    const auto textBox = juce::Rectangle<float> (bar.getX() + 4.0f, bar.getY(), juce::jmax (bar.getWidth() - 8.0f, 0.0f), bar.getHeight());
    g.setFont (makeMonoFont (9.5f));
    g.setColour (juce::Colour (learnState == skipped ? palette::secondary : palette::muted));
    g.drawText (" LUFS", textBox, juce::Justification::centredRight, false);
    g.setFont (makeMonoFont (11.5f));
    g.setColour (juce::Colour (learnState == skipped ? palette::secondary : palette::text));
    g.drawText (meterValueText (value), textBox.withTrimmedRight (juce::jmin (textBox.getWidth(), 34.0f)),
                juce::Justification::centredRight, false);
}
