#pragma once

#include "engine/processor/KestruneProcessor.h"

#include <functional>

// A linked INST and VOCAL driven block by block on the calling thread, which is also their
// message thread: every block runs the INST first, then the VOCAL, so tests are exact.
namespace processordriving
{
    struct LockstepPair
    {
        static constexpr int blockSize = 512;

        // Fills one block for a side; the default plays silence.
        using Signal = std::function<void (juce::AudioBuffer<float>&)>;

        explicit LockstepPair (double sampleRate = 48000.0);

        // One block on both sides; the callback, when given, wraps each processBlock call.
        void run (int blocks, const std::function<void (KestruneProcessor&, juce::AudioBuffer<float>&)>& process = {});
        // Runs until the VOCAL's section is learned; false after a generous number of blocks.
        bool runUntilLearned (int section);

        double sampleRate;
        KestruneProcessor inst, vocal;
        Signal instSignal, vocalSignal;
        juce::AudioBuffer<float> buffer { 2, blockSize };
    };

    // A sine of the given peak level (dB) on both channels, continuous across blocks.
    LockstepPair::Signal makeSine (double frequencyHz, float levelDb, double sampleRate);
}
