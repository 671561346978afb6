// One full paint of the learn history chart (software renderer), by number of frames and
// scale: a short section learn, an 18-minute learn and a three-hour INST programme
// (400 ms blocks).
#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/LearnHistoryChart.h"

#include <cmath>

namespace
{
    LearnChartData makeLearn (size_t frames)
    {
        LearnChartData data;
        data.trimEditable = true;
        data.trimStart = 0.2f;
        data.trimEnd = 0.8f;
        data.learnSeconds = 0.4f * (float) frames;
        for (size_t i = 0; i < frames; ++i)
        {
            const float t = (float) i;
            data.ownDb.push_back (-18.0f + 5.0f * std::sin (t * 0.05f));
            data.partnerDb.push_back (-15.0f + 3.0f * std::sin (t * 0.011f));
            data.gateMask.push_back (i % 97 == 0);
        }
        return data;
    }

    void paintChart (benchmark::State& state)
    {
        const auto frames = (size_t) state.range (0);
        const float scale = (float) state.range (1);
        LearnHistoryChart chart;
        chart.setSize (620, 240);
        chart.setData (makeLearn (frames));
        chart.setGainOverlay (2.0f, true);

        juce::Image image (juce::Image::ARGB, juce::roundToInt (620 * scale), juce::roundToInt (240 * scale), true,
                           juce::SoftwareImageType());
        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            chart.paint (g);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
    }
}

BENCHMARK (paintChart)->ArgsProduct ({ { 300, 2700, 27000 }, { 1, 2 } })->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
