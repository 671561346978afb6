// What the editor draws behind its widgets: background bands, the meter rail with its captions,
// the sidebar, the panel boxes, the VOCAL panel's badge and, by role, the quick start guide, the
// INST status view or the role-conflict notice.

#include "editor/KestruneEditor.h"

#include <algorithm>

namespace
{
// ARGB colours: background fills the whole editor, band the title and footer bands, panel the
// boxes and side areas, line the 1-px separators.
constexpr juce::uint32 background = 0xff0e1217, band = 0xff090c10, panel = 0xff181a1d, line = 0xff242b26;

// The half-pixel offset puts the 1-px stroke on pixel centres, and the size shrinks by one so the
// stroke stays inside r; empty rectangles clamp to zero rather than going negative.
void outlinePanel (juce::Graphics& g, juce::Rectangle<int> r)
{
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
    g.drawRoundedRectangle ((float) r.getX() + 0.5f, (float) r.getY() + 0.5f, (float) std::max (0, r.getWidth() - 1),
                            (float) std::max (0, r.getHeight() - 1), 6.0f, 1.0f);
}

void fillPanel (juce::Graphics& g, juce::Rectangle<int> r)
{
    // The fill and the outline share the 6-px corner radius, so the outline traces the filled
    // shape.
    g.setColour (juce::Colour (panel));
    g.fillRoundedRectangle (r.toFloat(), 6.0f);
    outlinePanel (g, r);
}

// Two boxes side by side with a 10-px gap.
void paintPanelPair (juce::Graphics& g, juce::Rectangle<int> r)
{
    // For a width of 410, half is 200: the left box spans x..x+200 and the right box ends at
    // getRight(), leaving a 10-px gap. An odd width such as 411 still gives 200, so the gap
    // becomes 11.
    const int half = std::max (0, (r.getWidth() - 10) / 2);
    fillPanel (g, r.withWidth (half));
    fillPanel (g, r.withX (r.getRight() - half).withWidth (half));
}

// One box with two column separators.
void paintPanelColumns (juce::Graphics& g, juce::Rectangle<int> r)
{
    fillPanel (g, r);
    // The separators sit inside a 14-px inset on each side. For a width of 328, iw is 300, so the
    // lines fall at x+114 and x+214. For a height of 124, length is 124-24-30 = 70.
    const int iw = std::max (0, r.getWidth() - 28);
    const int length = std::max (0, std::max (0, r.getHeight() - 24) - 30);

    // Boxes too short for a positive separator length get no separators.
    if (length <= 0)
        return;

    g.setColour (juce::Colour (line));
    for (int column : { 1, 2 })
        g.fillRect (r.getX() + 14 + column * (iw / 3), r.getY() + 12, 1, length);
}

void drawBrandLogo (juce::Graphics& g, const juce::Drawable* logo, int w, int h, int F)
{
    if (logo == nullptr)
        return;

    constexpr float logoWidth = 75.486336f, logoHeight = 14.5f;
    // The logo is drawn at its fixed size, centred horizontally in the editor and vertically in
    // the footer band of height F; onlyReduceInSize means it can shrink but never grows.
    logo->drawWithin (g, { ((float) w - logoWidth) / 2.0f, (float) (h - F) + ((float) F - logoHeight) / 2.0f, logoWidth, logoHeight },
                      juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}

// The product title at the left of the title band, 12 px high at its own aspect.
void drawTitleArtwork (juce::Graphics& g, const juce::Drawable* artwork)
{
    if (artwork == nullptr)
        return;

    const auto bounds = artwork->getDrawableBounds();
    // The width keeps the artwork's aspect at a 12-px height. Bounds of 100x20 give 12*100/20 = 60
    // px. The width is capped at 238, and artwork with zero height falls back to 238.
    const float width = std::min (238.0f, bounds.getHeight() > 0.0f ? 12.0f * bounds.getWidth() / bounds.getHeight() : 238.0f);
    artwork->drawWithin (g, { 20.0f, 17.0f, width, 12.0f },
                         juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}
} // namespace

void KestruneEditor::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // H is the title band and F the footer band, both clamped to the window height so a very short
    // editor draws no band past its bottom.
    const int H = std::min (h, 46), F = std::min (h, 26);

    // The footer band is painted before the title band, so where the two overlap in a short window
    // the title band covers it.
    g.fillAll (juce::Colour (background));
    g.setColour (juce::Colour (band));
    g.fillRect (0, h - F, w, F);
    g.setColour (juce::Colour (line));
    g.fillRect (0, h - F, w, 1);
    drawBrandLogo (g, brandLogo.get(), w, h, F);
    g.setColour (juce::Colour (band));
    g.fillRect (0, 0, w, H);

    // contentHeight is the strip between the two bands: for h = 400 it is 400-46-26 = 328. When h
    // is below 46, h-H is 0 and so is the content.
    const int contentHeight = h - H - std::min (h - H, 26);

    if (showsMatchingControls())
    {
        // The meter rail sits at the right edge, meterAreaWidth() wide but never wider than the
        // editor, with a separator on its left edge.
        const int m = std::min (meterAreaWidth(), w);
        g.setColour (juce::Colour (panel));
        g.fillRect (w - m, H, m, contentHeight);
        g.setColour (juce::Colour (line));
        g.fillRect (w - m, H, 1, contentHeight);

        if (! sidebarRect.isEmpty())
        {
            // The sidebar has a fixed 296-px width; its right separator is drawn just past it at x
            // = sw.
            const int sw = std::min (w, 296);
            g.setColour (juce::Colour (panel));
            g.fillRect (0, H, sw, contentHeight);
            g.setColour (juce::Colour (line));
            g.fillRect (sw, H, 1, contentHeight);

            if (! sidebarHeaderRect.isEmpty())
                g.fillRect (sidebarHeaderRect.getX(), sidebarHeaderRect.getBottom(), sidebarHeaderRect.getWidth(), 1);
        }

        paintMeterCaptions (g);
    }

    const juce::Rectangle<int> content (0, H, w, contentHeight);

    // Only these two role states paint into the content area here; the INST status view is painted
    // later by paintInstStatus.
    if (currentRole() == KestruneProcessor::roleNone)
        drawQuickStartGuide (g, content);
    else if (currentRole() == KestruneProcessor::roleInst && processor.roleConflict.load())
        paintConflictNotice (g, content);

    // Each role's pair box and column box are painted only when layout has given them a non-empty
    // rectangle, so the layout decides which role's panels appear.
    for (auto [pair, columns] : { std::pair { instValuesRect, instGainRect }, std::pair { vocalValuesRect, vocalGainRect } })
    {
        if (! pair.isEmpty())
            paintPanelPair (g, pair);

        if (! columns.isEmpty())
            paintPanelColumns (g, columns);
    }

    // The title artwork and the line under the title band come after the panels, so they stay on
    // top of anything painted over that edge.
    drawTitleArtwork (g, titleArtwork.get());
    g.setColour (juce::Colour (line));
    g.fillRect (0, H, w, 1);

    paintInstStatus (g);

    const int sections = processor.numSections.load();

    // The badge index is clamped to the section count: shownSection 5 with 3 sections shows
    // section 2, and 0 sections skips the badge.
    if (currentRole() == KestruneProcessor::roleVocal && ! vocalBadgeRect.isEmpty() && sections > 0)
        drawSectionBadge (g, vocalBadgeRect, std::clamp ((int) shownSection, 0, sections - 1), 20.0f);
}
