/*
 * Checks two painting rules of the custom weighting overlay using off-screen software images.
 * First, PanelShadow must paint exactly the pixels of the framework's DropShadow drawn for the
 * same rounded rectangle, at 1x and 2x scale, while blurring only once for each distinct panel
 * rectangle. The fixture then builds a window with a meter partly under the open overlay. A
 * RepaintCollector installed on the window gathers its repaint requests, and paintCollected turns
 * them into a clip region and paints through it, as a peer would. Counting paint calls shows that
 * a change beneath the overlay repaints the meter while the overlay's picture is only reused.
 */
#include <gtest/gtest.h>

#include "customweighting/CustomWeightedRmsEditor.h"
#include "customweighting/PanelShadow.h"
#include "engine/processor/KestruneProcessor.h"
#include "persistence/AppSettings.h"
#include "uisupport/MessagePump.h"
#include "uisupport/ScopedTempHome.h"
#include "uisupport/Snapshot.h"

namespace
{
    // The one shadow both sides of the comparison use: black at alpha 0x8c, radius 34, moved 10
    // pixels down.
    const juce::DropShadow shadowLook { juce::Colours::black.withAlpha ((juce::uint8) 0x8c), 34, { 0, 10 } };

    // Renders draw into a 900 by 600 logical canvas at the given scale, so a 2x call yields a 1800
    // by 1200 image. The opaque fill gives both renders being compared the same background to
    // blend the shadow's alpha into.
    juce::Image shadowDrawnBy (const std::function<void (juce::Graphics&)>& draw, float scale)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (900 * scale), juce::roundToInt (600 * scale), true,
                           juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.fillAll (juce::Colour (0xff405060));
        draw (g);
        return image;
    }

    // Stands in for a window's peer: collects the areas its content asks to repaint.
    class RepaintCollector : public juce::CachedComponentImage
    {
    public:
        explicit RepaintCollector (juce::Component& w) : window (w) {}
        void paint (juce::Graphics&) override {}
        // Every repaint the window receives is added to dirty. Returning false ends the request
        // here, so nothing past the collector handles it.
        bool invalidateAll() override { dirty.add (window.getLocalBounds()); return false; }
        bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return false; }
        void releaseResources() override {}
        juce::Component& window;
        juce::RectangleList<int> dirty;
    };

    // Fills with its colour and counts its paint calls, which lets the test tell a real paint from
    // a copied picture.
    struct PaintCounter : juce::Component
    {
        explicit PaintCounter (juce::Colour c) : colour (c) {}
        void paint (juce::Graphics& g) override { ++paints; g.fillAll (colour); }
        juce::Colour colour;
        int paints = 0;
    };
}

// Each of two panel rectangles is drawn at two scales, and the reference is a framework shadow for
// a rounded rectangle with corner 10.
TEST (PanelShadow, DrawsTheFrameworksShadowAndBlursOncePerPanel)
{
    // The 10.0f corner radius matches the one used for the reference path below.
    PanelShadow shadow (shadowLook, 10.0f);
    const juce::Rectangle<int> panels[] { { 44, 12, 800, 500 }, { 60, 20, 700, 420 } };

    for (const auto& panel : panels)
    {
        for (const float scale : { 1.0f, 2.0f })
        {
            juce::Path shape;
            shape.addRoundedRectangle (panel.toFloat(), 10.0f);
            const auto expected = shadowDrawnBy ([&] (juce::Graphics& g) { shadowLook.drawForPath (g, shape); }, scale);
            const auto actual = shadowDrawnBy ([&] (juce::Graphics& g) { shadow.draw (g, panel); }, scale);

            // A pixel-for-pixel comparison with no tolerance: a single differing ARGB value fails
            // the case.
            int differing = 0;
            for (int y = 0; y < expected.getHeight(); ++y)
                for (int x = 0; x < expected.getWidth(); ++x)
                    differing += expected.getPixelAt (x, y) != actual.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << panel.toString() << " at " << scale;
        }
    }
    // Four draws over two rectangles leave a count of 2, so each 2x draw reused the blur made at
    // 1x.
    EXPECT_EQ (shadow.blurCount(), 2);   // once per panel rectangle, whatever the scale
}

// A window with a meter beneath the open overlay, repainted the way a peer does it.
struct OverlayOverAMeter : ::testing::Test
{
    OverlayOverAMeter()
    {
        // Deleting the settings singleton makes the next getInstance call build a new one instead
        // of reusing one left by an earlier test.
        delete AppSettings::getInstance();
        window.setSize (972, 612);
        window.addAndMakeVisible (meter);
        // 900 + 60 = 960 still fits inside the 972-wide window.
        meter.setBounds (900, 112, 60, 466);   // across the panel's right edge
        window.addChildComponent (overlay);
        // The overlay opens over the whole window, so everything the window shows lies beneath it.
        overlay.open (window.getLocalBounds());
        overlay.addAndMakeVisible (panelProbe);   // stands for the overlay's own children over the meter
        panelProbe.setBounds (905, 120, 18, 440);
        window.setVisible (true);
        // From here on the window's repaint requests collect in collector->dirty. The window takes
        // ownership of the collector.
        window.setCachedComponentImage (collector);
    }

    ~OverlayOverAMeter() override
    {
        // Detaches the probe the test added, then lets posted messages run before the settings
        // singleton goes.
        overlay.removeChildComponent (&panelProbe);
        uitest::pumpMessages();
        delete AppSettings::getInstance();
    }

    // The caller must size image first. Only the collected dirty area is painted into it at the
    // given scale, and the list is then cleared so the next call sees only newer repaints.
    juce::Image paintCollected (float scale)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        // Pixels outside the dirty area keep what the previous paint left, which is how the test
        // sees what a partial repaint changed.
        g.reduceClipRegion (collector->dirty);
        window.paintEntireComponent (g, true);
        collector->dirty.clear();
        return image;
    }

    uitest::ScopedTempHome home;
    KestruneProcessor processor;
    juce::Component window;
    PaintCounter meter { juce::Colour (0xffff0000) }, panelProbe { juce::Colour (0xff00ff00) };
    CustomWeightedRmsEditor overlay { processor };
    RepaintCollector* collector = new RepaintCollector (window);   // owned by the window
    juce::Image image;
};

TEST_F (OverlayOverAMeter, AChangeBeneathShowsThroughWithoutPaintingTheOverlayAgain)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        image = juce::Image (juce::Image::ARGB, juce::roundToInt (972 * scale), juce::roundToInt (612 * scale), true,
                             juce::SoftwareImageType());
        window.repaint();
        paintCollected (scale);
        // Baseline counts taken after a full repaint of the window.
        const int overlayPaints = panelProbe.paints, meterPaints = meter.paints;

        meter.colour = juce::Colour (0xff0000ff);
        meter.repaint();
        paintCollected (scale);

        EXPECT_EQ (meter.paints, meterPaints + 1);
        EXPECT_EQ (panelProbe.paints, overlayPaints);   // the overlay's picture was only copied
        // Beside the panel, the meter's new colour shows through the darkening.
        const auto seen = uitest::pixelAt (image, 945.0f, 300.0f, scale);
        EXPECT_GT (seen.getBlue(), 8) << seen.toString();
        EXPECT_EQ (seen.getRed(), 0) << seen.toString();

        // A change of the overlay's own is painted.
        panelProbe.repaint();
        paintCollected (scale);
        EXPECT_EQ (panelProbe.paints, overlayPaints + 1);
        // Restores red so that the next scale pass again sees a real change to blue.
        meter.colour = juce::Colour (0xffff0000);
    }
}
