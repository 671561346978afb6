/*
 * Runs an INST and a VOCAL alternately on the calling thread, the INST first in every step, with
 * one buffer shared by both sides. runUntilLearned repeats single steps until the VOCAL's section
 * freezes.
 */
#include "LockstepPair.h"

#include "ProcessorDriving.h"

#include <memory>

namespace processordriving
{
    LockstepPair::LockstepPair (double rate) : sampleRate (rate)
    {
        setRole (inst, KestruneProcessor::roleInst);
        setRole (vocal, KestruneProcessor::roleVocal);
        prepare (inst, sampleRate, blockSize);
        prepare (vocal, sampleRate, blockSize);
    }

    void LockstepPair::run (int blocks, const std::function<void (KestruneProcessor&, juce::AudioBuffer<float>&)>& process)
    {
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            for (auto* side : { &inst, &vocal })
            {
                const auto& signal = side == &inst ? instSignal : vocalSignal;
                // The shared buffer still holds the other side's processed output, so it is
                // cleared first; a side with no signal then gets silence.
                buffer.clear();
                if (signal)
                    signal (buffer);
                if (process)
                    process (*side, buffer);
                else
                    side->processBlock (buffer, midi);
            }
        }
    }

    bool LockstepPair::runUntilLearned (int section)
    {
        for (int b = 0; b < 200; ++b)
        {
            // Checked before each block, so a section that is already frozen returns at once; the
            // 200-block cap is about 2.1 s at 48 kHz with 512-sample blocks.
            if (vocal.sections[(size_t) section].frozen.load())
                return true;
            run (1);
        }
        return vocal.sections[(size_t) section].frozen.load();
    }

    LockstepPair::Signal makeSine (double frequencyHz, float levelDb, double sampleRate)
    {
        // Every copy of the returned function shares this source, so the phase carries on from
        // block to block.
        auto source = std::make_shared<SineSource> (frequencyHz, levelDb);
        return [source, sampleRate] (juce::AudioBuffer<float>& buffer) { source->fill (buffer, sampleRate); };
    }
}
