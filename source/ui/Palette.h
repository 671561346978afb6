#pragma once

#include <juce_graphics/juce_graphics.h>

// The colours every widget of both editors draws with (ARGB).
namespace palette
{
    constexpr juce::uint32 text           = 0xffeaefe9; // primary text
    constexpr juce::uint32 textHover      = 0xffeef2ed;
    constexpr juce::uint32 secondary      = 0xff7e7f83; // secondary text, inactive elements ("grey")
    constexpr juce::uint32 muted          = 0xff828d85; // icons, section headers, captions
    constexpr juce::uint32 accent         = 0xff7cf2c8; // teal
    constexpr juce::uint32 accentTrack    = 0x667cf2c8;
    constexpr juce::uint32 orange         = 0xffe0922f;
    constexpr juce::uint32 green          = 0xff3ecf82;
    constexpr juce::uint32 surfaceDeepest = 0xff090c10;
    constexpr juce::uint32 windowBg       = 0xff0e1217;
    constexpr juce::uint32 dialogDimmer   = 0xeb0e1217;
    constexpr juce::uint32 raised         = 0xff171c22; // menus, call-outs, dialogs, text boxes
    constexpr juce::uint32 plot           = 0xff181a1d; // chart, fields, boxed icon buttons
    constexpr juce::uint32 buttonDown     = 0xff1c211d;
    constexpr juce::uint32 button         = 0xff2a322c;
    constexpr juce::uint32 boxedHover     = 0xff303235;
    constexpr juce::uint32 buttonHover    = 0xff343d36;
    constexpr juce::uint32 line           = 0xff242b26; // outlines, separators, rules
    constexpr juce::uint32 buttonOutline  = 0x99242b26;
    constexpr juce::uint32 pressedOutline = 0xcceaefe9;
    constexpr juce::uint32 hoverWash      = 0x14ffffff;

    constexpr float cornerRadius = 4.0f;

    // Each channel c becomes 255 - (255 - c) / (1 + k); alpha unchanged.
    inline juce::Colour brighter (juce::Colour c, float k)
    {
        auto up = [k] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (255.0f - (255.0f - v) / (1.0f + k)); };
        return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
    }

    // Each channel c becomes c / (1 + k); alpha unchanged.
    inline juce::Colour darker (juce::Colour c, float k)
    {
        auto down = [k] (juce::uint8 v) { return (juce::uint8) juce::roundToInt (v / (1.0f + k)); };
        return juce::Colour (down (c.getRed()), down (c.getGreen()), down (c.getBlue()), c.getAlpha());
    }
}
