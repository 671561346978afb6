#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

#include "engine/learning/LearnChartData.h"
#include "ui/LearnHistoryChartSummary.h"

// Draws one learn frame by frame (own and partner levels, gated frames, an optional
// total-gain curve and target line) and lets the user drag the trim range that
// decides which frames count. Keeps no model state: the owner feeds it and stores
// the trim reported through onTrimChanged.
class LearnHistoryChart : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct HeaderLayout
    {
        juce::String badgeText;
        juce::String legendExtra;           // empty, or the total-gain label
        juce::Rectangle<int> badgeBounds;
        float legendX = 0.0f;
    };

    // Pixel geometry of the plot for a given component size.
    struct Geometry
    {
        float plotX = 16.0f, plotWidth = 0.0f, plotTop = 0.0f, plotHeight = 0.0f;
        float plotRight() const { return plotX + plotWidth; }
        float plotBottom() const { return plotTop + plotHeight; }
    };

    LearnHistoryChart();

    std::function<void()> onRangeClicked;
    std::vector<float> ownDb;
    std::vector<float> partnerDb;
    std::vector<bool> gateMask;
    juce::String message;
    float seconds = 0.0f;
    float trimStart = 0.0f;
    float trimEnd = 1.0f;
    bool trimEnabled = false;
    int dragHandle = 0;
    std::function<void (float start, float end)> onTrimChanged;
    float displayMin = -30.0f;
    float displayMax = -6.0f;
    float gainOverlayDb = 0.0f;
    bool gainOverlayShown = false;
    bool instMode = false;
    float targetLufs = -18.0f;
    bool targetShown = false;
    bool badgeHovered = false;
    juce::String badgeTooltip { "Change the displayed LUFS range" };
    // The tooltip away from the badge; the owner sets it with the component's own tooltip, so
    // a pointer leaving the badge brings it back.
    juce::String plotTooltip;

    void setData (const LearnChartData&);
    void setTrimRange (float a, float b, bool enabled);
    float minimumTrimWidth() const;
    void clear();
    void appendPoint (float ownLevelDb, float partnerLevelDb, bool gated);
    void setSeconds (float);
    void setDisplayRange (float min, float max);
    void setGainOverlay (float gainDb, bool shown);
    void setOnTrimChanged (std::function<void (float, float)>);

    juce::String formatRangeLong() const;
    juce::String formatRangeShort() const;
    HeaderLayout layoutHeader() const;
    int handleAt (float x) const;
    juce::Rectangle<int> getRangeBadgeBoundsInTopLevel() const;

    Geometry geometry() const;
    float trimStartX() const;
    float trimEndX() const;
    float valueToY (float db) const;
    float frameToX (size_t index, size_t count) const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    bool isGated (size_t index) const;
    void updateBadgeHover (bool over);

    // One pixel column of a curve too dense to stroke frame by frame, in levels.
    struct LevelColumn
    {
        int column = 0;
        float lowest = 0.0f, highest = 0.0f, first = 0.0f, last = 0.0f;
        bool gated = true;   // every kept frame of the column is gated
    };
    enum class ColumnFilter { any, ungated, gated };

    void syncSummaries();
    bool isDense (const LevelCurveSummary&, float pixelsPerUnit) const;
    std::vector<LevelColumn> columnsOf (const LevelCurveSummary&, float pixelsPerUnit) const;
    struct ColumnSpan
    {
        ColumnFilter filter;
        juce::Colour inside, outside;   // within and outside the trim range
        float offsetDb = 0.0f, halfThickness = 0.0f;
        bool toBottom = false, gradient = false;   // the area under the curve, shaded downwards
        float topAlpha = 1.0f, bottomAlpha = 1.0f, outsideTopAlpha = 1.0f, outsideBottomAlpha = 1.0f;
    };
    void fillColumns (juce::Graphics&, const std::vector<LevelColumn>&, const ColumnSpan&, float pixelsPerUnit) const;
    void paintOwnEnvelope (juce::Graphics&, const std::vector<LevelColumn>&, float pixelsPerUnit) const;
    void fillTwice (juce::Graphics&, const juce::Path&, juce::Colour inside, juce::Colour outside) const;
    void paintCurves (juce::Graphics&, float pixelsPerUnit) const;
    std::vector<LevelSample> shownSamples (const LevelCurveSummary&, float pixelsPerUnit) const;
    std::vector<juce::Point<float>> pointsOf (const std::vector<LevelSample>&, size_t frames, float offsetDb) const;
    juce::Path polylineOf (const std::vector<LevelSample>&, size_t frames, float offsetDb) const;
    juce::Path trimClip() const;
    juce::Path excludedClip() const;
    void paintOwnCurve (juce::Graphics&, const std::vector<LevelSample>&) const;
    void paintCurveTwice (juce::Graphics&, const juce::Path&, float thickness, juce::Colour inside, juce::Colour outside) const;
    void paintGrids (juce::Graphics&) const;
    void paintTimeLines (juce::Graphics&, int lines) const;
    void paintCachedTimeLines (juce::Graphics&, int lines) const;
    void paintMessage (juce::Graphics&) const;
    void paintFooter (juce::Graphics&) const;
    void paintHandle (juce::Graphics&, float x, bool dragged) const;
    void paintHeader (juce::Graphics&, const HeaderLayout&) const;

    // The curves summarised for painting: kept up to date by appendPoint, rebuilt from the
    // vectors above after setData, clear or a change made to the vectors directly.
    LevelCurveSummary ownSummary, partnerSummary;
    size_t summarisedGateFrames = 0;
    bool summariesValid = false;

    // The time grid of a long learn, kept as an image.
    static constexpr int maxTimeLinesDrawnDirectly = 256;
    struct TimeGridKey
    {
        int width = 0, height = 0, lines = 0;
        float seconds = 0.0f, scale = 0.0f;
        bool operator== (const TimeGridKey& o) const
        {
            return width == o.width && height == o.height && lines == o.lines && seconds == o.seconds && scale == o.scale;
        }
    };
    mutable TimeGridKey timeGridKey;
    mutable juce::Image timeGridImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LearnHistoryChart)
};
