/*
 * Lays out a juce::PopupMenu and all its submenus side by side and paints them into one picture
 * with the given look-and-feel. collectColumns walks the menu depth-first and measures each menu
 * into a MenuColumn of item pointers and heights. writeMenu adds up the column widths with 12 px
 * gaps and takes the tallest column as the height. It then paints each column inside a
 * PaintedSheet by moving the origin to that column and clipping to it. The columns hold pointers
 * into the menu's items, so the menu must stay alive until the picture is written.
 */
#include "MenuSheet.h"

#include <algorithm>
#include <vector>

namespace pictures
{
namespace
{
// `items` and `heights` run in parallel: heights[i] is the ideal height that the look-and-feel
// gave for *items[i].
struct MenuColumn
{
    std::vector<const juce::PopupMenu::Item*> items;
    std::vector<int> heights;
    int width = 0, height = 0;
};

MenuColumn measureColumn (const juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    MenuColumn column;
    // Starting at 12 gives 6 px of padding above the items and 6 px below, matching the y = 6
    // start in paintColumn.
    column.height = 12;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSize (item.text, item.isSeparator, 0, w, h);
        column.items.push_back (&item);
        column.heights.push_back (h);
        // Each item's ideal width gets 40 px added. An 80 px item makes the column 120 wide, and
        // the 160 minimum below then raises it to 160.
        column.width = std::max (column.width, w + 40);
        column.height += h;
    }

    column.width = std::max (column.width, 160);
    return column;
}

void paintColumn (juce::Graphics& g, const MenuColumn& column, juce::LookAndFeel& look, int highlightedId)
{
    look.drawPopupMenuBackground (g, column.width, column.height);
    int y = 6;

    for (size_t i = 0; i < column.items.size(); ++i)
    {
        const auto& item = *column.items[i];
        const juce::Rectangle<int> area (0, y, column.width, column.heights[i]);

        // Section headers have their own drawing call. Every other item, separators included, goes
        // through drawPopupMenuItem.
        if (item.isSectionHeader)
            look.drawPopupMenuSectionHeader (g, area, item.text);
        else
            look.drawPopupMenuItem (g, area, item.isSeparator, item.isEnabled,
                                    highlightedId != 0 && item.itemID == highlightedId, item.isTicked,
                                    item.subMenu != nullptr, item.text, item.shortcutKeyDescription,
                                    item.image.get(), item.colour == juce::Colour() ? nullptr : &item.colour);

        y += column.heights[i];
    }
}

// The menu first, then each submenu in the order its parent lists them.
void collectColumns (const juce::PopupMenu& menu, juce::LookAndFeel& look, std::vector<MenuColumn>& out)
{
    // This walk is depth-first: a submenu's own submenus come right after it, before its later
    // siblings.
    out.push_back (measureColumn (menu, look));

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
            collectColumns (*sub, look, out);
}
} // namespace

void writeMenu (PictureWriter& writer, const juce::String& name, const juce::PopupMenu& menu,
                juce::LookAndFeel& look, int highlightedId)
{
    std::vector<MenuColumn> columns;
    collectColumns (menu, look, columns);

    constexpr int gap = 12;
    // Width starts with one gap and adds each column plus a gap. Columns of 160 and 200 give 12 +
    // 172 + 212 = 396.
    int width = gap, height = 0;
    for (const auto& column : columns)
    {
        width += column.width + gap;
        height = std::max (height, column.height);
    }

    // The height adds a gap above and below the tallest column. The lambda refers to `columns` and
    // `look` by reference.
    PaintedSheet sheet (width, height + 2 * gap, [&] (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xff14181c));
        int x = gap;

        for (const auto& column : columns)
        {
            // Saving the state lets the origin and clip for this column revert before the next
            // column is painted.
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin ({ x, gap });
            g.reduceClipRegion (0, 0, column.width, column.height);
            paintColumn (g, column, look, highlightedId);
            x += column.width + gap;
        }
    });

    writer.write (name, sheet);
}
} // namespace pictures
