/*
 * Renders components into images, writes them as PNG artefacts and probes their pixels. Component
 * coordinates are converted to image pixels by the render scale.
 */
#include "uisupport/Snapshot.h"

#include <cstdlib>

namespace uitest
{
    juce::Image renderComponent (juce::Component& component, float scale)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    }

    juce::File artefactFolder()
    {
        return juce::File (KESTRUNE_TEST_ARTEFACT_DIR);
    }

    juce::File saveArtefact (const juce::Image& image, const juce::String& name)
    {
        const auto folder = artefactFolder();
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so any earlier picture is deleted first.
        // If the stream cannot open, the returned file does not exist.
        file.deleteFile();

        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (out.openedOk())
            png.writeImageToStream (image, out);

        return file;
    }

    juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale)
    {
        // Flooring picks the pixel that contains the point: x = 10.7 at scale 2 gives 21.4 and so
        // pixel 21.
        return image.getPixelAt (juce::roundToInt (std::floor (x * scale)), juce::roundToInt (std::floor (y * scale)));
    }

    bool coloursClose (juce::Colour a, juce::Colour b, int tolerance)
    {
        // Alpha is compared too, so a colour drawn half-transparent does not match its opaque
        // form.
        auto near = [tolerance] (int p, int q) { return std::abs (p - q) <= tolerance; };
        return near (a.getRed(), b.getRed()) && near (a.getGreen(), b.getGreen())
            && near (a.getBlue(), b.getBlue()) && near (a.getAlpha(), b.getAlpha());
    }

    juce::Colour blended (juce::Colour under, juce::Colour over)
    {
        return under.overlaidWith (over);
    }

    int countPixels (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance, float scale)
    {
        // The area is scaled, grown to whole pixels and clipped to the image. For example, (1, 1,
        // 3, 3) at scale 1.5 spans 1.5..6.0 on each axis, so pixels 1 to 5 are counted.
        const auto pixels = (area.toFloat() * scale).getSmallestIntegerContainer()
                                .getIntersection (image.getBounds());
        int count = 0;

        for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
            for (int x = pixels.getX(); x < pixels.getRight(); ++x)
                if (coloursClose (image.getPixelAt (x, y), colour, tolerance))
                    ++count;

        return count;
    }
}
