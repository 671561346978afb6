/*
 * Tests for the meter bar components. Each one renders a VocalMeterBar or InstMeterBar at a set
 * size and checks pixels at positions derived from the level-to-row mapping. Most expectations
 * compare a pixel with an empty bar's pixel blended with the expected colour and alpha, so
 * backgrounds and grid lines never need hard-coding. A small struct carries every bar input and is
 * copied onto the component before each render. Covered are fill clamping, non-finite inputs, the
 * gain ghost band, marker and target lines, peak columns, the compact layout, hit-testing and the
 * click and hover callbacks.
 */
#include "ui/MeterBars.h"
#include "ui/MeterPainters.h"
#include "ui/Palette.h"

#include "uisupport/MouseEvents.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace
{
    // NaN and infinity feed the non-finite cases, and each must draw like a bar with no value.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    // A vertical bar 50 x 240 without scale: the value row is 20 high, the 30-px bar sits at
    // x = 10, so the inner rectangle is (11, 22, 28, 216) and y(v) = 238 - 216 * frac(v).
    constexpr int width = 50, height = 240;
    constexpr float innerTop = 22.0f, innerHeight = 216.0f;
    // Sampling at this column keeps the grid lines out of every pixel check.
    constexpr int edgeX = 12;   // inside the bar, left of the grid lines (which start at x = 13)

    // The level's fraction of the range is clamped to 0..1 and measured up from the inner bottom
    // at 238. For example, -18 in -36..0 gives 0.5, so y = 22 + 216 - 108 = 130.
    float yOf (float level, float minimum = -36.0f, float maximum = 0.0f)
    {
        const auto fraction = juce::jlimit (0.0f, 1.0f, (level - minimum) / (maximum - minimum));
        return innerTop + innerHeight - innerHeight * fraction;
    }

    // The defaults mean no signal: levels at -120, the marker at -200, no learning and a -36..0
    // range. Tests brace-initialise this positionally, in the order value, before, marker,
    // peakLeft, peakRight, learnState, rangeMin, rangeMax.
    struct VocalBar
    {
        float value = -120.0f, before = -120.0f, marker = -200.0f;
        float peakLeft = -120.0f, peakRight = -120.0f;
        int learnState = 0;
        float rangeMin = -36.0f, rangeMax = 0.0f;
    };

    // Style 1 is the vertical bar on the 50 x 240 layout above; style 0 is used with the 300-wide
    // compact layouts.
    juce::Image paintVocal (const VocalBar& b, int style = 1, int w = width, int h = height)
    {
        VocalMeterBar bar;
        bar.style = style;
        // The after-gain level drives the fill, and the level before gain is the other end of the
        // ghost band.
        bar.levelAfterGain = b.value;
        bar.level = b.before;
        bar.markerLevel = b.marker;
        bar.peakLeft = b.peakLeft;
        bar.peakRight = b.peakRight;
        bar.learnState = b.learnState;
        bar.rangeMin = b.rangeMin;
        bar.rangeMax = b.rangeMax;
        bar.setSize (w, h);
        return uitest::renderComponent (bar);
    }

    // The colour a pixel should have once colour at the given alpha is composited over the under
    // pixel.
    juce::Colour over (juce::Colour under, juce::Colour colour, float alpha)
    {
        return uitest::blended (under, colour.withAlpha (alpha));
    }

    // True only when every pixel of a equals b at the same position and the two bounds are equal.
    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return a.getBounds() == b.getBounds();
    }

    const juce::Colour teal (palette::accent);
    const juce::Colour grey (palette::secondary);

    TEST (MeterBars, VerticalFillTopFollowsTheClampedValue)
    {
        // An all-defaults render is the reference for untouched pixels.
        const auto empty = paintVocal ({});
        // The top is the expected fill top row, or nullopt where no fill may appear; +inf counts
        // as no value rather than a full bar.
        const struct { const char* what; float value; std::optional<float> top; } cases[] {
            { "-18 in -36..0", -18.0f, yOf (-18.0f) },
            { "above the range: full", 6.0f, innerTop },
            { "below the range: none", -50.0f, std::nullopt },
            { "NaN: none", nan, std::nullopt },
            { "+inf: no value, not full", inf, std::nullopt },
            { "-inf: none", -inf, std::nullopt },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            const auto image = paintVocal ({ c.value, c.value });
            // Each render is saved as an artefact named after its value.
            uitest::saveArtefact (image, juce::String ("MeterBars-vertical-") + juce::String (c.value));

            if (! c.top)
            {
                // With no fill, the pixel near the inner bottom at row 236 must match the empty
                // bar.
                EXPECT_EQ (image.getPixelAt (edgeX, 236), empty.getPixelAt (edgeX, 236));
                continue;
            }

            // The row 1 px below the rounded-up top lies inside the fill, which is teal at 0.95
            // alpha. The row 2 px above the rounded-down top must be untouched; that check is
            // skipped for a full bar, whose top 22 would put it at row 20, outside the inner area.
            const auto fillY = (int) std::ceil (*c.top) + 1;
            const auto aboveY = (int) std::floor (*c.top) - 2;
            EXPECT_TRUE (uitest::coloursClose (image.getPixelAt (edgeX, fillY), over (empty.getPixelAt (edgeX, fillY), teal, 0.95f)));
            if (aboveY > (int) innerTop)
            {
                EXPECT_EQ (image.getPixelAt (edgeX, aboveY), empty.getPixelAt (edgeX, aboveY));
            }
        }
    }

    TEST (MeterBars, NonFiniteLevelsDrawAsNoValue)
    {
        // Every level at -120 is the no-value reference.
        const auto noValue = paintVocal ({ -120.0f, -120.0f, -120.0f, -120.0f, -120.0f });

        EXPECT_TRUE (sameImage (paintVocal ({ nan, nan, nan, nan, nan }), noValue));
        // Infinities of either sign also render exactly as the no-value bar.
        EXPECT_TRUE (sameImage (paintVocal ({ inf, -inf, inf, inf, -inf }), noValue));
        // The same holds for the compact style 0 at 300 x 34.
        EXPECT_TRUE (sameImage (paintVocal ({ nan, nan, nan }, 0, 300, 34), paintVocal ({ -120.0f, -120.0f, -120.0f }, 0, 300, 34)));

        // NaN and -120 both read "-inf", and other values show one decimal, so -23.44 reads
        // "-23.4".
        EXPECT_EQ (meterValueText (nan), "-inf");
        EXPECT_EQ (meterValueText (-120.0f), "-inf");
        EXPECT_EQ (meterValueText (-100.0f), "-100.0");
        EXPECT_EQ (meterValueText (-23.44f), "-23.4");

        // Non-finite or too narrow ranges fall back to -36..0.
        const auto standard = paintVocal ({ -18.0f, -18.0f });
        // A 0.5 dB range (-6..-5.5) and a range with a NaN end both fall back to -36..0, so they
        // render exactly like the default-range bar.
        EXPECT_TRUE (sameImage (paintVocal ({ -18.0f, -18.0f, -200.0f, -120.0f, -120.0f, 0, -6.0f, -5.5f }), standard));
        EXPECT_TRUE (sameImage (paintVocal ({ -18.0f, -18.0f, -200.0f, -120.0f, -120.0f, 0, nan, 0.0f }), standard));
    }

    TEST (MeterBars, GhostBandShowsTheCutOrTheBoostOnlyWhenNotLearning)
    {
        const auto empty = paintVocal ({});
        // The opaque boost colour, compared exactly because the boost band is not blended.
        const auto boost = juce::Colour (0xffd7fbec);
        // Row 133 is y(-18) + 3, which lies between y(-12) = 94 and y(-24) = 166 and off the -18
        // grid line.
        const int midY = (int) yOf (-18.0f) + 3;   // between y(-12) and y(-24), off the grid line

        // An after-gain level below the level before gain is a cut: the band between them is grey
        // at 0.55, with a grey 0.95 line at the level before gain.
        const auto cut = paintVocal ({ -24.0f, -12.0f });
        EXPECT_TRUE (uitest::coloursClose (cut.getPixelAt (edgeX, midY), over (empty.getPixelAt (edgeX, midY), grey, 0.55f)));
        const auto cutLine = juce::roundToInt (yOf (-12.0f));
        EXPECT_TRUE (uitest::coloursClose (cut.getPixelAt (edgeX, cutLine), over (empty.getPixelAt (edgeX, cutLine), grey, 0.95f)));

        // An after-gain level above the level before gain is a boost, drawn opaquely in the boost
        // colour.
        const auto boosted = paintVocal ({ -12.0f, -24.0f });
        EXPECT_EQ (boosted.getPixelAt (edgeX, midY), boost);

        for (int learnState : { 1, 2 })
        {
            // Learn states 1 and 2 both hide the band, leaving the empty bar's pixel.
            const auto learning = paintVocal ({ -24.0f, -12.0f, -200.0f, -120.0f, -120.0f, learnState });
            EXPECT_EQ (learning.getPixelAt (edgeX, midY), empty.getPixelAt (edgeX, midY)) << learnState;
        }

        // Skipped: a grey fill at alpha 0.3.
        const auto skipped = paintVocal ({ -12.0f, -12.0f, -200.0f, -120.0f, -120.0f, 2 });
        // Row 133 lies below y(-12) = 94, so it is inside the fill, which in learn state 2 is grey
        // at 0.3 instead of teal.
        EXPECT_TRUE (uitest::coloursClose (skipped.getPixelAt (edgeX, midY), over (empty.getPixelAt (edgeX, midY), grey, 0.3f)));
    }

    TEST (MeterBars, MarkerAndTargetLines)
    {
        const auto empty = paintVocal ({});
        // The marker row for -18 is y = 130 - 1 = 129, white at 0xf2/255 alpha.
        const auto markerY = (int) yOf (-18.0f) - 1;
        const auto marked = paintVocal ({ -120.0f, -120.0f, -18.0f });
        EXPECT_TRUE (uitest::coloursClose (marked.getPixelAt (edgeX, markerY), over (empty.getPixelAt (edgeX, markerY), juce::Colours::white, 0xf2 / 255.0f)));

        // At or below -119 no marker is drawn.
        EXPECT_TRUE (sameImage (paintVocal ({ -120.0f, -120.0f, -119.0f }), empty));
        // -118 is just above the cutoff, so its marker changes the image.
        EXPECT_FALSE (sameImage (paintVocal ({ -120.0f, -120.0f, -118.0f }), empty));

        // The INST bar tags the target in orange, unless it sits on the marker.
        auto paintInst = [] (float target, float marker)
        {
            InstMeterBar bar;
            bar.style = 1;
            bar.targetLevel = target;
            bar.markerLevel = marker;
            bar.setSize (width, height);
            return uitest::renderComponent (bar);
        };

        // Three rows centred on y(-12) = 94, that is rows 93 to 95, at the sampling column.
        const auto targetRows = juce::Rectangle<int> (edgeX, (int) yOf (-12.0f) - 1, 1, 3);
        auto orangeRows = [&targetRows] (const juce::Image& image)
        {
            int count = 0;
            for (int y = targetRows.getY(); y < targetRows.getBottom(); ++y)
            {
                const auto c = image.getPixelAt (edgeX, y);
                // A pixel counts as orange when red is above 150, exceeds green by more than 40,
                // and blue is under 90.
                count += (c.getRed() > 150 && c.getRed() > c.getGreen() + 40 && c.getBlue() < 90) ? 1 : 0;
            }
            return count;
        };

        EXPECT_GT (orangeRows (paintInst (-12.0f, -200.0f)), 0);
        // A marker 0.05 dB from the target counts as sitting on it, so no orange is drawn; a NaN
        // target draws none either.
        EXPECT_EQ (orangeRows (paintInst (-12.0f, -12.05f)), 0);
        EXPECT_EQ (orangeRows (paintInst (nan, -200.0f)), 0);
    }

    TEST (MeterBars, PeakColumnsUseAFixedMinus48To0Scale)
    {
        const auto empty = paintVocal ({});
        // The peak wash is white at 0x21/255 alpha over the empty bar.
        const auto wash = [&empty] (int x, int y) { return over (empty.getPixelAt (x, y), juce::Colours::white, 0x21 / 255.0f); };
        // x = 14 and x = 34 fall in the left and right halves of the inner area, which runs from x
        // = 11 to 38.
        const int leftX = 14, rightX = 34;

        // Peaks ignore the bar's range: -24 on the fixed -48..0 scale is half, so the top is 22 +
        // 108 = 130.
        const struct { const char* what; float peak; std::optional<float> top; } cases[] {
            { "0 dB: full height", 0.0f, innerTop },
            { "+6 dB: clamped full", 6.0f, innerTop },
            { "-24 dB: half", -24.0f, innerTop + innerHeight / 2.0f },
            { "-48 dB: none", -48.0f, std::nullopt },
            { "-119 dB: none", -119.0f, std::nullopt },
            { "NaN: none", nan, std::nullopt },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // The peak on the left channel only: the right half stays clear.
            const auto image = paintVocal ({ -120.0f, -120.0f, -200.0f, c.peak, -120.0f });
            // Row 233, near the bottom, is where any peak column would show.
            EXPECT_EQ (image.getPixelAt (rightX, 233), empty.getPixelAt (rightX, 233));

            if (! c.top)
            {
                EXPECT_EQ (image.getPixelAt (leftX, 233), empty.getPixelAt (leftX, 233));
                continue;
            }

            // The row 2 px below the top must hold the wash. The row 3 px above must be clear, but
            // only when the top is more than 3 px below innerTop.
            const auto inside = (int) std::ceil (*c.top) + 2;
            EXPECT_TRUE (uitest::coloursClose (image.getPixelAt (leftX, inside), wash (leftX, inside), 2));
            if (*c.top > innerTop + 3.0f)
            {
                EXPECT_EQ (image.getPixelAt (leftX, (int) *c.top - 3), empty.getPixelAt (leftX, (int) *c.top - 3));
            }
        }
    }

    TEST (MeterBars, CompactBarFillGhostAndMarker)
    {
        // 300 x 34 without caption: a 9-px label band, the bar (0, 9, 300, 25), fx(v) = 300 frac(v).
        const auto empty = paintVocal ({}, 0, 300, 34);
        // Row 12 lies inside the bar band, which spans rows 9 to 33.
        const int y = 12;

        // -12 in -36..0 is two thirds, so the fill ends at fx = 200: x = 190 is green at 0.95 and
        // x = 210 is empty. The compact fill is green, not teal.
        const auto filled = paintVocal ({ -12.0f, -12.0f }, 0, 300, 34);
        EXPECT_TRUE (uitest::coloursClose (filled.getPixelAt (190, y), over (empty.getPixelAt (190, y), juce::Colour (palette::green), 0.95f)));
        EXPECT_EQ (filled.getPixelAt (210, y), empty.getPixelAt (210, y));

        const auto cut = paintVocal ({ -24.0f, -12.0f }, 0, 300, 34);
        // The cut band runs from fx(-24) = 100 to fx(-12) = 200, so x = 175 is grey at 0.55.
        EXPECT_TRUE (uitest::coloursClose (cut.getPixelAt (175, y), over (empty.getPixelAt (175, y), grey, 0.55f)));

        const auto marked = paintVocal ({ -120.0f, -120.0f, -6.0f }, 0, 300, 34);
        // A marker at -6 lands at fx = 250, and the pixel just left of it is white at 0xe6/255.
        EXPECT_TRUE (uitest::coloursClose (marked.getPixelAt (249, y), over (empty.getPixelAt (249, y), juce::Colours::white, 0xe6 / 255.0f)));

        // 20 px high: no label band, the bar fills the height.
        const auto low = paintVocal ({ -12.0f, -12.0f }, 0, 300, 20);
        // At 20 px high the bar starts at the top, so row 3 is already inside the fill.
        EXPECT_TRUE (uitest::coloursClose (low.getPixelAt (190, 3), over (paintVocal ({}, 0, 300, 20).getPixelAt (190, 3), juce::Colour (palette::green), 0.95f)));
    }

    TEST (MeterBars, ClicksHitInsideTheMarginAndReportShift)
    {
        // The margin removes that many pixels from each side of a 40-px bar: with 5, x = 5 to 34
        // hit, and 3 and 35 miss.
        const struct { int margin, x; bool hit; } cases[] {
            { 0, 0, true }, { 0, 39, true }, { 5, 3, false }, { 5, 5, true }, { 5, 34, true }, { 5, 35, false },
        };

        for (const auto& c : cases)
        {
            VocalMeterBar bar;
            bar.hitMargin = c.margin;
            bar.setSize (40, 200);
            EXPECT_EQ (bar.hitTest (c.x, 100), c.hit) << c.margin << " " << c.x;
        }

        VocalMeterBar bar;
        bar.setSize (40, 200);
        // With no callbacks assigned, a click must do nothing.
        uitest::click (bar, { 20.0f, 50.0f });   // no callbacks set: nothing happens

        std::vector<bool> clicks, hovers;
        bar.onMeterClick = [&clicks] (bool shift) { clicks.push_back (shift); };
        bar.onHoverChanged = [&hovers] (bool entered) { hovers.push_back (entered); };

        uitest::click (bar, { 20.0f, 50.0f });
        uitest::shiftClick (bar, { 20.0f, 50.0f });
        // Leaves from a point outside the 40-px-wide bar.
        uitest::exit (bar, { 60.0f, 50.0f });

        EXPECT_EQ (clicks, (std::vector<bool> { false, true }));
        // The expected sequence is one shift flag per click, and one enter per click followed by a
        // single leave.
        EXPECT_EQ (hovers, (std::vector<bool> { true, true, false }));
    }
}
