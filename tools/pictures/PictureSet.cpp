/*
 * Keeps a process-wide map from area name to picture function, which static Registration objects
 * fill and writeAll walks. PictureWriter turns a component snapshot or an image into a PNG in one
 * folder and counts only the files that were written successfully.
 */
#include "PictureSet.h"

#include <iostream>
#include <map>

namespace pictures
{
    namespace
    {
        // A function-local static is constructed on first use, so Registration objects in other
        // files can insert into it whatever order static initialisation runs in.
        std::map<juce::String, PictureFunction>& registry()
        {
            static std::map<juce::String, PictureFunction> functions;
            return functions;
        }
    }

    PictureWriter::PictureWriter (juce::File folder) : target (std::move (folder))
    {
        target.createDirectory();
    }

    void PictureWriter::write (const juce::String& name, juce::Component& component, float scale)
    {
        writeImage (name, component.createComponentSnapshot (component.getLocalBounds(), true, scale));
    }

    void PictureWriter::writeImage (const juce::String& name, const juce::Image& image)
    {
        const auto file = target.getChildFile (name + ".png");
        // FileOutputStream appends to an existing file, so the old PNG is removed first so that it
        // is replaced rather than extended.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;

        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            std::cerr << "orvalen-pictures: could not write " << file.getFullPathName() << "\n";
            return;
        }

        // Only successful writes are counted; a failed open or encode just logs and returns.
        ++count;
    }

    Registration::Registration (const char* area, PictureFunction function)
    {
        // Registering an area name a second time overwrites the earlier function.
        registry()[area] = std::move (function);
    }

    void writeAll (PictureWriter& writer)
    {
        // std::map keeps its keys sorted, so areas are written in name order, not in the order
        // they registered.
        for (const auto& [area, function] : registry())
        {
            std::cout << "  " << area << "\n";
            function (writer);
        }
    }
}
