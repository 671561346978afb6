// Pictures of the vertical and compact meter bars in their states. Meter captions and units
// are English in both languages, so one set covers both.
#include "PictureSet.h"

#include "ui/Fonts.h"
#include "ui/MeterBars.h"
#include "ui/Palette.h"

#include <limits>

namespace
{
    // Fed into every level of the "NaN in" cases, so the pictures show how the bars draw a
    // non-finite input.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();

    // One vertical bar's settings, copied field by field into a VocalMeterBar. A `width` above 0
    // gives a 26 px component; otherwise the component is 60 px wide with a scale and 44 px
    // without.
    struct VerticalCase
    {
        const char* name;
        float value, before, marker, peakL, peakR;
        int learnState;
        bool scale;
        float width, rangeMin, rangeMax;
        const char* tag;
    };

    // Draws a caption under a bar in 9 pt mono, centred at the top of its area and wrapped onto at
    // most two lines.
    void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setFont (makeMonoFont (9.0f));
        g.setColour (juce::Colour (palette::secondary));
        g.drawFittedText (text, area, juce::Justification::centredTop, 2);
    }

    void writeVerticalBars (pictures::PictureWriter& writer)
    {
        const VerticalCase cases[] {
            { "cut, marker", -20.3f, -14.0f, -18.0f, -10.0f, -12.0f, 0, true, 0.0f, -36.0f, 0.0f, "T" },
            { "boost", -16.0f, -22.0f, -200.0f, -3.0f, -60.0f, 0, true, 0.0f, -36.0f, 0.0f, "" },
            { "learning", -25.0f, -25.0f, -200.0f, -120.0f, -120.0f, 1, false, 0.0f, -36.0f, 0.0f, "" },
            { "skipped", -30.0f, -20.0f, -200.0f, -120.0f, -120.0f, 2, false, 0.0f, -36.0f, 0.0f, "" },
            { "NaN in", nan, nan, nan, nan, nan, 0, false, 0.0f, -36.0f, 0.0f, "" },
            { "no value", -120.0f, -120.0f, -200.0f, -120.0f, -120.0f, 0, false, 0.0f, -36.0f, 0.0f, "" },
            { "range -24..-6", -12.5f, -10.0f, -15.0f, 0.0f, 0.0f, 0, true, 0.0f, -24.0f, -6.0f, "" },
            { "26 px", -23.4f, -23.4f, -200.0f, -120.0f, -120.0f, 0, false, 20.0f, -36.0f, 0.0f, "" },
        };

        // The eight cases plus the INST bar make nine cells, so the sheet is 9 * 86 + 60 = 834 px
        // wide. Each bar is 240 px tall.
        constexpr int cellWidth = 86, barHeight = 240;
        juce::OwnedArray<MeterBarBase> bars;

        for (const auto& c : cases)
        {
            // `bars` owns each bar and deletes it when the function returns. The cast reaches the
            // VocalMeterBar fields, because add returns a MeterBarBase pointer.
            auto* bar = bars.add (new VocalMeterBar());
            auto& vocal = static_cast<VocalMeterBar&> (*bar);
            vocal.style = 1;
            vocal.levelAfterGain = c.value;
            vocal.level = c.before;
            vocal.markerLevel = c.marker;
            vocal.peakLeft = c.peakL;
            vocal.peakRight = c.peakR;
            vocal.learnState = c.learnState;
            vocal.showScale = c.scale;
            vocal.barWidth = c.width;
            vocal.rangeMin = c.rangeMin;
            vocal.rangeMax = c.rangeMax;
            vocal.setMarkerTag (c.tag);
            // The "26 px" case, with a width of 20, gives 26. "cut, marker" has a scale and gives
            // 60. "learning" has no scale and gives 44.
            vocal.setSize (c.width > 0.0f ? 26 : (c.scale ? 60 : 44), barHeight);
        }

        auto* inst = new InstMeterBar();
        inst->style = 1;
        inst->level = -14.2f;
        inst->targetLevel = -18.0f;
        inst->markerLevel = -22.0f;
        inst->peakLeft = -6.0f;
        inst->peakRight = -8.0f;
        inst->showScale = true;
        inst->setMarkerTag ("TGT");
        inst->setSize (110, barHeight);
        // The INST bar goes in last, at index 8. The label loop relies on this to name it "INST,
        // target".
        bars.add (inst);

        const int count = bars.size();
        pictures::PaintedSheet sheet (count * cellWidth + 60, barHeight + 50, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));

            for (int i = 0; i < count; ++i)
            {
                auto& bar = *bars[i];
                const auto x = 10 + i * cellWidth;
                pictures::paintAt (g, bar, { x, 10 });
                // An index below the number of cases uses that case's name; the one index past
                // them uses the INST label. Labels start at y = 256, which is 240 + 16, inside the
                // 290 px sheet.
                drawLabel (g, i < (int) std::size (cases) ? juce::String (cases[i].name) : juce::String ("INST, target"),
                           { x - 4, barHeight + 16, cellWidth - 6, 30 });
            }
        });
        writer.write ("meter-bars-vertical", sheet);
    }

    // Each bar is 360 px wide and painted at x = 100, beside its name in a 92 px column at x = 8.
    // Rows are 44 px apart, so seven bars need 7 * 44 + 10 = 318 px.
    void writeHorizontalBars (pictures::PictureWriter& writer)
    {
        juce::OwnedArray<MeterBarBase> bars;
        juce::StringArray names;

        // Every vocal bar gets the caption "Vocal 2". The height argument lets the last case be
        // drawn 20 px high instead of 34.
        auto addVocal = [&] (const char* name, float value, float before, float marker, int learnState, int height)
        {
            auto* bar = new VocalMeterBar();
            bar->levelAfterGain = value;
            bar->level = before;
            bar->markerLevel = marker;
            bar->learnState = learnState;
            bar->setCaption ("Vocal 2");
            bar->setSize (360, height);
            bars.add (bar);
            names.add (name);
        };

        addVocal ("cut, marker", -20.3f, -14.0f, -16.0f, 0, 34);
        addVocal ("boost", -12.0f, -19.0f, -200.0f, 0, 34);
        addVocal ("learning", -25.0f, -25.0f, -200.0f, 1, 34);
        addVocal ("skipped", -30.0f, -30.0f, -200.0f, 2, 34);
        addVocal ("NaN in", nan, nan, nan, 0, 34);
        addVocal ("20 px high", -9.0f, -9.0f, -200.0f, 0, 20);

        // The INST bar and its name are appended in the same order as the vocal ones, so names[i]
        // always labels bars[i].
        auto* inst = new InstMeterBar();
        inst->level = -14.0f;
        inst->targetLevel = -10.0f;
        inst->markerLevel = -24.0f;
        inst->setCaption ("Inst");
        inst->setSize (360, 34);
        bars.add (inst);
        names.add ("INST, target");

        const int count = bars.size();
        pictures::PaintedSheet sheet (470, count * 44 + 10, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            for (int i = 0; i < count; ++i)
            {
                auto& bar = *bars[i];
                g.setFont (makeMonoFont (9.0f));
                g.setColour (juce::Colour (palette::secondary));
                g.drawText (names[i], 8, 10 + i * 44, 92, 34, juce::Justification::centredLeft);
                pictures::paintAt (g, bar, { 100, 10 + i * 44 });
            }
        });
        writer.write ("meter-bars-compact", sheet);
    }

    // Writes the vertical sheet first and the compact sheet second; each sheet builds and owns its
    // own bars.
    void writeMeterBarPictures (pictures::PictureWriter& writer)
    {
        writeVerticalBars (writer);
        writeHorizontalBars (writer);
    }

    // A namespace-scope object whose construction hands writeMeterBarPictures to
    // pictures::Registration under this name.
    const pictures::Registration registration ("meter-bars", &writeMeterBarPictures);
}
