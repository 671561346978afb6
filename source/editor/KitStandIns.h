/*
 * Gives the editor named widget and look-and-feel types that, apart from a few small helpers, add
 * no behaviour to the framework classes they derive from. The helper components forward painting
 * or mouse events to std::function members that the editor assigns, and each one does nothing
 * while its callback is empty.
 */
#pragma once

// Minimal stand-ins for UI kit widgets that are not in this tree yet. Each is replaced by the
// kit's own class (same name) as it lands; until then the editor lays them out as plain
// framework widgets.

#include "ui/FlatLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Nothing here calls onDoubleClick or reads renamable; they only hold what the editor sets.
struct RoleTabButton : juce::TextButton
{
    using juce::TextButton::TextButton;
    std::function<void()> onDoubleClick;
    bool renamable = false;
};

struct SectionRowButton : juce::TextButton {};
struct SvgIconButton : juce::TextButton {};
struct IconButton : juce::TextButton {};
struct RailModeButton : juce::TextButton {};
struct RClickButton : juce::TextButton { using juce::TextButton::TextButton; };
struct ProgressButton : juce::TextButton { using juce::TextButton::TextButton; };
struct PrimaryCtaButton : juce::TextButton { using juce::TextButton::TextButton; };
// The bool argument is not stored, so the button starts in the default TextButton state.
struct ChevronNavButton : juce::TextButton { explicit ChevronNavButton (bool) {} };
struct HoverEditLabel : juce::Label {};
struct OffsetSliderWithTicks : juce::Slider {};
struct LearnHistoryChart : juce::Component {};
struct VocalMeterBar : juce::Component {};
struct InstMeterBar : juce::Component {};

struct CallbackComponent : juce::Component
{
    std::function<void (juce::Graphics&)> paintCallback;
    // With no paintCallback assigned, the component draws nothing.
    void paint (juce::Graphics& g) override { if (paintCallback) paintCallback (g); }
};

struct ClickCatcher : juce::Component
{
    std::function<void()> onClick;
    // The callback fires on press, not release, so pressing and then dragging away still counts as
    // a click.
    void mouseDown (const juce::MouseEvent&) override { if (onClick) onClick(); }
};

// Reports drags as screen-pixel offsets from the press.
struct ResizeGrip : juce::Component
{
    std::function<void()> onDragStart;
    std::function<void (int dx, int dy)> onDrag;
    std::function<void()> onDragEnd;

    void mouseDown (const juce::MouseEvent& e) override
    {
        // Screen coordinates stay fixed while the grip itself moves with whatever it resizes, so
        // offsets measured against this point do not drift.
        pressOnScreen = e.getScreenPosition().toFloat();
        if (onDragStart) onDragStart();
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! onDrag)
            return;
        // A press at (100, 200) and a drag to (112.6, 195) report onDrag (13, -5).
        const auto offset = e.getScreenPosition().toFloat() - pressOnScreen;
        onDrag (juce::roundToInt (offset.x), juce::roundToInt (offset.y));
    }

    // This fires on every release, even when there was no drag between press and release.
    void mouseUp (const juce::MouseEvent&) override { if (onDragEnd) onDragEnd(); }

    juce::Point<float> pressOnScreen;
};

// These are separate types so that each can be its own instance and can be told apart by address.
struct BellLookAndFeel : FlatLookAndFeel {};
struct OffsetSliderLF : FlatLookAndFeel {};
struct LinkAllLF : FlatLookAndFeel {};
struct ABToggleLF : FlatLookAndFeel {};
struct TitleBtnLF : FlatLookAndFeel {};
struct RoleTabLF : FlatLookAndFeel {};
struct LangToggleLF : FlatLookAndFeel {};
struct SettingsMenuLF : FlatLookAndFeel {};
struct SquareCallOutBoxLF : FlatLookAndFeel {};
