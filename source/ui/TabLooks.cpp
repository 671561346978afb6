/*
 * Draws role tabs and language toggles as centred text, with an accent underline under a toggled
 * button instead of a filled background. Toggled text uses the main text colour; other text uses
 * the secondary colour, brightened on hover. RoleTabLF sizes its font from the button height and
 * picks a Japanese bold face for Japanese text. LangToggleLF reuses the helpers with a fixed font
 * and the underline nearer the bottom.
 */
#include "ui/TabLooks.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/RoleTabButton.h"

namespace
{
    juce::Colour tabTextColour (const juce::Button& button, bool isMouseOver)
    {
        if (button.getToggleState())
            return juce::Colour (palette::text);

        const auto grey = juce::Colour (palette::secondary);
        return isMouseOver ? palette::brighter (grey, 0.3f) : grey;
    }

    void drawCentredText (juce::Graphics& g, const juce::Button& button, const juce::Font& font, juce::Colour colour)
    {
        g.setFont (font);
        g.setColour (colour);
        // Text is inset 2 px on each side and fitted to one centred line.
        g.drawFittedText (button.getButtonText(), 2, 0, juce::jmax (button.getWidth() - 4, 0), button.getHeight(),
                          juce::Justification::centred, 1);
    }

    void drawUnderline (juce::Graphics& g, const juce::Button& button, const juce::String& text, const juce::Font& font, float y)
    {
        const auto w = (float) button.getWidth();
        // The underline is the text width plus 2 px, centred and capped at the button width less
        // 4. For example, a 60 px button with 70 px of text gives 56. A result of zero or less
        // draws nothing.
        const auto m = juce::jmin (w - 4.0f, font.getStringWidthFloat (text) + 2.0f);

        if (m <= 0.0f)
            return;

        g.setColour (juce::Colour (palette::accent));
        g.fillRoundedRectangle (w / 2.0f - m / 2.0f, y, m, 2.0f, 1.0f);
    }
}

juce::Font RoleTabLF::tabFont (const juce::String& text, float buttonHeight)
{
    // The size is half the button height, capped at 15. For example, a 24 px tab gets 12, or 15 in
    // the Japanese face.
    const auto size = juce::jmin (buttonHeight / 2.0f, 15.0f);

    if (containsJapaneseText (text))
        return makeJapaneseBoldFont (size + 3.0f);

    return makeSansFont (size, juce::Font::bold).withExtraKerningFactor (0.07f);
}

void RoleTabLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! button.getToggleState())
        return;

    const auto* tab = dynamic_cast<const RoleTabButton*> (&button);
    // The underline is measured on underlineText when that is set, so it keeps its width while a
    // renamed tab's own text is empty.
    const auto text = tab != nullptr && tab->underlineText.isNotEmpty() ? tab->underlineText : button.getButtonText();
    // The underline sits 7 px above the bottom edge and is measured in the same font the text is
    // drawn in.
    drawUnderline (g, button, text, tabFont (text, (float) button.getHeight()), (float) button.getHeight() - 7.0f);
}

void RoleTabLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool)
{
    drawCentredText (g, button, tabFont (button.getButtonText(), (float) button.getHeight()),
                     tabTextColour (button, isMouseOver));
}

juce::Font LangToggleLF::toggleFont()
{
    return makeSansFont (13.5f);
}

void LangToggleLF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (button.getToggleState())
        drawUnderline (g, button, button.getButtonText(), toggleFont(), (float) button.getHeight() - 4.0f);
}

void LangToggleLF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool)
{
    drawCentredText (g, button, toggleFont(), tabTextColour (button, isMouseOver));
}
