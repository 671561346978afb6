// The chart's header: title, legend and the range badge, and how they share the width.
#include "ui/LearnHistoryChart.h"

#include "ui/Fonts.h"

namespace
{
    const juce::String titleText { "LEARN HISTORY" };
    const juce::Colour grey { 0xff7e7f83 };
    // swatchAllowance is the fixed width of a swatch. Both measuring and painting use it, so the
    // layout matches what is drawn.
    constexpr float swatchAllowance = 20.0f, legendBadgeGap = 12.0f, badgePadding = 7.0f;
    constexpr int badgeTop = 8, badgeHeight = 16;
    constexpr float rightMargin = 16.0f;

    juce::Font titleFont() { return makeMonoFont (16.0f, juce::Font::bold); }
    juce::Font legendFont() { return makeMonoFont (11.0f, juce::Font::bold); }
    juce::Font badgeFont() { return makeMonoFont (10.0f, juce::Font::bold); }

    // The monospace face has no full-width parentheses; they come from the Japanese face.
    juce::Font bracketFont() { return makeJapaneseBoldFont (11.0f); }

    struct LegendItem
    {
        juce::String text;          // empty for a swatch
        juce::Colour colour;
        float thickness = 0.0f;     // swatches only
        bool bracket = false;
    };

    LegendItem text (const juce::String& t, juce::Colour c) { return { t, c, 0.0f, false }; }
    LegendItem swatch (juce::Colour c, float thickness) { return { {}, c, thickness, false }; }
    // Bracket items are always grey and are measured and drawn with the bracket font.
    LegendItem bracket (const char* utf8) { return { juce::String (juce::CharPointer_UTF8 (utf8)), grey, 0.0f, true }; }

    // layoutHeader calls this to measure and paintHeader calls it to draw. Given the same
    // arguments, both see the same items in the same order.
    std::vector<LegendItem> legendItems (bool instMode, bool targetShown, const juce::String& extra)
    {
        const auto own = juce::Colour (0xff78ffd6).withAlpha ((juce::uint8) 0xe6);
        const auto gain = juce::Colour (0xffe0922f).withAlpha ((juce::uint8) 0xf2);
        // The list always opens with a bracket, the own-level swatch and the own label, and ends
        // with the closing bracket.
        std::vector<LegendItem> items { bracket ("\xef\xbc\x88"), swatch (own, 1.8f), text (instMode ? "INST" : "VOCAL", own) };

        // extra is non-empty only for the gain-overlay candidates chosen in layoutHeader.
        if (extra.isNotEmpty())
            items.insert (items.end(), { text (" ", grey), swatch (gain, 1.6f), text (extra, gain) });

        // The target entry needs inst mode and the partner entry needs vocal mode, so at most one
        // of the two appears.
        if (instMode && targetShown)
        {
            const auto target = juce::Colour (0xffc7ceda).withAlpha (0.85f);
            items.insert (items.end(), { text (" ", grey), swatch (target, 1.2f), text ("TARGET LUFS", target) });
        }
        if (! instMode)
        {
            const auto partner = juce::Colour (0xffc7ceda).withAlpha ((juce::uint8) 0xb2);
            items.insert (items.end(), { text (" ", grey), swatch (partner, 1.2f), text ("INST", partner) });
        }
        items.push_back (bracket ("\xef\xbc\x89"));
        return items;
    }

    // A swatch has a fixed width. Text is measured with the font it will be drawn in.
    float itemWidth (const LegendItem& item)
    {
        if (item.text.isEmpty())
            return swatchAllowance;
        return (item.bracket ? bracketFont() : legendFont()).getStringWidthFloat (item.text);
    }

    float legendWidth (const std::vector<LegendItem>& items)
    {
        float width = 0.0f;
        for (const auto& item : items)
            width += itemWidth (item);
        return width;
    }
}

LearnHistoryChart::HeaderLayout LearnHistoryChart::layoutHeader() const
{
    // The title is drawn from x = 16, and 12 more units of gap follow it. The legend may not start
    // left of titleEnd.
    const float titleEnd = titleFont().getStringWidthFloat (titleText) + 16.0f + 12.0f;
    const auto longRange = formatRangeLong(), shortRange = formatRangeShort();
    const juce::String own = instMode ? "INST" : "VOCAL";

    // The candidates run from widest to narrowest, and the first one that fits is kept.
    std::vector<std::pair<juce::String, juce::String>> candidates; // legend extra, badge text
    if (gainOverlayShown)
        candidates = { { own + "+TOTAL GAIN", longRange }, { own + "+TOTAL", longRange }, { own + "+TOTAL", shortRange } };
    else if (instMode)
        candidates = { { {}, longRange } };
    else
        candidates = { { {}, longRange }, { {}, shortRange } };

    HeaderLayout layout;
    // The layout is written before the fit check, so when nothing fits, the last and narrowest
    // candidate stays, even if it overlaps the title. For example, a vocal learn with the gain
    // overlay tries "VOCAL+TOTAL GAIN" with the long range, then "VOCAL+TOTAL", then "VOCAL+TOTAL"
    // with the short range.
    for (const auto& [extra, badge] : candidates)
    {
        const float legend = legendWidth (legendItems (instMode, targetShown, extra));
        const float badgeWidth = badgeFont().getStringWidthFloat (badge) + 2.0f * badgePadding;
        layout.legendExtra = extra;
        layout.badgeText = badge;
        // The legend and badge are right-aligned together: legend, a 12-unit gap, badge, then a
        // 16-unit margin. For example, width 600, legend 250 and badge 90 give legendX = 600 - 16
        // - 352 = 232.
        layout.legendX = (float) getWidth() - rightMargin - (legendBadgeGap + legend + badgeWidth);
        // The badge starts where the legend ends plus the gap, at a fixed top and height, rounded
        // to whole units.
        layout.badgeBounds = { juce::roundToInt (layout.legendX + legend + legendBadgeGap), badgeTop,
                               juce::roundToInt (badgeWidth), badgeHeight };
        if (layout.legendX >= titleEnd)
            break;
    }
    return layout;
}

void LearnHistoryChart::paintHeader (juce::Graphics& g, const HeaderLayout& layout) const
{
    g.setColour (grey);
    g.setFont (titleFont());
    g.drawText (titleText, juce::Rectangle<float> (16.0f, 7.0f, 200.0f, 18.0f), juce::Justification::centredLeft, true);

    // Painting advances x by the same widths legendWidth summed, so the last item ends where the
    // badge gap begins.
    float x = layout.legendX;
    for (const auto& item : legendItems (instMode, targetShown, layout.legendExtra))
    {
        g.setColour (item.colour);
        if (item.text.isEmpty())
        {
            // The swatch's line is drawn from 3 to 17 units into its 20-unit allowance.
            g.drawLine (x + 3.0f, 16.0f, x + 17.0f, 16.0f, item.thickness);
            x += swatchAllowance;
            continue;
        }
        const float width = itemWidth (item);
        g.setFont (item.bracket ? bracketFont() : legendFont());
        // The box is 3 units wider than the measured text and draws without ellipses, so rounding
        // in the measurement does not cut off the text.
        g.drawText (item.text, juce::Rectangle<float> (x, 7.0f, width + 3.0f, 18.0f), juce::Justification::centredLeft, false);
        x += width;
    }

    const auto badge = layout.badgeBounds.toFloat();
    // Hovering the badge raises the opacity of its fill, border and text.
    g.setColour (juce::Colour (0xff171c22).withAlpha (badgeHovered ? 0.95f : 0.75f));
    g.fillRoundedRectangle (badge, 4.0f);
    g.setColour (juce::Colours::white.withAlpha (badgeHovered ? 0.55f : 0.22f));
    g.drawRoundedRectangle (badge.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (badgeHovered ? grey : grey.withAlpha ((juce::uint8) 0xe0));
    g.setFont (badgeFont());
    g.drawText (layout.badgeText, badge, juce::Justification::centred, false);
}
