/*
 * Turns presses on the grip into drag callbacks and paints three diagonal strokes. mouseDown
 * stores the press point in screen coordinates and calls onDragStart. Each mouseDrag reports the
 * whole-pixel screen offset from that point through onDrag. mouseUp clears dragging and calls
 * onDragEnd. The hovered and dragging flags choose the stroke colour.
 */
#include "ui/ResizeGrip.h"

void ResizeGrip::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ResizeGrip::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

namespace
{
    juce::Point<float> onScreen (const juce::Component& c, const juce::MouseEvent& e)
    {
        // The point is taken in this component's coordinates, then made global, so presses and
        // later drags can be subtracted directly.
        return c.localPointToGlobal (e.getEventRelativeTo (const_cast<juce::Component*> (&c)).position);
    }
}

void ResizeGrip::mouseDown (const juce::MouseEvent& e)
{
    pressOnScreen = onScreen (*this, e);
    dragging = true;
    repaint();
    if (onDragStart)
        onDragStart();
}

void ResizeGrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! onDrag)
        return;

    const auto delta = onScreen (*this, e) - pressOnScreen;
    onDrag (juce::roundToInt (delta.x), juce::roundToInt (delta.y));
}

void ResizeGrip::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    repaint();
    if (onDragEnd)
        onDragEnd();
}

void ResizeGrip::paint (juce::Graphics& g)
{
    // Strokes are inset 2 px on each side and the longest spans the smaller inner side. For
    // example, a 20x14 grip gives m = 10, so strokes of 3.33, 6.67 and 10 px meet at (18, 12).
    const float a = (float) juce::jmax (getWidth() - 4, 0), b = (float) juce::jmax (getHeight() - 4, 0);
    const float m = juce::jmin (a, b), right = a + 2.0f, bottom = b + 2.0f;

    g.setColour (juce::Colour (dragging ? 0xff7cf2c8 : hovered ? 0xff828d85 : 0xcc7e7f83));
    for (int i = 1; i <= 3; ++i)
    {
        const float step = (float) i * m / 3.0f;
        g.drawLine (right - step, bottom, right, bottom - step, 1.2f);
    }
}
