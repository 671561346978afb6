// The sidebar's section list behind its row widgets: the highlight of the shown or learning row,
// each row's badge, the " dB" after a signed gain and the level strip under the row.

#include "editor/EditorTexts.h"
#include "editor/KestruneEditor.h"

#include "ui/Fonts.h"

#include <algorithm>

void KestruneEditor::paintSectionList (juce::Graphics& g)
{
    // The atomic count is clamped to the slot range before it indexes the per-row arrays.
    const int count = std::clamp (processor.numSections.load(), 0, KestruneProcessor::numSectionSlots);

    for (int i = 0; i < count; ++i)
    {
        const auto index = (size_t) i;

        // A row with an empty badge rectangle has no layout yet and is not painted at all.
        if (rowBadgeRects[index].isEmpty())
            continue;

        const auto& row = sectionRowStates[index];
        const auto rect = rowRects[index];

        // The highlight follows the badge's colour rule: orange when learning, otherwise teal for
        // the shown section.
        if (! rect.isEmpty() && (row.learning || i == shownSection))
        {
            const auto c = juce::Colour (row.learning ? 0xffe0922f : 0xff7cf2c8);
            const juce::Rectangle<float> r ((float) rect.getX() + 1.0f, (float) rect.getY() + 1.0f,
                                            (float) std::max (0, rect.getWidth() - 2), (float) std::max (0, rect.getHeight() - 2));
            g.setColour (c.withAlpha ((juce::uint8) 0x1f));
            g.fillRoundedRectangle (r, 6.0f);
            g.setColour (c.withAlpha ((juce::uint8) 0xd9));
            g.drawRoundedRectangle (r, 6.0f, 1.5f);
        }

        drawSectionBadge (g, rowBadgeRects[index], i, 15.0f);

        // The text of this cell column is read as the row's gain.
        const auto& cell = sectionCells[6][index];
        const auto gain = cell.getText();

        // Only a signed value gets the " dB" suffix, so a placeholder text gets none.
        if (gain.startsWith ("+") || gain.startsWith ("-"))
        {
            // The gain is measured in the 16 pt font, and the smaller 14 pt suffix is raised by
            // the baseline offset so both texts share one baseline.
            const int d = textBaselineOffset (16.0f, 14.0f);
            const int tw = juce::roundToInt (makeMonoFont (16.0f, juce::Font::bold).getStringWidthFloat (gain));
            g.setColour (cell.findColour (juce::Label::textColourId));
            g.setFont (makeMonoFont (14.0f, juce::Font::bold));
            g.drawText (" dB", cell.getX() + tw, cell.getY() - d, 24, cell.getHeight(), juce::Justification::bottomLeft, false);
        }

        // The strip's background is always drawn, but the level only for complete rows.
        if (! rowMiniBarRects[index].isEmpty())
            drawMiniLevelBar (g, rowMiniBarRects[index].toFloat(), row.selfLufs, row.gainDb, row.complete);
    }
}
