/*
 * Draws popup menus as a filled panel with a 1 px border. Separators are thin lines. Items have a
 * tick column on the left, one line of text, and a chevron for submenus. Section headers are muted
 * text over a rule. Item and header text uses the Japanese face when the string contains Japanese
 * and the wide sans face otherwise. getIdealPopupMenuItemSize measures in the same face that
 * drawPopupMenuItem draws in, so widths match the drawn glyphs.
 */
#include "ui/SettingsMenuLF.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
    // Strokes a right-pointing chevron around the column's centre. It runs from a quarter size
    // left of centre and half size above itemCentreY, to 0.35 size right of centre, then to half
    // size below.
    void drawSubMenuChevron (juce::Graphics& g, juce::Rectangle<float> column, float itemCentreY, float size,
                             juce::Colour colour)
    {
        const auto c = column.getCentreX();
        juce::Path chevron;
        chevron.startNewSubPath (c - size / 4.0f, itemCentreY - size / 2.0f);
        chevron.lineTo (c + 0.35f * size, itemCentreY);
        chevron.lineTo (c - size / 4.0f, itemCentreY + size / 2.0f);
        g.setColour (colour);
        g.strokePath (chevron, juce::PathStrokeType (1.6f));
    }
}

juce::Font SettingsMenuLF::itemFont (const juce::String& text)
{
    // The face is chosen per string, and the Japanese face is given 2 units more than the sans
    // face.
    return containsJapaneseText (text) ? makeJapaneseFont (14.0f) : makeWideSansFont (12.0f);
}

juce::Font SettingsMenuLF::headerFont (const juce::String& name)
{
    return containsJapaneseText (name) ? makeJapaneseFont (13.0f) : makeWideSansFont (11.0f);
}

juce::Font SettingsMenuLF::getPopupMenuFont()
{
    return makeWideSansFont (12.0f);
}

int SettingsMenuLF::getPopupMenuBorderSize()
{
    return 6;
}

void SettingsMenuLF::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (juce::Colour (palette::raised));
    g.fillRect (0, 0, width, height);
    g.setColour (juce::Colour (palette::line));
    g.drawRect (0, 0, width, height, 1);
}

void SettingsMenuLF::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                int& idealWidth, int& idealHeight)
{
    // A separator takes a fixed 50 x 9 box whatever its text.
    if (isSeparator)
    {
        idealWidth = 50;
        idealHeight = 9;
        return;
    }

    const auto menuFont = getPopupMenuFont();
    auto shrink = 1.0f;
    int itemHeight = standardMenuItemHeight;

    // A standard height below 1 means none was given, so the item is 1.3 font heights tall; a font
    // height of 12 gives 16 (from 15.6). Otherwise a font taller than the standard height divided
    // by 1.3 is scaled down. For example, a standard height of 13 allows 10, so a 12 font is
    // scaled by 10/12.
    if (standardMenuItemHeight < 1)
        itemHeight = juce::roundToInt (1.3f * menuFont.getHeight());
    else if (menuFont.getHeight() > (float) standardMenuItemHeight / 1.3f)
        shrink = (float) standardMenuItemHeight / 1.3f / menuFont.getHeight();

    // The text is measured in the face it is drawn in: the menu font has no Japanese glyphs
    // and would measure their missing-glyph boxes instead.
    const auto textFont = itemFont (text);
    const auto measured = textFont.withHeight (textFont.getHeight() * shrink);

    // The width is the text width plus two item heights plus 28 px. For example, 80.3 px of text
    // at item height 28 gives 81 + 56 + 28 = 165.
    idealWidth = (int) std::ceil (measured.getStringWidthFloat (text)) + 2 * itemHeight + 28;
    // An item is never shorter than 28 px, even when the standard height is smaller.
    idealHeight = juce::jmax (itemHeight, 28);
}

void SettingsMenuLF::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                        bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                        bool hasSubMenu, const juce::String& text, const juce::String&,
                                        const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (juce::Colour (palette::line));
        g.fillRect ((float) area.getX() + 8.0f, (float) area.getY() + (float) area.getHeight() / 2.0f,
                    juce::jmax ((float) area.getWidth() - 16.0f, 0.0f), 1.0f);
        return;
    }

    // The highlight box is inset 3 px left and right and 1 px top and bottom, clamped at zero for
    // tiny areas.
    const auto box = juce::Rectangle<int> (area.getX() + 3, area.getY() + 1,
                                           juce::jmax (area.getWidth() - 6, 0), juce::jmax (area.getHeight() - 2, 0));
    // An inactive item is never highlighted, and its text falls back to the secondary colour.
    const bool highlighted = isHighlighted && isActive;
    auto textColour = juce::Colour (isActive ? palette::text : palette::secondary);

    if (highlighted)
    {
        g.setColour (juce::Colour (palette::accent));
        g.fillRoundedRectangle (box.toFloat(), palette::cornerRadius);
        textColour = juce::Colour (palette::windowBg);
    }

    const auto font = itemFont (text);
    auto columns = box.reduced (10, 0).toFloat();
    // The tick column is the font height in whole pixels, placed after 10 px of side padding and
    // followed by a 4 px gap. It is reserved whether or not the item is ticked, so ticked and
    // unticked texts start at the same x.
    const auto tickWidth = (float) juce::roundToInt (font.getHeight());
    const auto tickColumn = columns.removeFromLeft (tickWidth);
    columns.removeFromLeft (4.0f);

    if (isTicked)
    {
        const auto boxHeight = (float) box.getHeight();
        // The tick is fitted into a box that starts a fifth into the column. The box is 0.6 of the
        // column wide and covers the middle half of the item height.
        const auto tickArea = juce::Rectangle<float> (tickColumn.getX() + tickWidth / 5.0f, (float) box.getY() + boxHeight / 4.0f,
                                                      0.6f * tickWidth, boxHeight / 2.0f);
        const auto tick = getTickShape (1.0f);
        g.setColour (highlighted ? juce::Colour (palette::windowBg) : juce::Colour (palette::accent));
        g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }

    if (hasSubMenu)
    {
        const auto arrowSize = 0.55f * font.getHeight();
        // The chevron column is cut from the right of the text area and never wider than what is
        // left, so the text stops before the arrow.
        const auto arrowColumn = columns.removeFromRight (juce::jmin (columns.getWidth(), arrowSize + 6.0f));
        drawSubMenuChevron (g, arrowColumn, box.toFloat().getCentreY(), arrowSize, textColour);
    }

    g.setFont (font);
    g.setColour (textColour);
    // The text is fitted to a single line inside what remains of the columns.
    g.drawFittedText (text, columns.toNearestInt(), juce::Justification::centredLeft, 1);
}

void SettingsMenuLF::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                 const juce::String& sectionName)
{
    const auto font = headerFont (sectionName);
    // Header text is indented by the font height plus 4 px (capped at the usable width) plus 13
    // px, and 6 px are left below for the rule. For example, a 200x24 area with font height 12
    // gives usable 174 and indent 16, so the text box sits at x+29, 158 wide and 16 tall.
    const auto usable = juce::jmax (area.getWidth() - 26, 0);
    const auto indent = juce::jmin (usable, juce::roundToInt (font.getHeight()) + 4);
    const auto inner = juce::jmax (area.getHeight() - 2, 0);
    const auto textArea = juce::Rectangle<int> (area.getX() + indent + 13, area.getY() + 1,
                                                usable - indent, inner - juce::jmin (inner, 6));

    g.setFont (font);
    g.setColour (juce::Colour (palette::muted));
    g.drawFittedText (sectionName, textArea, juce::Justification::centredLeft, 1);

    g.setColour (juce::Colour (palette::line));
    // A 1 px rule runs directly under the header's text box, exactly as wide.
    g.fillRect (textArea.getX(), textArea.getBottom(), textArea.getWidth(), 1);
}
