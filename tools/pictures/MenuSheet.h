#pragma once

#include "PictureSet.h"

// Paints a real juce::PopupMenu as it would open: every item (headers, separators, ticks,
// disabled items, submenu arrows) drawn by the given look-and-feel. Each submenu is painted
// beside its parent. `highlightedId` draws that item as hovered.
namespace pictures
{
    void writeMenu (PictureWriter& writer, const juce::String& name, const juce::PopupMenu& menu,
                    juce::LookAndFeel& look, int highlightedId = 0);
}
