// The editor's 50 ms refresh: one tick of an INST editor (target panel open) with 8 linked
// VOCALs, and of a VOCAL editor with 16 learned sections, with the meter values moving each
// tick (Arg 1) or standing still (Arg 0); and the repaint a moving tick causes (the two
// meter bars it marks dirty).
#include "editor/KestruneEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <vector>

// Returns pointers to the editor's vocalMeter and instMeter members, so the repaint case can paint
// those two bars alone.
struct KestruneEditorTestAccess
{
    static std::vector<juce::Component*> meterBars (KestruneEditor& e) { return { &e.vocalMeter, &e.instMeter }; }
};

namespace
{
// Runs during static initialisation, before any benchmark builds an editor, and points
// XDG_CONFIG_HOME at a folder of this process, overwriting any existing value. The bool only
// exists to make the lambda run.
const bool settingsFolderSet = []
{
    const auto folder = "/tmp/kestrune-refresh-bench-" + std::to_string (::getpid());
    return ::setenv ("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

// Converts the role number to the parameter's normalised range, then calls handleUpdateNowIfNeeded
// so the processor deals with the change before returning.
void setRole (KestruneProcessor& processor, int role)
{
    auto* parameter = processor.parameters.getParameter ("role");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
    processor.handleUpdateNowIfNeeded();
}

// One INST plus the given number of VOCALs. The VOCALs are held by unique_ptr, so each processor
// keeps its address when the vector grows.
struct Group
{
    explicit Group (int vocals)
    {
        setRole (inst, KestruneProcessor::roleInst);

        for (int i = 0; i < vocals; ++i)
        {
            this->vocals.push_back (std::make_unique<KestruneProcessor>());
            setRole (*this->vocals.back(), KestruneProcessor::roleVocal);
        }
    }

    KestruneProcessor inst;
    std::vector<std::unique_ptr<KestruneProcessor>> vocals;
};

// Fills every section slot as learned and frozen. selfLufs rises by 0.1 per slot (slot 10 gets
// -21.0), and linkGroup cycles 0, 1, 2, 3.
void learnAll (KestruneProcessor& p)
{
    for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
    {
        auto& s = p.sections[(size_t) i];
        s.selfLufs = -22.0f + 0.1f * (float) i;
        s.partnerLufs = -18.0f;
        s.gainDb = 4.0f;
        s.seconds = s.analysisSeconds = 10.0f;
        s.frozen = true;
        s.linkGroup = i % 4;
    }
}

// Moves the display values as playing audio does.
void moveMeters (KestruneProcessor& p, int step)
{
    // step % 7 gives seven levels from -20.0 to -18.2 in steps of 0.3. Consecutive steps always
    // differ, including the wrap from 6 to 7.
    const auto v = -20.0f + (float) (step % 7) * 0.3f;
    for (auto* value : { &p.vocalShortTermLufs, &p.vocalMomentaryLufs, &p.vocalShortTermAfterGain, &p.vocalMomentaryAfterGain,
                         &p.instShortTermLufs, &p.instMomentaryLufs, &p.vocalPeakLeftDb, &p.instPeakLeftDb })
        value->store (v);
}

void runTicks (benchmark::State& state, KestruneProcessor& shown)
{
    // The editor and its first, layout-filling tick are both outside the timed loop, so only
    // steady ticks are measured.
    KestruneEditor editor (shown);
    editor.timerCallback(); // the first tick lays out and fills everything
    const bool moving = state.range (0) != 0;
    int step = 0;

    for (auto _ : state)
    {
        if (moving)
            moveMeters (shown, ++step);

        editor.timerCallback();
    }
}

void tickInstEditorWithEightVocals (benchmark::State& state)
{
    // Declared first, so it is destroyed after the group and after any editor built from it.
    juce::ScopedJuceInitialiser_GUI juceInit;
    Group group (8);
    // Set before runTicks constructs the editor.
    group.inst.instTargetUiOpen = true;
    runTicks (state, group.inst);
}

void tickVocalEditorWithSixteenSections (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    Group group (1);
    auto& vocal = *group.vocals.front();
    learnAll (vocal);
    runTicks (state, vocal);
}

void repaintOfAMovingTick (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    Group group (1);
    auto& vocal = *group.vocals.front();
    learnAll (vocal);
    KestruneEditor editor (vocal);
    editor.timerCallback();
    const auto bars = KestruneEditorTestAccess::meterBars (editor);
    // Unscaled and the editor's size, so the bars' positions fall inside it.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    int step = 0;

    for (auto _ : state)
    {
        moveMeters (vocal, ++step);
        editor.timerCallback();
        juce::Graphics g (image);

        for (auto* bar : bars)
        {
            // setOrigin moves the origin relative to the current one, so the state is restored
            // after each bar; otherwise the second bar would be offset by the first bar's
            // position.
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (bar->getPosition());
            bar->paintEntireComponent (g, true);
        }
    }
}
} // namespace

BENCHMARK (tickInstEditorWithEightVocals)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (tickVocalEditorWithSixteenSections)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (repaintOfAMovingTick)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
