#pragma once

#include "TestProgramme.h"

#include "host/ParameterChanges.h"
#include "host/Vst3Instance.h"

// Plays a programme through a processing instance block by block, as a playing host does,
// with `firstBlockChanges` sent along with the first block. Returns the processed audio.
TestProgramme playThrough (vst3host::Vst3Instance& instance, const TestProgramme& programme, int blockSize,
                           const vst3host::ParameterChanges& firstBlockChanges);

// True when both programmes hold the same samples, bit for bit.
bool identical (const TestProgramme& a, const TestProgramme& b);
