// Closing the editor while its call-out is still open, on a real display: the call-out is
// dismissed and deleted after the editor is gone, and by then it no longer refers to any of
// the editor's look-and-feels (run under AddressSanitizer in CI).

#include "editor/KestruneEditor.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A namespace-scope object, so it is built before any test body runs and lives until the process
// ends; every editor below is made while it exists.
const uitest::ScopedTempHome home;


// Call-out content whose paint looks up a colour with findColour, which falls back to the
// look-and-feel in use, so each repaint of the box reaches whatever look-and-feel the box still
// refers to.
struct PaintedContent : juce::Component
{
    PaintedContent() { setSize (120, 60); }
    void paint (juce::Graphics& g) override { g.fillAll (findColour (juce::ResizableWindow::backgroundColourId)); }
};

class EditorOnScreen : public ::testing::Test
{
protected:
    // The ASSERT macros here only return from this helper, so each test wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void openOnDesktop()
    {
        ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run through run-with-own-display.sh";
        editor = std::make_unique<KestruneEditor> (processor);
        ASSERT_TRUE (uitest::showFocusedOnDesktop (*editor));
    }

    // Declared before the editor that is built from it; members are destroyed in reverse order, so
    // the editor goes first.
    KestruneProcessor processor;
    std::unique_ptr<KestruneEditor> editor;
};

TEST_F (EditorOnScreen, ClosingWithAnOpenCallOutDismissesIt)
{
    ASSERT_NO_FATAL_FAILURE (openOnDesktop());
    editor->showCallOut (std::make_unique<PaintedContent>(), { 400, 300, 20, 20 });
    // A SafePointer turns null when the box is deleted, so the test can watch the deletion without
    // holding a dangling pointer.
    juce::Component::SafePointer<juce::Component> callOut (editor->getOpenCallOut());
    ASSERT_NE (callOut.getComponent(), nullptr);
    callOut->repaint();
    uitest::pumpMessages();

    editor.reset();
    ASSERT_NE (callOut.getComponent(), nullptr) << "the box closes asynchronously";
    EXPECT_EQ (&callOut->getLookAndFeel(), &juce::LookAndFeel::getDefaultLookAndFeel())
        << "no look-and-feel of the closed editor is left on it";

    // Painting again after the editor is gone makes the box use its current look-and-feel, which
    // AddressSanitizer would report if that object had been freed.
    callOut->repaint();
    // Pumps until the SafePointer clears, which happens only once the box is deleted.
    uitest::pumpUntil ([&callOut] { return callOut == nullptr; });

    EXPECT_EQ (callOut.getComponent(), nullptr);
}

TEST_F (EditorOnScreen, ASecondCallOutReplacesTheFirst)
{
    ASSERT_NO_FATAL_FAILURE (openOnDesktop());
    editor->showCallOut (std::make_unique<PaintedContent>(), { 400, 300, 20, 20 });
    juce::Component::SafePointer<juce::Component> firstBox (editor->getOpenCallOut());

    // Opening a second call-out must dismiss the first; the pump below waits for the first box's
    // SafePointer to clear.
    editor->showCallOut (std::make_unique<PaintedContent>(), { 200, 200, 20, 20 });
    uitest::pumpUntil ([&firstBox] { return firstBox == nullptr; });

    EXPECT_EQ (firstBox.getComponent(), nullptr);
    EXPECT_NE (editor->getOpenCallOut(), nullptr);
}

TEST_F (EditorOnScreen, ClosingOneOfTwoEditorsResetsTheDefaultLookAndFeelOnly)
{
    ASSERT_NO_FATAL_FAILURE (openOnDesktop());
    KestruneProcessor otherProcessor;
    auto other = std::make_unique<KestruneEditor> (otherProcessor);
    // Taken before the first editor closes, so the check below shows the open editor still holds
    // the very same look-and-feel object afterwards.
    auto& otherLook = other->getLookAndFeel();

    editor.reset();

    // typeid on a reference gives the dynamic type, so this holds only when the default is exactly
    // LookAndFeel_V4 and not a subclass of it.
    EXPECT_EQ (typeid (juce::LookAndFeel::getDefaultLookAndFeel()), typeid (juce::LookAndFeel_V4))
        << "the framework's own look-and-feel is the default again";
    EXPECT_EQ (&other->getLookAndFeel(), &otherLook) << "the open editor keeps its own";
    other.reset();
}
} // namespace
