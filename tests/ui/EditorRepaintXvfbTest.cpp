// What the refresh repaints on a real display: nothing while nothing changes, only the meter
// rail when the meters move, the whole window when the role changes.

#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const uitest::ScopedTempHome home;

// Records the area of every paint of the window's background.
struct PaintRecordingEditor : KestruneEditor
{
    using KestruneEditor::KestruneEditor;

    void paint (juce::Graphics& g) override
    {
        painted.push_back (g.getClipBounds());
        KestruneEditor::paint (g);
    }

    std::vector<juce::Rectangle<int>> painted;
};

// Lets the window's peer paint whatever was marked dirty.
void settle()
{
    for (int i = 0; i < 20; ++i)
    {
        uitest::pumpMessages();
        juce::Thread::sleep (10);
    }
}

TEST (EditorRepaint, OnlyWhatChangedIsRepainted)
{
    ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run under xvfb-run -a";
    KestruneProcessor inst, vocal;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::setRole (vocal, KestruneProcessor::roleVocal);
    vocal.sections[0].selfLufs = -21.0f;
    vocal.sections[0].partnerLufs = -18.0f;
    vocal.sections[0].seconds = 10.0f;
    vocal.sections[0].frozen = true;

    auto editor = std::make_unique<PaintRecordingEditor> (vocal);
    editor->stopTimer(); // ticked by hand below
    editor->addToDesktop (0);
    editor->setVisible (true);

    for (int i = 0; i < 3; ++i)
        editor->timerCallback();

    settle();
    ASSERT_FALSE (editor->painted.empty()) << "the window was painted once it opened";

    editor->painted.clear();
    for (int i = 0; i < 5; ++i)
        editor->timerCallback();
    settle();
    EXPECT_TRUE (editor->painted.empty()) << "ticks without a change paint nothing";

    // Moving meters repaint the meter rail only.
    vocal.vocalMomentaryLufs = -20.0f;
    vocal.vocalMomentaryAfterGain = -17.0f;
    editor->timerCallback();
    settle();
    ASSERT_FALSE (editor->painted.empty());
    const auto railLeft = editor->getWidth() - editor->meterAreaWidth();

    for (const auto& area : editor->painted)
        EXPECT_GE (area.getX(), railLeft) << area.toString();

    // A role change repaints the whole window within one tick.
    editor->painted.clear();
    processordriving::setRole (vocal, KestruneProcessor::roleNone);
    editor->timerCallback();
    settle();
    bool whole = false;

    for (const auto& area : editor->painted)
        whole = whole || area.contains (editor->getLocalBounds());

    EXPECT_TRUE (whole);
    editor.reset();
    uitest::pumpMessages();
}
} // namespace
