#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The picture tool's catalogue: each UI area registers one function that writes its PNGs.
namespace pictures
{
    class PictureWriter
    {
    public:
        explicit PictureWriter (juce::File folder);

        // Paints the component at its current size (scale 2, for a sharp look) into
        // <folder>/<name>.png.
        void write (const juce::String& name, juce::Component& component, float scale = 2.0f);
        void writeImage (const juce::String& name, const juce::Image& image);

        const juce::File& folder() const noexcept { return target; }
        int written() const noexcept { return count; }

    private:
        juce::File target;
        int count = 0;
    };

    using PictureFunction = std::function<void (PictureWriter&)>;

    // Registration from a static object in the area's own file:
    //   static const pictures::Registration reg ("meter-bars", &writeMeterBarPictures);
    struct Registration
    {
        Registration (const char* area, PictureFunction function);
    };

    void writeAll (PictureWriter& writer);

    // Paints a component (and its children) at a position of a sheet, at the sheet's scale.
    inline void paintAt (juce::Graphics& g, juce::Component& component, juce::Point<int> at)
    {
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (at);
        g.reduceClipRegion (component.getLocalBounds());
        component.paintEntireComponent (g, true);
    }

    // A component that paints through a function: sheets of states drawn side by side.
    class PaintedSheet : public juce::Component
    {
    public:
        PaintedSheet (int width, int height, std::function<void (juce::Graphics&)> painter)
            : paintFunction (std::move (painter)) { setSize (width, height); }

        void paint (juce::Graphics& g) override { paintFunction (g); }

    private:
        std::function<void (juce::Graphics&)> paintFunction;
    };

    // The two languages a text piece is pictured in, as file-name suffixes.
    struct Language
    {
        bool japanese;
        const char* suffix;
    };
    constexpr Language languages[] { { false, "en" }, { true, "ja" } };
}
