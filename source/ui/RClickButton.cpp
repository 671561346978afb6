/*
 * Passes presses and releases to the base text button only when WidgetStates::takeRightPress or
 * endRightPress does not claim them.
 */
#include "ui/RClickButton.h"

#include "ui/WidgetStates.h"

void RClickButton::mouseDown (const juce::MouseEvent& e)
{
    if (! WidgetStates::takeRightPress (e, onRightClick, rightClickPending, true))
        juce::TextButton::mouseDown (e);
}

void RClickButton::mouseUp (const juce::MouseEvent& e)
{
    if (! WidgetStates::endRightPress (rightClickPending))
        juce::TextButton::mouseUp (e);
}
