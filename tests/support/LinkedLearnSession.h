#pragma once

#include "support/ProcessorDriving.h"

#include <memory>

// An INST and a VOCAL linked through the registry, each on its own host audio thread,
// with the calling thread as the message thread that presses the buttons.
namespace processordriving
{
    struct Sine
    {
        double frequencyHz;
        float levelDb;
    };

    // libebur128's loudness of ten seconds of the sine on both channels.
    double sineLufs (Sine sine);

    struct LinkedLearnSession
    {
        static constexpr double sampleRate = 48000.0;
        static constexpr int blockSize = 512;

        LinkedLearnSession (int mode, Sine instSine, Sine vocalSine);
        ~LinkedLearnSession();

        // The VOCAL's learning follows the section only once it persisted.
        bool playSection (int section);
        bool bothMeasured (int section, float seconds) const;
        // MATCH TO INST, play, STOP, and wait for the VOCAL to take the result.
        bool learn (int section, float seconds);
        // Output loudness of the VOCAL relative to the INST over the same blocks.
        double outputDifferenceLu (int blocks);

        std::unique_ptr<KestruneProcessor> inst = std::make_unique<KestruneProcessor>();
        std::unique_ptr<KestruneProcessor> vocal = std::make_unique<KestruneProcessor>();
        SineSource instSignal, vocalSignal;
        HostAudioThreads host { sampleRate, blockSize };
        int instThread = -1, vocalThread = -1;
    };
}
