#pragma once

#include <vector>

// A few seconds of stereo, music-like material: a chord pad, a bass line, kick and hi-hat.
struct TestProgramme
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels; // left, right

    int numFrames() const { return channels.empty() ? 0 : static_cast<int> (channels[0].size()); }
};

TestProgramme makeTestProgramme (double sampleRate, double seconds);
