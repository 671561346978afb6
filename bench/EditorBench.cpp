// The editor window: constructing and destroying one (as a host does each time the window
// opens and closes), and one full paint of a VOCAL editor at zoom 1 and 2.
#include "editor/KestruneEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
// The editor reads the per-user settings: point them at a folder of this run.
const bool settingsFolderSet = []
{
    const auto folder = "/tmp/kestrune-editor-bench-" + std::to_string (::getpid());
    return ::setenv ("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

void setRole (KestruneProcessor& processor, int role)
{
    auto* parameter = processor.parameters.getParameter ("role");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
    processor.handleUpdateNowIfNeeded();
}

void constructAndDestroyEditor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor processor;
    setRole (processor, (int) state.range (0));

    for (auto _ : state)
    {
        KestruneEditor editor (processor);
        benchmark::DoNotOptimize (editor.getWidth());
    }
}

void paintWholeEditor (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor processor;
    setRole (processor, KestruneProcessor::roleVocal);
    KestruneEditor editor (processor);
    const auto zoom = (float) state.range (0);
    editor.applyZoom (zoom);

    juce::Image image (juce::Image::ARGB, juce::roundToInt (editor.getWidth() * zoom), juce::roundToInt (editor.getHeight() * zoom), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        editor.paintEntireComponent (g, true);
    }

    state.counters["pixels"] = (double) image.getWidth() * image.getHeight();
}
} // namespace

BENCHMARK (constructAndDestroyEditor)->Arg (KestruneProcessor::roleNone)->Arg (KestruneProcessor::roleVocal)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintWholeEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
