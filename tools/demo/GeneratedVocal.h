#pragma once

#include "TestProgramme.h"

// A sung-like line over the test programme's chords: a harmonic voice with vibrato and a
// syllable envelope that never falls silent, centred in the stereo image.
TestProgramme makeGeneratedVocal (double sampleRate, double seconds, double levelDb);
