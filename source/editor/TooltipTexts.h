#pragma once

#include <juce_core/juce_core.h>

// The tooltip of every explanatory control of the editor, in English and Japanese (UTF-8).
struct TooltipText
{
    const char* english;
    const char* japanese;

    // The Japanese text for language 1, the English one for any other value.
    juce::String in (int language) const;
};

namespace tooltipTexts
{
    extern const TooltipText offsetGain; // offsetSlider and vocalOffsetField
    extern const TooltipText instTab; // instTabButton
    extern const TooltipText vocalTab; // vocalTabButton
    extern const TooltipText sectionSlot; // sectionButtons (each)
    extern const TooltipText learn; // learnButton
    extern const TooltipText railMode; // railModeButton
    extern const TooltipText vocalChart; // vocalChart
    extern const TooltipText instChart; // instChart
    extern const TooltipText instLearn; // instLearnButton
    extern const TooltipText rowReset; // rowResetButtons (each)
    extern const TooltipText rowBypass; // rowBypassButtons (each)
    extern const TooltipText rowLink; // rowLinkButtons (each)
    extern const TooltipText rowLock; // rowLockButtons (each)
    extern const TooltipText abSwitch; // abButton
    extern const TooltipText abCopy; // abCopyButton
    extern const TooltipText undo; // undoButton
    extern const TooltipText redo; // redoButton
    extern const TooltipText sidebar; // sidebarButton
    extern const TooltipText linkAll; // linkAllButton
    extern const TooltipText allBypass; // allBypassButton
    extern const TooltipText allReset; // allResetButton
    extern const TooltipText allLink; // allLinkButton
    extern const TooltipText allLock; // allLockButton
    extern const TooltipText settings; // settingsButton
    extern const TooltipText resizeGrip; // resizeGrip
}
