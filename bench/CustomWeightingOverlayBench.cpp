// The custom weighting overlay over a VOCAL editor (software renderer, scale 1 and 2):
// - one full paint of the overlay and its children;
// - one editor tick with the meters moving, plus the repaint it asks for, with the overlay
//   closed (Arg 0) and open (Arg 1). The repaint areas are the ones the components really ask
//   for: the editor sits in a window component that collects them as a peer would, and paints
//   them through the whole component tree as the peer's paint does.
#include "editor/KestruneEditor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <unistd.h>

struct KestruneEditorTestAccess
{
    static void openOverlay (KestruneEditor& e) { e.openCustomWeightingOverlay(); }
    static CustomWeightedRmsEditor& overlay (KestruneEditor& e) { return *e.customWeightingOverlay; }
};

namespace
{
const bool settingsFolderSet = []
{
    const auto folder = "/tmp/kestrune-overlay-bench-" + std::to_string (::getpid());
    return ::setenv ("XDG_CONFIG_HOME", folder.c_str(), 1) == 0;
}();

void setRole (KestruneProcessor& processor, int role)
{
    auto* parameter = processor.parameters.getParameter ("role");
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
    processor.handleUpdateNowIfNeeded();
}

void moveMeters (KestruneProcessor& p, int step)
{
    const auto v = -20.0f + (float) (step % 7) * 0.3f;
    for (auto* value : { &p.vocalShortTermLufs, &p.vocalMomentaryLufs, &p.vocalShortTermAfterGain, &p.vocalMomentaryAfterGain,
                         &p.instShortTermLufs, &p.instMomentaryLufs, &p.vocalPeakLeftDb, &p.instPeakLeftDb })
        value->store (v);
}

// Stands in for the window's peer: collects the areas its content asks to repaint.
class DirtyAreaCollector : public juce::CachedComponentImage
{
public:
    explicit DirtyAreaCollector (juce::Component& w) : window (w) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { dirty.add (window.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return false; }
    void releaseResources() override {}

    juce::Component& window;
    juce::RectangleList<int> dirty;
};

struct VocalWindow
{
    VocalWindow()
    {
        setRole (inst, KestruneProcessor::roleInst);
        setRole (vocal, KestruneProcessor::roleVocal);
        editor = std::make_unique<KestruneEditor> (vocal);
        editor->timerCallback();   // lays out and fills everything
        window.setSize (editor->getWidth(), editor->getHeight());
        window.addAndMakeVisible (*editor);
        window.setVisible (true);
        window.setCachedComponentImage (collector);   // owned by the window from here on
    }

    // What the peer does for the collected areas.
    void paintDirty (juce::Image& image, float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.reduceClipRegion (collector->dirty);
        if (! collector->dirty.isEmpty())
            window.paintEntireComponent (g, true);
        collector->dirty.clear();
    }

    juce::Image imageAt (float scale) const
    {
        return { juce::Image::ARGB, juce::roundToInt ((float) window.getWidth() * scale),
                 juce::roundToInt ((float) window.getHeight() * scale), true, juce::SoftwareImageType() };
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    KestruneProcessor inst, vocal;
    std::unique_ptr<KestruneEditor> editor;
    juce::Component window;
    DirtyAreaCollector* collector = new DirtyAreaCollector (window);
};

void overlayRepaint (benchmark::State& state)
{
    const auto scale = (float) state.range (0);
    VocalWindow w;
    KestruneEditorTestAccess::openOverlay (*w.editor);
    auto& overlay = KestruneEditorTestAccess::overlay (*w.editor);
    auto image = w.imageAt (scale);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        overlay.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}

void editorTick (benchmark::State& state)
{
    const bool overlayOpen = state.range (0) != 0;
    const auto scale = (float) state.range (1);
    VocalWindow w;
    if (overlayOpen)
        KestruneEditorTestAccess::openOverlay (*w.editor);
    auto image = w.imageAt (scale);
    w.paintDirty (image, scale);
    int step = 0;

    for (auto _ : state)
    {
        moveMeters (w.vocal, ++step);
        w.editor->timerCallback();
        w.paintDirty (image, scale);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }
}
} // namespace

BENCHMARK (overlayRepaint)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (editorTick)->ArgsProduct ({ { 0, 1 }, { 1, 2 } })->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
