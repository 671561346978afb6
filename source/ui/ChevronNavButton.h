/*
 * A button that paints only a chevron; pointsRight, public and set at construction, chooses which
 * way it points at the next paint.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Previous / next section: a bare chevron.
class ChevronNavButton : public juce::Button
{
public:
    explicit ChevronNavButton (bool pointsRightIn = true) : juce::Button ({}), pointsRight (pointsRightIn) {}

    bool pointsRight;

protected:
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChevronNavButton)
};
