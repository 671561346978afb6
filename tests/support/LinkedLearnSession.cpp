/*
 * Runs two processors, one in the instrument role and one in the vocal role, on host threads that
 * each feed them a sine, so tests can switch sections, learn them and compare output loudness. The
 * constructor sets the roles and settings, prepares both processors, adds them to the host and
 * only then starts it. The destructor stops every host thread.
 */
#include "LinkedLearnSession.h"

namespace processordriving
{
    // The loudness of the sine alone: ten seconds of stereo at the session rate, interleaved as L,
    // R, L, R for referenceLufs.
    double sineLufs (Sine sine)
    {
        constexpr double rate = LinkedLearnSession::sampleRate;
        SineSource source (sine.frequencyHz, sine.levelDb);
        juce::AudioBuffer<float> buffer (2, (int) rate * 10);
        source.fill (buffer, rate);
        std::vector<float> interleaved;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int c = 0; c < 2; ++c)
                interleaved.push_back (buffer.getSample (c, i));
        return referenceLufs (interleaved, rate);
    }

    LinkedLearnSession::LinkedLearnSession (int mode, Sine instSine, Sine vocalSine)
        : instSignal (instSine.frequencyHz, instSine.levelDb), vocalSignal (vocalSine.frequencyHz, vocalSine.levelDb)
    {
        // Settings and roles are given before either processor is prepared or any host thread
        // starts.
        inst->setMeasurementSettings (mode, 3.0f);
        setRole (*inst, KestruneProcessor::roleInst);
        setRole (*vocal, KestruneProcessor::roleVocal);
        prepare (*inst, sampleRate, blockSize);
        prepare (*vocal, sampleRate, blockSize);
        instThread = host.add (*inst, instSignal);
        vocalThread = host.add (*vocal, vocalSignal);
        host.start();
    }

    LinkedLearnSession::~LinkedLearnSession() { host.stopAll(); }

    bool LinkedLearnSession::playSection (int section)
    {
        setSection (*vocal, section);
        // Waits for the vocal processor to report the section, then for two more vocal blocks.
        return waitUntil ([&] { return vocal->linkSlot->currentSection.load() == section; })
            && host.waitForBlocks (vocalThread, 2);
    }

    bool LinkedLearnSession::bothMeasured (int section, float seconds) const
    {
        const auto& slot = *vocal->linkSlot;
        // Both the vocal and the instrument entries for the section, as held in the vocal's link
        // slot, must reach `seconds`.
        return slot.vocalEntries[(size_t) section].seconds.load() >= seconds
            && slot.instEntries[(size_t) section].seconds.load() >= seconds;
    }

    bool LinkedLearnSession::learn (int section, float seconds)
    {
        // Turns learning on, waits for both measurements, turns it off again and waits for the
        // section to freeze. If the first wait fails, it returns false with learning still on.
        vocal->toggleLearnCurrentSection();
        if (! waitUntil ([&] { return bothMeasured (section, seconds); }))
            return false;
        vocal->toggleLearnCurrentSection();
        return waitUntil ([&] { return vocal->sections[(size_t) section].frozen.load(); });
    }

    double LinkedLearnSession::outputDifferenceLu (int blocks)
    {
        // Both recordings run over the same span, which is counted in vocal blocks. The result is
        // vocal minus instrument, so -20 and -23 LUFS give 3 LU.
        host.startRecording (instThread);
        host.startRecording (vocalThread);
        host.waitForBlocks (vocalThread, blocks);
        const auto vocalOut = host.stopRecording (vocalThread);
        const auto instOut = host.stopRecording (instThread);
        return referenceLufs (vocalOut, sampleRate) - referenceLufs (instOut, sampleRate);
    }
}
