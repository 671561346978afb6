// What the refresh repaints on a real display: nothing while nothing changes, only the meter
// rail when the meters move, the whole window when the role changes.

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

// Lets the window's peer paint whatever was marked dirty: the peer paints from a timer.
void settle()
{
    uitest::pumpUntil ([] { return false; }, 200);
}

// Waits until the window has painted something, then lets any further paint of the same
// change arrive.
bool settleAfterPaint (const PaintRecordingEditor& editor)
{
    const auto painted = uitest::pumpUntil ([&editor] { return ! editor.painted.empty(); });
    settle();
    return painted;
}

// Waits, at most 10 s, until the window has gone 200 ms without painting: a window just put
// on screen is painted again as the server's expose, enter and focus events arrive.
bool settleUntilQuiet (PaintRecordingEditor& editor)
{
    for (int round = 0; round < 50; ++round)
    {
        editor.painted.clear();
        settle();

        if (editor.painted.empty())
            return true;
    }

    return false;
}

TEST (EditorRepaint, OnlyWhatChangedIsRepainted)
{
    ASSERT_TRUE (uitest::prepareDesktopDisplay()) << "needs an X display: run through run-with-own-display.sh";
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

    ASSERT_TRUE (settleAfterPaint (*editor)) << "the window was painted once it opened";
    ASSERT_TRUE (settleUntilQuiet (*editor));

    for (int i = 0; i < 5; ++i)
        editor->timerCallback();
    settle();
    EXPECT_TRUE (editor->painted.empty()) << "ticks without a change paint nothing";

    // Moving meters repaint the meter rail only.
    vocal.vocalMomentaryLufs = -20.0f;
    vocal.vocalMomentaryAfterGain = -17.0f;
    editor->timerCallback();
    ASSERT_TRUE (settleAfterPaint (*editor));
    const auto railLeft = editor->getWidth() - editor->meterAreaWidth();

    for (const auto& area : editor->painted)
        EXPECT_GE (area.getX(), railLeft) << area.toString();

    // A role change repaints the whole window within one tick.
    editor->painted.clear();
    processordriving::setRole (vocal, KestruneProcessor::roleNone);
    editor->timerCallback();
    const auto paintedWhole = [&editor]
    {
        for (const auto& area : editor->painted)
            if (area.contains (editor->getLocalBounds()))
                return true;

        return false;
    };

    EXPECT_TRUE (uitest::pumpUntil (paintedWhole));
    editor.reset();
    uitest::pumpMessages();
}
} // namespace
