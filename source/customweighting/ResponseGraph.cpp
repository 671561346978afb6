// The weighting overlay's response plot: curves, grid, draggable band nodes and the range menu.
#include "customweighting/CustomWeightedRmsEditor.h"

#include "engine/processor/KestruneProcessor.h"
#include "engine/weighting/CustomWeightingDesign.h"
#include "ui/Fonts.h"

#include <cmath>

namespace
{
    // The plot starts 53 px from the left to leave room for gain labels; hitRadius is how close,
    // in pixels, the pointer must be to grab a node.
    constexpr float plotLeft = 53.0f, plotTop = 14.0f, hitRadius = 14.0f;
    // Menu item ids 1 to 4 map to indices 0 to 3 of this table.
    const float rangeChoices[] { 6.0f, 12.0f, 24.0f, 48.0f };

    struct GridLine
    {
        double hz;
        const char* label;
    };
    const GridLine frequencyGrid[] { { 20, "20" }, { 50, "50" }, { 100, "100" }, { 200, "200" }, { 500, "500" },
                                     { 1000, "1k" }, { 2000, "2k" }, { 5000, "5k" }, { 10000, "10k" }, { 20000, "20k" } };

    // High-pass and low-pass nodes sit on the 0 dB line; dragging does not change their gain, and
    // the drag readout shows their Q instead.
    bool sitsOnZeroLine (const CustomWeightedRmsBand& b)
    {
        return b.type == CustomWeightedRmsBand::highPass || b.type == CustomWeightedRmsBand::lowPass;
    }

    // Converts a 0 to 1 opacity into a byte: 0.07 becomes 18.
    juce::uint8 alphaOf (float fraction) { return (juce::uint8) juce::roundToInt (fraction * 255.0f); }
    const juce::Colour gridLine = juce::Colour (0xff242b26).withAlpha ((juce::uint8) 0x99);
    const juce::Colour gridText = juce::Colour (0xff828d85).withAlpha ((juce::uint8) 0xbf);
}

CustomWeightedRmsEditor::ResponseGraph::ResponseGraph (CustomWeightedRmsEditor& ownerToUse)
    : owner (ownerToUse)
{
    addAndMakeVisible (rangeButton);
    rangeButton.setLookAndFeel (&rangeButtonLook);
    rangeButton.onClick = [this] { showRangeMenu(); };
    rangeButton.setButtonText (formatDbText (owner.graphRangeDb));
}

CustomWeightedRmsEditor::ResponseGraph::~ResponseGraph()
{
    // Detaches the button from rangeButtonLook here, so member destruction order cannot leave it
    // pointing at a destroyed look-and-feel.
    rangeButton.setLookAndFeel (nullptr);
}

CustomWeightedRmsEditor::ResponseGraph::PlotArea CustomWeightedRmsEditor::ResponseGraph::plotArea() const
{
    // 62 px of width goes to the 53 px left inset plus 9 px on the right, and 49 px of height to
    // the 14 px top inset plus room for frequency labels; both clamp at 0.
    return { plotLeft, plotTop, (float) juce::jmax (0, getWidth() - 62), (float) juce::jmax (0, getHeight() - 49), owner.graphRangeDb };
}

// Logarithmic axis: 20 Hz at the left edge, 20 kHz (20 × 1000) at the right. 632 Hz gives
// log(31.6) / log(1000) ≈ 0.5, the middle; values outside the range are clamped.
float CustomWeightedRmsEditor::ResponseGraph::frequencyToX (double frequencyHz, const PlotArea& p)
{
    const double f = juce::jlimit (20.0, 20000.0, frequencyHz);
    return p.x + p.width * (float) (std::log (f / 20.0) / std::log (1000.0));
}

// Linear dB axis with +range at the top, −range at the bottom and 0 dB in the middle. With range
// 12, +6 dB sits (6 + 12) / 24 = 0.75 of the way up.
float CustomWeightedRmsEditor::ResponseGraph::gainToY (double gainDb, const PlotArea& p)
{
    const float g = juce::jlimit (-400.0f, 400.0f, juce::jlimit (-p.range, p.range, (float) gainDb));
    return p.bottom() + (p.y - p.bottom()) * (g + p.range) / (2.0f * p.range);
}

juce::Point<float> CustomWeightedRmsEditor::ResponseGraph::nodePosition (const CustomWeightedRmsBand& b, const PlotArea& p) const
{
    return { frequencyToX (b.frequencyHz, p), gainToY (sitsOnZeroLine (b) ? 0.0 : b.gainDb, p) };
}

// The nearest node within hitRadius wins; on equal distance the later band wins because of <=.
// Bypassed bands count only when includeBypassed is set; -1 means no hit.
int CustomWeightedRmsEditor::ResponseGraph::findNodeAt (juce::Point<float> point, const PlotArea& p, bool includeBypassed) const
{
    float best = hitRadius;
    int result = -1;
    for (int i = 0; i < 6; ++i)
    {
        const auto& band = owner.workingSettings.bands[(size_t) i];
        if (! band.enabled && ! includeBypassed)
            continue;
        const float d = point.getDistanceFrom (nodePosition (band, p));
        if (d <= best)
        {
            best = d;
            result = i;
        }
    }
    return result;
}

//==============================================================================
void CustomWeightedRmsEditor::ResponseGraph::mouseMove (const juce::MouseEvent& e)
{
    // Enabled nodes are tested first, so the drag cursor wins over a bypassed node underneath; the
    // pointing hand marks a bypassed node that a double-click would enable.
    const auto p = plotArea();
    if (findNodeAt (e.position, p, false) >= 0)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    else if (findNodeAt (e.position, p, true) >= 0)
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
    else
        setMouseCursor (juce::MouseCursor::NormalCursor);
}

void CustomWeightedRmsEditor::ResponseGraph::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
}

void CustomWeightedRmsEditor::ResponseGraph::mouseDown (const juce::MouseEvent& e)
{
    // Only enabled nodes start a drag; calling mouseDrag at once moves the node to the pointer on
    // the press itself.
    const int b = findNodeAt (e.position, plotArea(), false);
    if (b < 0)
        return;
    dragging = true;
    owner.draggedBand = b;
    owner.selectBand (b);
    mouseDrag (e);
}

void CustomWeightedRmsEditor::ResponseGraph::mouseDrag (const juce::MouseEvent& e)
{
    // Ignores drags that did not start on a node, and any band index outside 0 to 5.
    if (! dragging || owner.draggedBand < 0 || owner.draggedBand > 5)
        return;

    const auto p = plotArea();
    auto& band = owner.workingSettings.bands[(size_t) owner.draggedBand];

    // The inverse of frequencyToX, rounded to whole hertz: with a 600 px plot, the pointer 300 px
    // in gives t = 0.5 and 632 Hz. An empty plot pins the band to 20 Hz.
    const double t = p.width > 0 ? juce::jlimit (0.0, 1.0, ((double) e.position.x - plotLeft) / p.width) : 0.0;
    band.frequencyHz = p.width > 0 ? (double) juce::roundToInt (20.0 * std::pow (1000.0, t)) : 20.0;

    // The inverse of gainToY with the pointer clamped to the plot, so gain stays within ±range.
    // With range 12, a pointer a quarter of the height below the top gives 2 × 12 × 0.75 − 12 = 6
    // dB.
    if (! sitsOnZeroLine (band) && p.height > 0)
    {
        const double y = juce::jlimit ((double) plotTop, (double) p.bottom(), (double) e.position.y);
        band.gainDb = 2.0 * p.range * (y - p.bottom()) / (plotTop - p.bottom()) - p.range;
    }

    owner.editDone();
}

void CustomWeightedRmsEditor::ResponseGraph::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    // draggedBand −1 hides the drag readout, and the repaint removes it.
    owner.draggedBand = -1;
    repaint();
}

void CustomWeightedRmsEditor::ResponseGraph::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click only enables a bypassed band; on an enabled one it does nothing.
    const int b = findNodeAt (e.position, plotArea(), true);
    if (b < 0 || owner.workingSettings.bands[(size_t) b].enabled)
        return;
    owner.workingSettings.bands[(size_t) b].enabled = true;
    owner.selectBand (b);
    owner.editDone();
}

void CustomWeightedRmsEditor::ResponseGraph::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int b = findNodeAt (e.position, plotArea(), false);
    if (b < 0)
        return;
    owner.selectBand (b);
    auto& band = owner.workingSettings.bands[(size_t) b];
    // Q scales geometrically: a wheel delta of 0.2 multiplies it by 1.18 and −0.2 divides it by
    // 1.18.
    band.q *= std::pow (1.18, 5.0 * (double) wheel.deltaY);
    owner.editDone();
}

void CustomWeightedRmsEditor::ResponseGraph::resized()
{
    // The curves follow the plot size, so they are rebuilt on the next paint; the range button
    // sits just inside the plot's top-left corner.
    curvesStale = true;
    rangeButton.setBounds (56, 16, 54, 17);
}

//==============================================================================
juce::PopupMenu CustomWeightedRmsEditor::ResponseGraph::makeRangeMenu (float currentRangeDb)
{
    juce::PopupMenu menu;
    for (int i = 0; i < 4; ++i)
        menu.addItem (i + 1, formatDbText (rangeChoices[i]), true, std::abs (rangeChoices[i] - currentRangeDb) <= 0.01f);
    return menu;
}

void CustomWeightedRmsEditor::ResponseGraph::showRangeMenu()
{
    auto menu = makeRangeMenu (owner.graphRangeDb);
    menu.setLookAndFeel (&owner.menuLookAndFeel);
    // The menu may outlive the overlay (the window can close while it is open).
    juce::Component::SafePointer<CustomWeightedRmsEditor> safeOwner (&owner);
    // The callback runs after showRangeMenu has returned, once a choice is made or the menu is
    // dismissed.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&rangeButton), [safeOwner] (int result) {
        if (auto* overlay = safeOwner.getComponent())
            overlay->graph.rangeMenuItemChosen (result);
    });
}

void CustomWeightedRmsEditor::ResponseGraph::rangeMenuItemChosen (int result)
{
    // Rejects 0 (menu dismissed) and any id outside the table.
    if (result < 1 || result > 4)
        return;
    owner.graphRangeDb = rangeChoices[result - 1];
    rangeButton.setButtonText (formatDbText (owner.graphRangeDb));
    curvesStale = true;
    repaint();
}

//==============================================================================
juce::String CustomWeightedRmsEditor::ResponseGraph::formatGridValue (double v)
{
    // Values within 0.05 of a whole number print without decimals: 6.0 gives "6", 1.5 gives "1.5".
    const double r = std::round (v);
    if (std::abs (v - r) < 0.05)
        return juce::String ((juce::int64) r);
    return juce::String (v, 1);
}

juce::String CustomWeightedRmsEditor::ResponseGraph::formatSignedValue (double v)
{
    return (v >= 0 ? "+" : "") + juce::String (v, 1);
}

juce::String CustomWeightedRmsEditor::ResponseGraph::formatDbText (double v)
{
    // Casting truncates toward zero: 12.0 gives "12 dB".
    return juce::String ((juce::int64) v) + " dB";
}

double CustomWeightedRmsEditor::ResponseGraph::sampleRateForCurves() const
{
    const double rate = owner.processor.getSampleRate();
    // Rates at or below 1000 Hz fall back to 48 kHz for the curve design.
    return rate > 1000.0 ? rate : 48000.0;
}

void CustomWeightedRmsEditor::ResponseGraph::buildResponsePath (const CustomWeightingFilter& filter, juce::Path& path, int n,
                                                                const PlotArea& p)
{
    path.clear();
    path.preallocateSpace (3 * n);
    for (int j = 0; j < n; ++j)
    {
        // Points are spaced evenly in t across the width, and each is evaluated at the log-mapped
        // frequency. n is at least 200, so n − 1 is never zero. Unlike gainToY the value is not
        // clipped to ±range; drawCurves clips to the plot instead, and ±400 keeps extreme
        // responses finite.
        const double t = (double) j / (double) (n - 1);
        const double v = juce::jlimit (-400.0, 400.0, filter.responseDbAt (20.0 * std::pow (1000.0, t)));
        const juce::Point<float> point (p.x + (float) t * p.width,
                                        p.bottom() + (p.y - p.bottom()) * ((float) v + p.range) / (2.0f * p.range));
        if (j == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
}

void CustomWeightedRmsEditor::ResponseGraph::rebuildCurves (const PlotArea& p)
{
    // The rectangle and range recorded here are what paint compares to decide whether a rebuild is
    // needed.
    cachedPlot = { p.x, p.y, p.width, p.height };
    cachedRange = p.range;
    curvesStale = false;

    const double rate = sampleRateForCurves();
    // About 1.5 points per pixel, kept between 200 and 1600: a 600 px plot uses 900 points.
    const int n = juce::jlimit (200, 1600, (int) std::ceil (1.5 * p.width));

    buildResponsePath (designCustomWeightingFilter (owner.workingSettings, rate), totalPath, n, p);
    for (int i = 0; i < 6; ++i)
    {
        // Each band is designed alone with only itself enabled, so even a bypassed band gets a
        // curve to draw faintly.
        auto single = owner.workingSettings;
        for (int k = 0; k < 6; ++k)
            single.bands[(size_t) k].enabled = (k == i);
        buildResponsePath (designCustomWeightingFilter (single, rate), bandPaths[(size_t) i], n, p);
    }
}

void CustomWeightedRmsEditor::ResponseGraph::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xff090c10));
    g.fillRoundedRectangle (1.0f, 1.0f, juce::jmax (0.0f, w - 2), juce::jmax (0.0f, h - 2), 7.0f);
    g.setColour (juce::Colour (0xff242b26));
    g.drawRoundedRectangle (1.5f, 1.5f, juce::jmax (0.0f, w - 3), juce::jmax (0.0f, h - 3), 7.0f, 1.0f);

    const auto p = plotArea();
    // Below 8 px in either direction only the frame is drawn.
    if (p.width < 8 || p.height < 8)
        return;

    // Curves are rebuilt only when marked stale or when the plot rectangle or range differs from
    // the cached ones.
    if (curvesStale || cachedPlot != juce::Rectangle<float> (p.x, p.y, p.width, p.height) || cachedRange != p.range)
        rebuildCurves (p);

    drawGainGrid (g, p);
    drawFrequencyGrid (g, p);
    drawCurves (g, p);
    drawNodes (g, p);
    drawDragReadout (g, p);
}

void CustomWeightedRmsEditor::ResponseGraph::drawGainGrid (juce::Graphics& g, const PlotArea& p) const
{
    // Seven lines at quarters of the range: range 12 gives +9, +6, +3, 0, −3, −6 and −9; the ±12
    // edges get no line.
    const float q = p.range / 4.0f;
    g.setFont (makeSansFont (10.0f));
    for (int k = 3; k >= -3; --k)
    {
        const float v = (float) k * q;
        const int y = (int) gainToY (v, p);
        g.setColour (gridLine);
        if (p.width > 0)
            g.fillRect (p.x, (float) y, p.width, 1.0f);
        g.setColour (gridText);
        // Gain labels are right-aligned in a 36 px box ending 8 px left of the plot.
        g.drawText ((v > 0 ? "+" : "") + formatGridValue (v), (int) p.x - 44, y - 6, 36, 12, juce::Justification::centredRight, false);
    }
}

void CustomWeightedRmsEditor::ResponseGraph::drawFrequencyGrid (juce::Graphics& g, const PlotArea& p) const
{
    g.setFont (makeSansFont (10.0f));
    const int labelY = (int) p.bottom() + 6;
    for (const auto& line : frequencyGrid)
    {
        const float x = frequencyToX (line.hz, p);
        g.setColour (gridLine);
        if (p.height > 0)
            g.fillRect ((float) (int) x, p.y, 1.0f, p.height);
        g.setColour (gridText);
        // The 20 Hz and 20 kHz labels are aligned inward so they stay within the plot's width
        // instead of centring on the edges.
        if (line.hz == 20)
            g.drawText (line.label, (int) p.x, labelY, 30, 12, juce::Justification::centredLeft, false);
        else if (line.hz == 20000)
            g.drawText (line.label, (int) (p.x + p.width) - 30, labelY, 30, 12, juce::Justification::centredRight, false);
        else
            g.drawText (line.label, (int) x - 15, labelY, 30, 12, juce::Justification::centred, false);
    }
    g.drawText ("Hz", (int) (p.x + p.width) - 32, (int) p.bottom() - 15, 28, 12, juce::Justification::centredRight, false);
}

void CustomWeightedRmsEditor::ResponseGraph::drawCurves (juce::Graphics& g, const PlotArea& p) const
{
    juce::Graphics::ScopedSaveState save (g);
    // Clipping to the plot keeps curves beyond ±range, and their fills, inside it.
    g.reduceClipRegion (juce::Rectangle<float> (p.x, p.y, p.width, p.height).getSmallestIntegerContainer());
    const float z = gainToY (0.0, p);
    const juce::PathStrokeType thin (1.3f, juce::PathStrokeType::curved);

    for (int i = 0; i < 6; ++i)
    {
        const auto c = bandColour (i);
        const bool on = owner.workingSettings.bands[(size_t) i].enabled;
        const bool selected = i == owner.selectedBand;
        if (on)
        {
            // A copy of the cached path is closed along the 0 dB line to fill the area between the
            // band's curve and zero.
            auto area = bandPaths[(size_t) i];
            area.lineTo (p.x + p.width, z);
            area.lineTo (p.x, z);
            area.closeSubPath();
            g.setColour (c.withAlpha (alphaOf (selected ? 0.13f : 0.07f)));
            g.fillPath (area);
        }
        // Stroke opacity: 0.7 for the selected enabled band, 0.3 for other enabled bands, 0.12 for
        // bypassed ones.
        g.setColour (c.withAlpha (alphaOf (on ? (selected ? 0.7f : 0.3f) : 0.12f)));
        g.strokePath (bandPaths[(size_t) i], thin);
    }

    g.setColour (juce::Colour (0xff7cf2c8));
    g.strokePath (totalPath, juce::PathStrokeType (2.4f, juce::PathStrokeType::curved));
}

void CustomWeightedRmsEditor::ResponseGraph::drawNodes (juce::Graphics& g, const PlotArea& p) const
{
    g.setFont (makeSansFont (10.0f, juce::Font::bold));
    for (int i = 0; i < 6; ++i)
    {
        const auto& band = owner.workingSettings.bands[(size_t) i];
        const auto centre = nodePosition (band, p);
        const auto c = bandColour (i);
        const bool selected = i == owner.selectedBand;

        // A selected node gets a 28 px halo, a larger disc, a dark fill and a ring and number in
        // the band's colour.
        float r = 7.0f, ringWidth = 1.0f, inset = 0.5f;
        juce::Colour fill = band.enabled ? c : juce::Colour (0xff7e7f83).withAlpha ((juce::uint8) 0x66);
        juce::Colour ring (0xff090c10), number (0xff090c10);
        if (selected)
        {
            g.setColour (c.withAlpha ((juce::uint8) 0x33));
            g.fillEllipse (centre.x - 14.0f, centre.y - 14.0f, 28.0f, 28.0f);
            r = 8.5f;
            fill = juce::Colour (0xff090c10);
            ring = c;
            number = c;
            ringWidth = 2.0f;
            inset = 1.0f;
        }

        const juce::Rectangle<float> disc (centre.x - r, centre.y - r, 2 * r, 2 * r);
        g.setColour (fill);
        g.fillEllipse (disc);
        g.setColour (ring);
        // The ring is inset by half its width so the stroke stays inside the disc.
        const float d = juce::jmax (0.0f, 2 * r - 2 * inset);
        g.drawEllipse (centre.x - r + inset, centre.y - r + inset, d, d, ringWidth);
        g.setColour (number);
        g.drawText (juce::String (i + 1), disc.getSmallestIntegerContainer(), juce::Justification::centred, false);
    }
}

void CustomWeightedRmsEditor::ResponseGraph::drawDragReadout (juce::Graphics& g, const PlotArea& p) const
{
    const int b = owner.draggedBand;
    if (b < 0 || b > 5)
        return;

    const auto& band = owner.workingSettings.bands[(size_t) b];
    const auto node = nodePosition (band, p);
    // Over the right part of the plot (beyond 0.837 of its width) the readout flips to the node's
    // left so it stays in view; 146 is the 130 px text box plus a 16 px gap.
    const bool onRight = node.x > p.x + 0.837f * p.width;
    const int x = onRight ? (int) node.x - 146 : (int) node.x + 16;
    const auto justification = onRight ? juce::Justification::centredRight : juce::Justification::centredLeft;

    // Pass filters show their Q, other bands their signed gain; frequencies below 1 kHz show in
    // Hz, higher ones in kHz with two decimals.
    const auto line1 = sitsOnZeroLine (band) ? "Q " + juce::String (band.q, 2) : formatSignedValue (band.gainDb) + " dB";
    const auto line2 = band.frequencyHz < 1000.0 ? formatGridValue (band.frequencyHz) + " Hz"
                                                 : juce::String (band.frequencyHz / 1000.0, 2) + " kHz";
    g.setFont (makeSansFont (12.0f));
    g.setColour (juce::Colour (0xff828d85));
    g.drawText (line1, x, (int) node.y - 14, 130, 16, justification, false);
    g.setColour (juce::Colour (0xffeaefe9));
    g.drawText (line2, x, (int) node.y + 1, 130, 18, justification, false);
}

//==============================================================================
void CustomWeightedRmsEditor::RangeButtonLF::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                                    bool isOver, bool isDown)
{
    // The button has no background at rest, only while hovered or pressed.
    if (! isOver && ! isDown)
        return;
    const juce::Rectangle<float> shape (0.5f, 0.5f, juce::jmax (0.0f, b.getWidth() - 1.0f), juce::jmax (0.0f, b.getHeight() - 1.0f));
    g.setColour (juce::Colour (0xff090c10).withAlpha ((juce::uint8) 0xcc));
    g.fillRoundedRectangle (shape, 3.0f);
    g.setColour (juce::Colour (isDown ? 0xff7cf2c8 : 0xff343d36));
    g.drawRoundedRectangle (shape, 3.0f, 1.0f);
}

void CustomWeightedRmsEditor::RangeButtonLF::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool isOver, bool)
{
    g.setColour (isOver ? juce::Colour (0xffeaefe9) : juce::Colour (0xff828d85).withAlpha ((juce::uint8) 0xbf));
    g.setFont (makeSansFont (10.0f));
    g.drawFittedText (b.getButtonText(), 4, 0, juce::jmax (0, b.getWidth() - 8), b.getHeight(), juce::Justification::centredLeft, 1);
}
