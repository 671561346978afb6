#pragma once

#include "engine/sections/SectionState.h"

#include <cstdint>

// After reading a stored set-up: a learned section whose material cannot be evaluated in
// the set-up's measurement mode must be measured again. In K-weighted RMS it lacks frames;
// in custom weighted RMS it lacks custom frames of the set-up's weighting generation. The
// flag itself is not stored: it follows from the mode, the generation and the frames.
bool needsRemeasureIn (const SectionState& record, int measMode, int64_t customGeneration);
