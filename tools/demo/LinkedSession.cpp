/*
 * Runs two in-process processors, one INST and one VOCAL, on a lockstep host with looping sources,
 * drives the VOCAL through a learn pass for section A, then measures both outputs with libebur128.
 * Role changes go through the message-thread update at once, so they take effect before the link
 * state is printed. The run waits on atomics the audio threads publish: the VOCAL link slot's
 * section, the learned seconds of both entries and the frozen flag. It then records one full
 * cycle, and succeeds when the VOCAL's loudness minus the INST's is within 0.1 LU of the section
 * offset.
 */
#include "LinkedSession.h"

#include "GeneratedVocal.h"
#include "LockstepHost.h"
#include "LoudnessReadings.h"
#include "TestProgramme.h"

#include "engine/processor/KestruneProcessor.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <iomanip>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double cycleSeconds = 16.0;   // both programmes loop after this
constexpr double vocalLevelDb = -30.0;  // well below the accompaniment
constexpr float sectionOffsetDb = 2.0f;

void setParameter (KestruneProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.parameters.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The message thread's part of a role change, done at once instead of from the message loop.
void setRole (KestruneProcessor& processor, int role)
{
    setParameter (processor, "role", (float) role);
    processor.handleUpdateNowIfNeeded();
}

// Polls once a millisecond and returns as soon as the condition holds.
void waitFor (const std::function<bool()>& condition)
{
    while (! condition())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}
} // namespace

bool runLinkedSession (std::ostream& out)
{
    // Keeps JUCE initialised, with a message manager, for the whole session.
    juce::ScopedJuceInitialiser_GUI messageThread;
    out << std::fixed << std::setprecision (2);
    out << "\nLinked session: an INST on the accompaniment and a VOCAL on a generated vocal, "
           "each processor on its own audio thread\n";

    const auto accompaniment = makeTestProgramme (sampleRate, cycleSeconds);
    const auto vocalTrack = makeGeneratedVocal (sampleRate, cycleSeconds, vocalLevelDb);
    out << "  accompaniment " << measureLoudness (accompaniment, blockSize).ebur128Lufs << " LUFS, vocal "
        << measureLoudness (vocalTrack, blockSize).ebur128Lufs << " LUFS (libebur128)\n";

    KestruneProcessor inst, vocal;
    setRole (inst, KestruneProcessor::roleInst);
    setRole (vocal, KestruneProcessor::roleVocal);
    // Offset parameter 0 belongs to section A, the section learned below.
    setParameter (vocal, KestruneProcessor::makeOffsetParameterId (0), sectionOffsetDb);
    out << "  linked: INST partners " << inst.partnerCount.load() << ", VOCAL connected "
        << (vocal.connected.load() ? "yes" : "no") << ", section A offset " << sectionOffsetDb << " dB\n";

    for (auto* processor : { &inst, &vocal })
    {
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
    }

    LockstepHost host (blockSize);
    host.add (inst, accompaniment);
    host.add (vocal, vocalTrack);
    host.start();

    // Playback runs before learning starts; wait until the VOCAL's link slot reports section 0,
    // then let four more blocks of both tracks pass.
    waitFor ([&] { return vocal.linkSlot->currentSection.load() == 0; });
    host.waitForBlocks (4);

    out << "  MATCH TO INST on section A, playing two cycles ...\n";
    // The first toggle starts learning the current section and the second stops it; in between,
    // the VOCAL and INST entries of section 0 must each gather two cycles, 32 s.
    vocal.toggleLearnCurrentSection();
    const auto& slot = *vocal.linkSlot;
    waitFor ([&] { return slot.vocalEntries[0].seconds.load() >= 2 * cycleSeconds
                       && slot.instEntries[0].seconds.load() >= 2 * cycleSeconds; });
    vocal.toggleLearnCurrentSection();
    out << "  STOP\n";
    // The section freezes some time after the stop, and eight more blocks then give the new gain
    // time to take effect before anything is recorded.
    waitFor ([&] { return vocal.sections[0].frozen.load(); });
    host.waitForBlocks (8);

    const auto& section = vocal.sections[0];
    out << "  learned: INST " << section.partnerLufs.load() << " LUFS, VOCAL " << section.selfLufs.load()
        << " LUFS over " << section.seconds.load() << " s; gain " << section.gainDb.load()
        << " dB (applied " << vocal.appliedGainDb.load() << " dB)\n";

    // 16 s × 48000 / 512 = 1500 blocks, exactly one cycle of both programmes.
    const auto outputs = host.record ((int) std::lround (cycleSeconds * sampleRate / blockSize));
    host.stop();

    const double instOut = measureLoudness (outputs[0], blockSize).ebur128Lufs;
    const double vocalOut = measureLoudness (outputs[1], blockSize).ebur128Lufs;
    const double relative = vocalOut - instOut;
    const bool matched = std::abs (relative - sectionOffsetDb) <= 0.1;
    out << "  playback, libebur128: INST out " << instOut << " LUFS, VOCAL out " << vocalOut << " LUFS\n"
        << "  VOCAL relative to INST " << std::setprecision (3) << relative << " LU, section offset "
        << sectionOffsetDb << " dB: " << (matched ? "matched within 0.1 LU" : "NOT MATCHED") << "\n";
    return matched;
}
