// The learn history chart (software renderer), by number of frames and scale: a short section
// learn, an 18-minute learn and a three-hour INST programme (400 ms blocks). A full paint of a
// finished learn, and a live tick of a running one (one point appended, then a paint) on a
// programme whose level and gate change from frame to frame.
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

    // Speech-like: the level jumps every frame and about one frame in five is gated.
    struct QuicklyVaryingProgramme
    {
        juce::Random random { 25 };

        float level() { return -30.0f + 24.0f * random.nextFloat(); }
        bool gated() { return random.nextInt (5) == 0; }
    };

    LearnChartData makeRunningLearn (size_t frames, QuicklyVaryingProgramme& programme)
    {
        LearnChartData data;
        for (size_t i = 0; i < frames; ++i)
        {
            data.ownDb.push_back (programme.level());
            data.partnerDb.push_back (programme.level());
            data.gateMask.push_back (programme.gated());
        }
        return data;
    }

    juce::Image imageFor (float scale)
    {
        return { juce::Image::ARGB, juce::roundToInt (620 * scale), juce::roundToInt (240 * scale), true,
                 juce::SoftwareImageType() };
    }

    void paintAt (LearnHistoryChart& chart, juce::Image& image, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        chart.paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }

    void paintChart (benchmark::State& state)
    {
        const auto frames = (size_t) state.range (0);
        const float scale = (float) state.range (1);
        LearnHistoryChart chart;
        chart.setSize (620, 240);
        chart.setData (makeLearn (frames));
        chart.setGainOverlay (2.0f, true);

        auto image = imageFor (scale);
        for (auto _ : state)
            paintAt (chart, image, scale);
    }

    void liveTick (benchmark::State& state)
    {
        const auto frames = (size_t) state.range (0);
        const float scale = (float) state.range (1);
        QuicklyVaryingProgramme programme;
        const auto start = makeRunningLearn (frames, programme);
        LearnHistoryChart chart;
        chart.setSize (620, 240);
        chart.setData (start);

        auto image = imageFor (scale);
        size_t appended = 0;
        for (auto _ : state)
        {
            chart.appendPoint (programme.level(), programme.level(), programme.gated());
            paintAt (chart, image, scale);

            if (++appended == 200)   // keeps the learn near its nominal length
            {
                state.PauseTiming();
                chart.setData (start);
                appended = 0;
                state.ResumeTiming();
            }
        }
    }
}

BENCHMARK (paintChart)->ArgsProduct ({ { 300, 2700, 27000 }, { 1, 2 } })->Unit (benchmark::kMillisecond);
BENCHMARK (liveTick)->ArgsProduct ({ { 300, 2700, 27000 }, { 1, 2 } })->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
