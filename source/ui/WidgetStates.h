#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Rules the small widgets share for their states.
namespace WidgetStates
{
    // Alpha of icons on a disabled control.
    constexpr juce::uint8 disabledAlpha = 0x59;

    // True when the component or one of its parents is disabled.
    inline bool isDisabled (const juce::Component& c) { return ! c.isEnabled(); }

    // Pending right press of a button that routes right presses to a callback:
    // returns true when the press was taken (no press state, no click follows).
    inline bool takeRightPress (const juce::MouseEvent& e, const std::function<void()>& onRightClick,
                                bool& rightClickPending, bool swallowWithoutCallback)
    {
        if (! e.mods.isRightButtonDown() || (! onRightClick && ! swallowWithoutCallback))
            return false;

        rightClickPending = true;
        if (onRightClick)
            onRightClick();
        return true;
    }

    // The release that ends a taken right press: clears the flag, returns true.
    inline bool endRightPress (bool& rightClickPending)
    {
        if (! rightClickPending)
            return false;
        rightClickPending = false;
        return true;
    }
}
