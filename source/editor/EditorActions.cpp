// What the offset sliders' gestures, the meter clicks and the charts' trim handles do: each
// acts on the processor at once, and the timer shows the result.
#include "editor/KestruneEditor.h"

#include <cmath>

void KestruneEditor::wireControlActions()
{
    wireOffsetGestures();
    wireChartTrims();
    wireMenusAndPopups();
}

// One undo step per press, however long the drag: the processor opens and closes the gesture.
void KestruneEditor::wireOffsetGestures()
{
    offsetSlider.onGestureStart = [this] { processor.beginOffsetGesture(); };
    offsetSlider.onGestureEnd = [this] { processor.endOffsetGesture(); };
    offsetSlider.onRightDrag = [this] (bool on) { processor.offsetRightDragActive.store (on); };
    instOffsetSlider.onGestureStart = [this] { processor.beginInstOffsetGesture(); };
    instOffsetSlider.onGestureEnd = [this] { processor.endInstOffsetGesture(); };
}

// A click resets the integrated meters everywhere; a Shift-click only the peaks of that meter.
void KestruneEditor::wireMeterClicks()
{
    vocalMeter.onMeterClick = [this] (bool shift)
    {
        if (shift)
            processor.resetPeakMeters();
        else
            processor.requestMeterReset();
    };

    instMeter.onMeterClick = [this] (bool shift)
    {
        if (shift)
            processor.requestInstMeterReset();
        else
            processor.requestMeterReset();
    };
}

void KestruneEditor::wireChartTrims()
{
    vocalChart.onTrimChanged = [this] (float start, float end)
    {
        const auto section = processor.getCurrentSection();

        if (processor.setSectionTrimIfLearned (section, start, end))
            showTrim (vocalChart, processor.getSectionChartData (section));
    };

    instChart.onTrimChanged = [this] (float start, float end)
    {
        if (processor.setInstTrim (start, end))
            showTrim (instChart, processor.getInstChartData());
    };
}

void KestruneEditor::showTrim (LearnHistoryChart& chart, const LearnChartData& data)
{
    if (std::abs (chart.seconds - data.learnSeconds) > 0.05f)
        chart.setSeconds (data.learnSeconds);

    chart.setTrimRange (data.trimStart, data.trimEnd, data.trimEditable);
}
