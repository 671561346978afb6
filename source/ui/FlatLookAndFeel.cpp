/*
 * Supplies the style's colours, fonts, button drawing and tooltips. The constructor sets the
 * colour ids the framework widgets read, and getTypefaceForFont sends fonts to the monospaced
 * faces whenever getMonoTypefaceForStyle returns one. Button backgrounds go through the shared
 * buttonFillColour. Both tooltip methods lay the text out with layoutTooltipText at the same
 * inset, so the height chosen for a tip matches the text drawn in it.
 */
#include "ui/FlatLookAndFeel.h"

#include "ui/Fonts.h"
#include "ui/JapaneseLineBreaks.h"
#include "ui/Palette.h"
#include "ui/Typefaces.h"

namespace
{
    // Tooltip width limits in pixels, the text inset on each side, and the gap kept from the edge
    // of the parent area.
    constexpr int tooltipMinWidth = 25;
    constexpr int tooltipMaxWidth = 392;
    constexpr int tooltipTextInset = 12;
    constexpr int tooltipScreenMargin = 6;
}

FlatLookAndFeel::FlatLookAndFeel()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getDarkColourScheme())
{
    // Parse the faces every unnamed font falls back to before the first paint asks.
    getMonoTypeface();
    getMonoBoldTypeface();

    setColour (juce::TextButton::buttonColourId, juce::Colour (palette::button));
    setColour (juce::TextButton::buttonOnColourId, juce::Colour (palette::accent));
    setColour (juce::TextButton::textColourOffId, juce::Colour (palette::text));
    setColour (juce::TextButton::textColourOnId, juce::Colour (palette::text));
    setColour (juce::Slider::thumbColourId, juce::Colour (palette::accent));
    setColour (juce::Slider::trackColourId, juce::Colour (palette::accentTrack));
    setColour (juce::Slider::backgroundColourId, juce::Colour (palette::surfaceDeepest));
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (palette::raised));
    setColour (juce::Slider::textBoxTextColourId, juce::Colour (palette::text));
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (palette::line));
    setColour (juce::Label::textColourId, juce::Colour (palette::text));
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xffffffff));
    setColour (juce::TooltipWindow::textColourId, juce::Colour (0xff000000));
    setColour (juce::TooltipWindow::outlineColourId, juce::Colour (palette::line));
}

juce::Typeface::Ptr FlatLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Only a null face from the style lookup falls through to the base class's own lookup.
    if (auto face = getMonoTypefaceForStyle (font.getStyleFlags()))
        return face;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

juce::Colour FlatLookAndFeel::buttonFillColour (juce::Colour base, bool toggled, bool isMouseOver, bool isButtonDown)
{
    const auto paletteButton = juce::Colour (palette::button);

    // A button on the palette colour uses the palette's hover and down steps and turns accent when
    // toggled; a toggled button with its own colour keeps that colour in every state. Other
    // colours brighten by 0.15 on hover and darken by 0.15 while down.
    if (base == paletteButton || toggled)
    {
        if (toggled)
            return base == paletteButton ? juce::Colour (palette::accent) : base;

        if (isButtonDown)
            return juce::Colour (palette::buttonDown);

        return juce::Colour (isMouseOver ? palette::buttonHover : palette::button);
    }

    if (isButtonDown)
        return palette::darker (base, 0.15f);

    return isMouseOver ? palette::brighter (base, 0.15f) : base;
}

void FlatLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                            bool isMouseOver, bool isButtonDown)
{
    // The colour argument is ignored; the fill starts from the button's own buttonColourId.
    const auto base = button.findColour (juce::TextButton::buttonColourId);
    // The half-pixel inset puts the 1-pixel outline on pixel centres so it is not clipped at the
    // edge; jmax keeps a zero-size button from giving a negative rectangle.
    const auto area = juce::Rectangle<float> (0.5f, 0.5f,
                                              juce::jmax (button.getWidth() - 1.0f, 0.0f),
                                              juce::jmax (button.getHeight() - 1.0f, 0.0f));

    g.setColour (buttonFillColour (base, button.getToggleState(), isMouseOver, isButtonDown));
    g.fillRoundedRectangle (area, palette::cornerRadius);
    g.setColour (juce::Colour (palette::buttonOutline));
    g.drawRoundedRectangle (area, palette::cornerRadius, 1.0f);
}

juce::Font FlatLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // 0.6 of the height, capped at 15: a 20-pixel button gets 12, anything 25 or taller gets 15.
    return makeMonoFont (juce::jmin (0.6f * (float) buttonHeight, 15.0f), juce::Font::bold);
}

void FlatLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto height = (float) button.getHeight();
    // Toggled-on buttons draw bold text, others plain.
    g.setFont (makeMonoFont (juce::jmin (0.6f * height, 15.0f),
                             button.getToggleState() ? juce::Font::bold : juce::Font::plain));
    // The same colour in every state, disabled included.
    g.setColour (juce::Colour (palette::text));
    g.drawFittedText (button.getButtonText(),
                      2, 0, juce::jmax (button.getWidth() - 4, 0), button.getHeight(),
                      juce::Justification::centred, 1);
}

juce::Font FlatLookAndFeel::getLabelFont (juce::Label& label)
{
    // The label's own font is returned unchanged, so setFont on a label decides its face and size.
    return label.getFont();
}

juce::TextLayout FlatLookAndFeel::layoutTooltipText (const juce::String& text, float maxWidth) const
{
    // The font follows japaneseTooltips, not the text; Japanese characters in a non-Japanese face
    // still get the line breaks below.
    const auto font = japaneseTooltips ? makeJapaneseFont (14.0f) : makeWideSansFont (12.0f);
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centredLeft);
    attributed.setLineSpacing (3.0f);
    attributed.setWordWrap (juce::AttributedString::byWord);
    // The layout wraps only at spaces: Japanese text gets its line breaks first.
    attributed.append (containsJapaneseText (text) ? insertJapaneseLineBreaks (text, font, maxWidth) : text,
                       font, findColour (juce::TooltipWindow::textColourId));

    juce::TextLayout layout;
    layout.createLayout (attributed, maxWidth);
    return layout;
}

juce::Rectangle<int> FlatLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                                        juce::Rectangle<int> parentArea)
{
    // The tip is 12 narrower than the parent area, held between 25 and 392; the text wraps 24
    // narrower than the tip, and the tip is 20 taller than the laid-out text.
    const auto width = juce::jlimit (tooltipMinWidth, tooltipMaxWidth, parentArea.getWidth() - 12);
    const auto layout = layoutTooltipText (tipText, (float) (width - 2 * tooltipTextInset));
    const auto height = (int) std::ceil (layout.getHeight()) + 20;

    const auto x = screenPosition.x, y = screenPosition.y;
    // On the right half of the area the tip opens to the left of the pointer, ending 12 before it;
    // otherwise it starts 24 to its right.
    const auto left = parentArea.getCentreX() < x ? x - width - 12 : x + 24;

    // Below is preferred and is also used when neither side fits; it needs 36 spare pixels, above
    // needs only 6.
    const bool fitsBelow = y + height + 36 <= parentArea.getBottom();
    const bool fitsAbove = y - height - 6 >= parentArea.getY();
    const auto top = (fitsBelow || ! fitsAbove) ? y + 6 : y - height - 6;

    // The rectangle is moved, and shrunk if too big, to stay 6 inside the parent area.
    return juce::Rectangle<int> (left, top, width, height)
        .constrainedWithin (parentArea.reduced (tooltipScreenMargin));
}

void FlatLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto bounds = juce::Rectangle<int> (0, 0, width, height);
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRect (bounds);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (bounds, 1);

    // The layout is rebuilt at the width getTooltipBounds used, with jmax keeping it positive; the
    // text sits 8 in from top and bottom, within the 20 extra pixels added there.
    const auto layout = layoutTooltipText (text, (float) juce::jmax (width - 2 * tooltipTextInset, 1));
    layout.draw (g, juce::Rectangle<float> ((float) tooltipTextInset, 8.0f,
                                            (float) (width - 2 * tooltipTextInset), (float) (height - 16)));
}
