/*
 * Declares a look-and-feel on top of FlatLookAndFeel that takes over how popup menus are drawn and
 * sized: background, items, section headers, menu font, item size and border. itemFont and
 * headerFont are static, so the face chosen for a string can be had without an instance and
 * matches what the menu draws.
 */
#pragma once

#include "ui/FlatLookAndFeel.h"

// The plug-in's popup menus: square dark panels, teal highlight, Japanese items in the
// Japanese face.
class SettingsMenuLF : public FlatLookAndFeel
{
public:
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;
    int getPopupMenuBorderSize() override;

    static juce::Font itemFont (const juce::String& text);
    static juce::Font headerFont (const juce::String& name);
};
