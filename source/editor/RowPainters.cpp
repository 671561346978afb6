// The small drawing routines of the editor's painting: a section's lettered badge, the level
// strip under a sidebar row, the caption above a meter bar and a bullet of the quick start guide.
// They draw only.

#include "editor/KestruneEditor.h"

#include "ui/Fonts.h"

#include <algorithm>
#include <cmath>

namespace
{
// Link groups 1 to 3 each get their own ring colour. Any other group falls back to a dark grey,
// but the badge draws a ring only for groups above 0.
juce::Colour linkRingColour (int group)
{
    switch (group)
    {
        case 1: return juce::Colour (0xffc04a4a);
        case 2: return juce::Colour (0xff3ecf82);
        case 3: return juce::Colour (0xff4a82c0);
        default: return juce::Colour (0xff2a322c);
    }
}

// Returns the outline of a rounded rectangle cut into 3 px dashes with 3 px gaps and stroked at
// 1.2 px. It is a filled shape, which is why the badge paints it with fillPath.
juce::Path dashedOutline (juce::Rectangle<float> r, float corner)
{
    juce::Path outline, dashed;
    outline.addRoundedRectangle (r, corner);
    const float dashes[] { 3.0f, 3.0f };
    juce::PathStrokeType (1.2f).createDashedStroke (dashed, outline, dashes, 2);
    return dashed;
}
} // namespace

void KestruneEditor::drawSectionBadge (juce::Graphics& g, juce::Rectangle<int> box, int index, float fontSize) const
{
    // Empty boxes and indices outside the section slots draw nothing, so sectionRowStates is never
    // indexed out of range.
    if (box.getWidth() <= 0 || box.getHeight() <= 0 || index < 0 || index >= KestruneProcessor::numSectionSlots)
        return;

    const auto b = box.toFloat();
    const float w = b.getWidth(), h = b.getHeight();
    // The corner radius is 22 % of the width, capped at 8 px: a 20 px badge gets 4.4 px.
    const float r = std::min (0.22f * w, 8.0f);
    const auto& row = sectionRowStates[(size_t) index];
    // The box is inset 0.75 px so the 1.5 px dashed edge and link ring stay inside it.
    const auto inset = juce::Rectangle<float> (b.getX() + 0.75f, b.getY() + 0.75f, std::max (0.0f, w - 1.5f), std::max (0.0f, h - 1.5f));
    auto letterColour = juce::Colour (0xff7e7f83);

    // A learning row takes orange over teal even when it is also shown. Filled badges use a dark
    // letter for contrast.
    if (row.learning || row.shown)
    {
        g.setColour (juce::Colour (row.learning ? 0xffe0922f : 0xff7cf2c8));
        g.fillRoundedRectangle (b, r);
        letterColour = juce::Colour (0xff0e1217);
    }
    else if (row.complete)
    {
        // A complete row gets a slightly darker fill when the badge is drawn small, that is with a
        // font under 20.
        g.setColour (juce::Colour (fontSize < 20.0f ? 0xff1f2226 : 0xff2a322c));
        g.fillRoundedRectangle (b, r);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f), r, 1.0f);
        letterColour = juce::Colours::white;
    }
    else
    {
        g.setColour (juce::Colour (0xff7e7f83));
        g.fillPath (dashedOutline (inset, r));
    }

    // The link ring is drawn on top of any of the three states.
    if (row.linkGroup > 0)
    {
        g.setColour (linkRingColour (row.linkGroup));
        g.drawRoundedRectangle (inset, std::max (0.0f, r - 0.75f), 1.5f);
    }

    g.setColour (letterColour);
    g.setFont (makeMonoFont (fontSize + 1.5f, juce::Font::bold));
    // The letter comes from the index: index 0 gives 'A', index 2 gives 'C'.
    g.drawText (juce::String::charToString ((juce::juce_wchar) ('A' + index)), box, juce::Justification::centred, false);
}

void KestruneEditor::drawMiniLevelBar (juce::Graphics& g, juce::Rectangle<float> bar, float level, float gainDb, bool showLevel)
{
    g.setColour (juce::Colour (0xff242b26));
    g.fillRect (bar);

    if (! showLevel)
        return;

    // The bar spans -30 to -10 dB.
    const auto position = [bar] (float v) { return bar.getX() + bar.getWidth() * std::clamp ((v + 30.0f) / 20.0f, 0.0f, 1.0f); };
    // The fill runs to the current level. A level of -20 dB, for example, maps to (−20 + 30) / 20
    // = 0.5, so it fills half the bar.
    const float xf = position (level);
    g.setColour (juce::Colour (0xf27cf2c8));
    g.fillRect (bar.withWidth (std::max (0.0f, xf - bar.getX())));

    // The target is the level plus the gain, kept within the bar's range. At -25 dB with +8 dB
    // gain it is -17 dB, which is 65 % of the width.
    const float xt = position (std::clamp (level + gainDb, -30.0f, -10.0f));

    // Gaps under half a pixel are skipped. A raise shows orange between the two points and a cut
    // shows grey.
    if (std::abs (xt - xf) > 0.5f)
    {
        g.setColour (juce::Colour (xt > xf ? 0xebe0922f : 0xff4a4d51));
        g.fillRect (bar.withX (std::min (xt, xf)).withWidth (std::abs (xt - xf)));
    }

    // The marker stands 2 px above and below the bar, with a dark 3 px backing under an orange 1.5
    // px line so it shows on any fill.
    const float hm = bar.getHeight() + 4.0f;
    const float top = bar.getY() + bar.getHeight() / 2.0f - hm / 2.0f;
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x8c));
    g.fillRect (xt - 1.5f, top, 3.0f, hm);
    g.setColour (juce::Colour (0xffe0922f));
    g.fillRect (xt - 0.75f, top, 1.5f, hm);
}

void KestruneEditor::drawMeterCaption (juce::Graphics& g, const MeterBarBase& meter, const juce::String& text, bool hasScale, bool scaleAtRight) const
{
    if (! meter.isVisible() || meter.getWidth() <= 0 || meter.getHeight() <= 0)
        return;

    constexpr int scaleWidth = 22;
    int x = meter.getX(), width = meter.getWidth();

    // The 22 px scale is kept out of the caption width. When the scale is on the left, the caption
    // also moves right past it.
    if (hasScale)
    {
        width -= scaleWidth;

        if (! scaleAtRight)
            x += scaleWidth;
    }

    drawCaptionText (g, text, { x, meterCaptionTop, width, 18 });
}

void KestruneEditor::drawCaptionText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    // Japanese text needs the Japanese bold font, because the mono font is used only for Latin
    // captions.
    g.setFont (containsJapaneseText (text) ? makeJapaneseBoldFont (16.0f) : makeMonoFont (13.0f, juce::Font::bold));
    // The caption stays on one line and may be squeezed horizontally to 85 % before it is cut
    // short.
    g.drawFittedText (text, area, juce::Justification::centred, 1, 0.85f);
}

float KestruneEditor::drawGuideBullet (juce::Graphics& g, const juce::TextLayout& item, GuideColumn& column)
{
    g.setColour (juce::Colour (0xfff5d54a));
    const float r = column.bulletRadius;
    // The dot sits 0.6 of a line height below the item's top, on its first line.
    g.fillEllipse (column.bulletX - r, column.y + column.lineHeight * 0.6f - r, 2.0f * r, 2.0f * r);
    item.draw (g, { column.textX, column.y, column.textWidth, item.getHeight() });
    // Advances the shared column past the item, so the caller adds only the gap before the next
    // bullet.
    column.y += item.getHeight();
    return column.y;
}
