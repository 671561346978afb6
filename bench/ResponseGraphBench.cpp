// The weighting overlay's response graph: a curve rebuild (seven designs, 1.5 points per plot
// pixel) against a repaint that reuses the cached curves, by graph width.
#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "customweighting/CustomWeightedRmsEditor.h"
#include "engine/processor/KestruneProcessor.h"

namespace
{
    // Six enabled bands: a highPass, a lowShelf, two bells, a highShelf and a tilt.
    CustomWeightedRmsSettings sixBands()
    {
        CustomWeightedRmsSettings s;
        s.bands[0] = { true, CustomWeightedRmsBand::highPass, 40.0, 0.0, 0.7071067811865476, 90.0 };
        s.bands[1] = { true, CustomWeightedRmsBand::lowShelf, 120.0, -4.0, 0.8, 12.0 };
        s.bands[2] = { true, CustomWeightedRmsBand::bell, 900.0, 5.5, 1.4, 12.0 };
        s.bands[3] = { true, CustomWeightedRmsBand::bell, 3200.0, -7.0, 2.5, 12.0 };
        s.bands[4] = { true, CustomWeightedRmsBand::highShelf, 8000.0, 3.0, 0.7071067811865476, 12.0 };
        s.bands[5] = { true, CustomWeightedRmsBand::tilt, 1000.0, 6.0, 0.7071067811865476, 12.0 };
        return s;
    }

    void paintGraph (benchmark::State& state)
    {
        // The second argument chooses the case. A value of 1 marks the curves stale before every
        // paint, so each pass rebuilds them. A value of 0 repaints from the cached curves.
        const bool rebuild = state.range (1) != 0;
        const int width = (int) state.range (0);
        KestruneProcessor processor;
        CustomWeightedRmsEditor overlay (processor);
        overlay.workingSettings = sixBands();
        auto& graph = overlay.graph;
        // The graph is 300 high at every width, which matches the image it paints into.
        graph.setSize (width, 300);

        juce::Image image (juce::Image::ARGB, width, 300, true, juce::SoftwareImageType());
        for (auto _ : state)
        {
            if (rebuild)
                graph.markStale();
            juce::Graphics g (image);
            graph.paint (g);
            // Reading a pixel makes the painted output observable, so paint is not optimised away.
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
    }
}

// ArgsProduct makes four runs: widths 600 and 1100, each with rebuild on and off.
BENCHMARK (paintGraph)->ArgsProduct ({ { 600, 1100 }, { 1, 0 } })->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The JUCE GUI subsystem stays initialised for the whole run, because each benchmark
    // constructs a processor, an editor and a Graphics context.
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
