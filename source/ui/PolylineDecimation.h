#pragma once

#include "ui/LearnHistoryChartSummary.h"

#include <vector>

// Thins a curve's samples, in frame order, so that each pixel column keeps at most its lowest
// and highest sample, in their original order; a column of one or two samples keeps both. The
// stroked line covers the same pixels, and its cost follows the width, not the learn's length.
// A sample lies in column floor (firstColumn + frame * columnsPerFrame).
std::vector<LevelSample> keepColumnExtremes (const std::vector<LevelSample>& samples, double firstColumn,
                                             double columnsPerFrame);
