/*
 * Times repainting a VocalMeterBar into a software ARGB image at zoom 1 and 2. verticalBar paints
 * a style-1 bar with its scale shown, sized 60 by 330. horizontalBar paints a style-0 bar, sized
 * 320 by 34. Each timed pass builds a fresh Graphics context, applies the zoom transform and calls
 * paint, so the cost of setting up the context is counted too.
 */
#include "ui/MeterBars.h"

#include <benchmark/benchmark.h>

// Painting one meter bar into a software image, as a repaint after a changed value does:
// the editor's tall VOCAL bar with its scale, and a compact peer bar, at zoom 1 and 2.
namespace
{
    void setUpVocal (VocalMeterBar& bar, int style)
    {
        bar.style = style;
        // The scale is shown only for style 1, so only the verticalBar case draws it.
        bar.showScale = style == 1;
        bar.level = -16.0f;
        bar.levelAfterGain = -20.3f;
        bar.markerLevel = -18.0f;
        bar.peakLeft = -9.0f;
        bar.peakRight = -11.0f;
        bar.setCaption ("Vocal 2");
        bar.setMarkerTag ("T");
    }

    void paintBar (benchmark::State& state, int style, int width, int height)
    {
        // The benchmark argument is the zoom. For the 60 by 330 bar, zoom 2 gives a 120 by 660
        // image.
        const auto zoom = static_cast<float> (state.range (0));
        VocalMeterBar bar;
        setUpVocal (bar, style);
        bar.setSize (width, height);

        // The image is cleared once here and not between passes, so each paint draws over the
        // previous one.
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * zoom), juce::roundToInt ((float) height * zoom),
                           true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            // The scale transform lets the bar paint in its own 60 by 330 or 320 by 34 units while
            // filling the larger image.
            g.addTransform (juce::AffineTransform::scale (zoom));
            bar.paint (g);
            // Reading a pixel makes the painted image observable, so the paint call is not dropped
            // as dead work.
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }
    }

    void verticalBar (benchmark::State& state)   { paintBar (state, 1, 60, 330); }
    void horizontalBar (benchmark::State& state) { paintBar (state, 0, 320, 34); }
}

BENCHMARK (verticalBar)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (horizontalBar)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The JUCE GUI subsystem stays initialised for the whole run, because every benchmark builds a
    // component and a Graphics context.
    juce::ScopedJuceInitialiser_GUI juceInit;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
