// The editor's tooltip window on a real display: the pointer over the gear shows the gear's
// tooltip after the delay, as a child of the editor, painted in the Japanese face.

#include "editor/KestruneEditor.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/PeerMouse.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <functional>

struct KestruneEditorTestAccess
{
    static juce::Component& gear (KestruneEditor& e) { return e.settingsButton; }
    static juce::TooltipWindow* tooltipWindow (KestruneEditor& e) { return e.tooltipWindow.get(); }
};

namespace
{
using Access = KestruneEditorTestAccess;

const uitest::ScopedTempHome home;

const juce::String gearJapanese (juce::CharPointer_UTF8 (
    "設定メニューを開きます（ツールチップ言語・表示サイズ・アップデート・バージョン情報など）。"));

// The tooltip box as the look-and-feel draws it for `text` at `size`.
juce::Image drawnTooltip (const juce::String& text, juce::Rectangle<int> size, bool japaneseFace)
{
    FlatLookAndFeel look;
    look.japaneseTooltips = japaneseFace;
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    look.drawTooltip (g, text, size.getWidth(), size.getHeight());
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

TEST (TooltipWindowOnADisplay, ThePointerOverTheGearShowsItsTooltipAfterTheDelay)
{
    ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run through run-with-own-display.sh";
    KestruneProcessor processor;
    processor.showTooltips = true;
    processor.tooltipLang = 1;

    KestruneEditor editor (processor);
    editor.setTopLeftPosition (10, 10);
    ASSERT_TRUE (uitest::showFocusedOnDesktop (editor));
    editor.toFront (true);
    uitest::pumpUntil ([] { return false; }, 300);

    auto* window = Access::tooltipWindow (editor);
    ASSERT_NE (window, nullptr);
    ASSERT_FALSE (window->isVisible());

    auto& gear = Access::gear (editor);
    ASSERT_FALSE (gear.getScreenBounds().isEmpty());
    // The X pointer goes over the gear, and the hover reaches the editor through its peer: the
    // pump does not read the motion events the pointer warp leaves in Xlib's queue.
    const auto hoverStart = juce::Time::getMillisecondCounter();
    juce::Desktop::setMousePosition (gear.getScreenBounds().getCentre());
    uitest::PeerMouse (gear).moveTo (gear.getLocalBounds().getCentre().toFloat());

    uitest::pumpUntil ([window] { return window->isVisible(); });
    const auto elapsed = juce::Time::getMillisecondCounter() - hoverStart;
    ASSERT_TRUE (window->isVisible()) << "no tooltip within " << elapsed << " ms";
    // The window measures the delay on the framework's approximate clock (a few ms behind).
    EXPECT_GE (elapsed, 690u) << "the tooltip waits 700 ms";
    EXPECT_EQ (window->getParentComponent(), &editor);

    // Placed by the look-and-feel for the gear's text at the pointer, inside the editor.
    const auto pointer = editor.getLocalPoint (nullptr, juce::Desktop::getMousePosition());
    const auto expected = editor.getLookAndFeel().getTooltipBounds (gearJapanese, pointer, editor.getLocalBounds());
    EXPECT_EQ (window->getBounds(), expected);

    // Painted as the look-and-feel draws that text in the Japanese face, not the English one.
    const auto painted = window->createComponentSnapshot (window->getLocalBounds(), false);
    EXPECT_TRUE (samePixels (painted.convertedToFormat (juce::Image::ARGB), drawnTooltip (gearJapanese, window->getLocalBounds(), true)));
    EXPECT_FALSE (samePixels (painted.convertedToFormat (juce::Image::ARGB), drawnTooltip (gearJapanese, window->getLocalBounds(), false)));

    editor.removeFromDesktop();
}
} // namespace
