#pragma once

#include <cstdint>
#include <vector>

#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

// Windowed RMS over a learn's 100 ms frames: a trailing window of the RMS time
// slides over the frames, and the section level is the mean of the window levels.

// Samples in `seconds` judged by the largest frame in [first, last); 0 when no
// frame there holds samples.
int64_t windowSamplesForFrames (const std::vector<AnalysisFrame>& frames, int first, int last, float seconds);

// Mean of the window levels (dB) over the trimmed frames; windows never reach
// before the trim start, and near-silent windows are left out. -120 for none.
float averageWindowedRmsDb (const std::vector<AnalysisFrame>& frames, float start, float end, float seconds);

// The same for custom-weighted frames, over the first `count` frames.
float averageCustomWindowedRmsDb (const std::vector<CustomRmsFrame>& frames, float start, float end,
                                  float seconds, int count);

// One window level per frame over the whole learn, for the history chart.
std::vector<float> windowedRmsCurve (const std::vector<AnalysisFrame>& frames, float seconds);
std::vector<float> customWindowedRmsCurve (const std::vector<CustomRmsFrame>& frames, float seconds);
