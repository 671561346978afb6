/*
 * Paints an SVG picture, optionally inside a rounded box, recolouring its black by toggle, hover,
 * press and enabled state. When the button is toggled and toggledIcon is set, that picture
 * replaces icon. Right presses go through WidgetStates: mouseDown hands them to onRightClick and
 * sets rightClickPending. The matching mouseUp clears the flag without reaching juce::Button, so
 * no click fires.
 */
#include "ui/SvgIconButton.h"

#include "ui/Palette.h"
#include "ui/WidgetStates.h"

SvgIconButton::SvgIconButton() : juce::Button ({}) {}

void SvgIconButton::setSvg (const void* data, size_t size)
{
    // Data that cannot be parsed leaves icon null, and paintButton then draws nothing.
    icon = juce::Drawable::createFromImageData (data, size);
    repaint();
}

void SvgIconButton::mouseDown (const juce::MouseEvent& e)
{
    // Without onRightClick a right press falls through to normal button handling, because the last
    // argument is false.
    if (! WidgetStates::takeRightPress (e, onRightClick, rightClickPending, false))
        juce::Button::mouseDown (e);
}

void SvgIconButton::mouseUp (const juce::MouseEvent& e)
{
    if (! WidgetStates::endRightPress (rightClickPending))
        juce::Button::mouseUp (e);
}

juce::Colour SvgIconButton::iconColourFor (bool isOver, bool isDown) const
{
    const auto base = getToggleState() ? iconColours.toggled : iconColours.normal;

    // Disabled wins over pressed, and pressed over hover. Hover counts only with hoverHighlight
    // set, and a boxed button turns white on hover instead of brightening.
    if (WidgetStates::isDisabled (*this))
        return base.withAlpha (WidgetStates::disabledAlpha);
    if (isDown)
        return palette::darker (base, 0.2f);
    if (isOver && hoverHighlight)
        return boxed ? juce::Colours::white : palette::brighter (base, 0.15f);
    return base;
}

void SvgIconButton::paintBox (juce::Graphics& g, bool highlighted) const
{
    const auto box = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (getWidth() - 2, 0),
                                             (float) juce::jmax (getHeight() - 2, 0));
    g.setColour (juce::Colour (highlighted ? 0xff303235 : 0xff181a1d));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff242b26).withAlpha ((juce::uint8) juce::roundToInt (255.0f * (highlighted ? 0.95f : 0.65f))));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);
}

void SvgIconButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const auto* picture = (getToggleState() && toggledIcon != nullptr) ? toggledIcon.get() : icon.get();
    if (picture == nullptr)
        return;

    // Hover and press are ignored while the button or any parent is disabled.
    const bool enabled = ! WidgetStates::isDisabled (*this);
    if (boxed)
        paintBox (g, enabled && isOver && hoverHighlight);

    // Padding is 3 px when boxed and 2 px otherwise, with the drawing area clamped at zero for
    // very small buttons.
    const float padding = boxed ? 3.0f : 2.0f;
    const auto area = juce::Rectangle<float> (padding, padding,
                                              juce::jmax ((float) getWidth() - 2.0f * padding, 0.0f),
                                              juce::jmax ((float) getHeight() - 2.0f * padding, 0.0f));

    // The recolouring works on a fresh copy each paint, so the stored picture keeps its black for
    // the next state.
    auto copy = picture->createCopy();
    copy->replaceColour (juce::Colours::black, iconColourFor (enabled && isOver, enabled && isDown));
    copy->drawWithin (g, area, juce::RectanglePlacement::centred, 1.0f);
}
