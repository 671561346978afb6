// The custom weighting overlay in a window on a real display: meters moving beneath it are
// repainted and show through, while the overlay's own picture is only copied, not painted.

#include "customweighting/CustomWeightedRmsEditor.h"
#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "uisupport/DesktopDisplay.h"
#include "uisupport/MessagePump.h"
#include "uisupport/PaintRecordingEditor.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
const uitest::ScopedTempHome home;

using uitest::PaintRecordingEditor;

struct PaintCounter : juce::Component
{
    void paint (juce::Graphics& g) override { ++paints; g.fillAll (juce::Colours::darkgrey); }
    int paints = 0;
};

void settle()
{
    for (int i = 0; i < 20; ++i)
    {
        uitest::pumpMessages();
        juce::Thread::sleep (10);
    }
}

CustomWeightedRmsEditor* overlayOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* overlay = dynamic_cast<CustomWeightedRmsEditor*> (child))
            return overlay;
    return nullptr;
}

TEST (OverlayOnDesktop, MetersMovingBeneathArePaintedWithoutPaintingTheOverlay)
{
    ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run under xvfb-run -a";
    KestruneProcessor inst, vocal;
    processordriving::setRole (inst, KestruneProcessor::roleInst);
    processordriving::setRole (vocal, KestruneProcessor::roleVocal);

    auto editor = std::make_unique<PaintRecordingEditor> (vocal);
    editor->stopTimer(); // ticked by hand below
    editor->addToDesktop (0);
    editor->setVisible (true);
    for (int i = 0; i < 3; ++i)
        editor->timerCallback();

    editor->openCustomWeightingOverlay();
    auto* overlay = overlayOf (*editor);
    ASSERT_NE (overlay, nullptr);
    // Stands for the overlay's own children over the meter rail.
    PaintCounter probe;
    const auto rail = editor->getLocalBounds().removeFromRight (editor->meterAreaWidth());
    overlay->addAndMakeVisible (probe);
    probe.setBounds (rail.reduced (4, 40));
    settle();
    ASSERT_GT (probe.paints, 0) << "the overlay was painted once it opened";

    probe.paints = 0;
    editor->painted.clear();
    for (int step = 0; step < 4; ++step)
    {
        vocal.vocalMomentaryLufs = -20.0f + (float) step;
        vocal.vocalMomentaryAfterGain = -17.0f + (float) step;
        editor->timerCallback();
        settle();
    }

    EXPECT_FALSE (editor->painted.empty()) << "the meters beneath still move";
    EXPECT_EQ (probe.paints, 0) << "their repaints only copy the overlay's picture";

    // A change of the overlay's own is painted.
    probe.repaint();
    settle();
    EXPECT_EQ (probe.paints, 1);

    overlay->removeChildComponent (&probe);
    editor.reset();
    uitest::pumpMessages();
}
} // namespace
