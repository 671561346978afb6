// Pictures of the learn history chart: a VOCAL learn with partner, gated frames, a trim
// range and the total-gain curve; an INST learn with its target line; a narrow chart;
// a handle being dragged; and the empty chart's message in both languages.
#include "PictureSet.h"

#include "ui/FlatLookAndFeel.h"
#include "ui/LearnHistoryChart.h"

#include <cmath>

namespace
{
    // A made-up learn: a singing phrase over a steady accompaniment, with two breaths
    // that the gate rejects.
    LearnChartData sampleLearn (size_t frames, float seconds, bool withPartner)
    {
        LearnChartData data;
        data.hasData = true;
        data.trimEditable = true;
        // Trim points are fractions of the learn, so 0.18..0.82 keeps about its middle two thirds.
        data.trimStart = 0.18f;
        data.trimEnd = 0.82f;
        data.learnSeconds = seconds;
        for (size_t i = 0; i < frames; ++i)
        {
            // Position runs 0..1 over the frames whatever `seconds` is, so breaths and curve
            // shapes land at the same relative places for 240 or 27000 frames.
            const float t = (float) i / (float) frames;
            // Breath frames drop to −38 dB and are flagged in gateMask, which makes them the gated
            // frames of the picture.
            const bool breath = (t > 0.31f && t < 0.36f) || (t > 0.64f && t < 0.68f);
            const float phrase = -17.0f + 4.0f * std::sin (t * 19.0f) + 2.0f * std::sin (t * 53.0f);
            data.ownDb.push_back (breath ? -38.0f : phrase);
            data.gateMask.push_back (breath);
            if (withPartner)
                data.partnerDb.push_back (-14.0f + 2.5f * std::sin (t * 7.0f + 1.0f) + 1.0f * std::sin (t * 41.0f));
        }
        return data;
    }

    void writeChartPictures (pictures::PictureWriter& writer)
    {
        FlatLookAndFeel flat;

        {
            LearnHistoryChart chart;
            chart.setLookAndFeel (&flat);
            chart.setSize (620, 240);
            // 240 frames over 48 s, one frame per 0.2 s, with a partner curve.
            chart.setData (sampleLearn (240, 48.0f, true));
            chart.setGainOverlay (3.0f, true);
            writer.write ("chart-vocal-trim-gate-gain", chart);

            chart.setGainOverlay (0.0f, false);
            chart.setDisplayRange (-36.5f, -3.0f);
            // One chart serves three pictures, so the drag and hover state set here is cleared
            // again before the narrow picture.
            chart.dragHandle = 2;
            chart.badgeHovered = true;
            writer.write ("chart-vocal-dragging-end-handle", chart);

            chart.dragHandle = 0;
            chart.badgeHovered = false;
            chart.setSize (400, 200);
            chart.setGainOverlay (3.0f, true);
            writer.write ("chart-vocal-narrow", chart);
            // The look is detached while both the chart and flat still exist.
            chart.setLookAndFeel (nullptr);
        }

        {
            // A three-hour learn: far more frames than pixel columns, at each zoom.
            LearnHistoryChart chart;
            chart.setLookAndFeel (&flat);
            chart.setSize (620, 240);
            // 27000 frames over 10800 s is one frame per 0.4 s, more than 40 frames for each of
            // the chart's 620 pixels of width.
            chart.setData (sampleLearn (27000, 10800.0f, true));
            chart.setGainOverlay (3.0f, true);
            for (const float scale : { 0.5f, 1.0f, 2.0f })
                writer.write ("chart-vocal-three-hours-x" + juce::String (scale, 1), chart, scale);
            chart.setLookAndFeel (nullptr);
        }
        {
            LearnHistoryChart chart;
            chart.setLookAndFeel (&flat);
            chart.setSize (620, 240);
            chart.instMode = true;
            chart.targetShown = true;
            chart.targetLufs = -14.0f;
            auto data = sampleLearn (300, 150.0f, false);
            // The INST learn spans the whole take, so its trim is opened to both ends.
            data.trimStart = 0.0f;
            data.trimEnd = 1.0f;
            chart.setData (data);
            chart.setGainOverlay (-2.0f, true);
            writer.write ("chart-inst-target-gain", chart);
            chart.setLookAndFeel (nullptr);
        }
        for (const auto& language : pictures::languages)
        {
            LearnHistoryChart chart;
            chart.setLookAndFeel (&flat);
            chart.setSize (620, 240);
            // setData is never called here, so the chart has no data and shows this message
            // instead.
            chart.message = language.japanese
                ? juce::String (juce::CharPointer_UTF8 ("\xe3\x81\xbe\xe3\x81\xa0\xe5\xad\xa6\xe7\xbf\x92\xe3\x81\x97\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93"))
                : juce::String ("Not learned yet");
            writer.write (juce::String ("chart-empty-") + language.suffix, chart);
            chart.setLookAndFeel (nullptr);
        }
    }

    const pictures::Registration registration ("learn-history-chart", &writeChartPictures);
}
