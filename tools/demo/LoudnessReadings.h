#pragma once

#include "TestProgramme.h"

// Integrated loudness of a programme, by the project's meter and by libebur128.
struct LoudnessReadings
{
    double projectLufs = -120.0;
    double ebur128Lufs = -120.0;
};

LoudnessReadings measureLoudness (const TestProgramme& programme, int blockSize);
