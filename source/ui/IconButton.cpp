/*
 * Draws the title-bar gear button and separates right presses from ordinary clicks. Both mouse
 * handlers pass rightClickPending to WidgetStates, and the base class sees the event only when
 * that call reports it unhandled. Painting strokes an outline coloured by state, then fills a gear
 * path coloured from iconColour and the state.
 */
#include "ui/IconButton.h"

#include "ui/Palette.h"
#include "ui/WidgetStates.h"

IconButton::IconButton() : juce::Button ({}) {}

void IconButton::mouseDown (const juce::MouseEvent& e)
{
    if (! WidgetStates::takeRightPress (e, onRightClick, rightClickPending, false))
        juce::Button::mouseDown (e);
}

void IconButton::mouseUp (const juce::MouseEvent& e)
{
    if (! WidgetStates::endRightPress (rightClickPending))
        juce::Button::mouseUp (e);
}

juce::Path IconButton::makeGearPath (juce::Point<float> centre, float radius)
{
    juce::Path gear;
    const auto pointAt = [&] (float degrees, float r)
    {
        return centre.getPointOnCircumference (r, juce::degreesToRadians (degrees + 90.0f));
    };

    // Eight teeth 45 degrees apart each add four points, a root at 0.53 of the radius and a tip at
    // 0.72 on each side, all joined into one outline.
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        const float a = 45.0f * (float) tooth;
        const juce::Point<float> points[] = { pointAt (a - 20.25f, 0.53f * radius), pointAt (a - 11.25f, 0.72f * radius),
                                              pointAt (a + 11.25f, 0.72f * radius), pointAt (a + 20.25f, 0.53f * radius) };
        for (size_t i = 0; i < 4; ++i)
        {
            if (tooth == 0 && i == 0)
                gear.startNewSubPath (points[i]);
            else
                gear.lineTo (points[i]);
        }
    }
    gear.closeSubPath();
    // The hole has radius 0.27; even-odd filling leaves it empty inside the filled outline.
    gear.addEllipse (centre.x - 0.27f * radius, centre.y - 0.27f * radius, 0.54f * radius, 0.54f * radius);
    gear.setUsingNonZeroWinding (false);
    return gear;
}

juce::Colour IconButton::gearColourFor (bool isOver, bool isDown) const
{
    // A transparent iconColour counts as unset and falls back to a fixed colour.
    const auto base = iconColour.isTransparent() ? juce::Colour (0xffd1d1d1) : iconColour;

    if (WidgetStates::isDisabled (*this))
        return base.withAlpha (WidgetStates::disabledAlpha);
    if (isDown)
        return palette::brighter (base, 0.25f);
    if (isOver)
        return palette::brighter (base, 0.12f);
    return base;
}

void IconButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto outline = juce::Rectangle<float> (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));
    g.setColour (juce::Colour (getToggleState() ? 0xff7cf2c8 : isDown ? 0xcceaefe9 : isOver ? 0xff343d36 : 0x99242b26));
    g.drawRoundedRectangle (outline, 4.0f, 1.2f);

    // The gear gets the smaller side less 4; at 6 pixels or less only the outline is drawn.
    const float s = juce::jmin (w, h) - 4.0f;
    if (s <= 2.0f)
        return;

    // Halving in integers before adding 0.5 puts the centre on a pixel centre.
    const auto centre = juce::Point<float> ((float) (getWidth() / 2) + 0.5f, (float) (getHeight() / 2) + 0.5f);
    g.setColour (gearColourFor (isOver, isDown));
    g.fillPath (makeGearPath (centre, s / 2.0f));
}
