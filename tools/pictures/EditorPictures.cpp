// Pictures of the whole editor window: no role, INST (status view and target panel) and VOCAL,
// at zoom 0.5, 1 and 2, in English and Japanese. The instances are a linked INST and VOCAL
// that played a programme and hold learned sections, so each area shows real data as it is built.
#include "PictureSet.h"

#include "editor/KestruneEditor.h"

#include <cmath>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    void setPlain (KestruneProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        processor.handleUpdateNowIfNeeded();
    }

    // Two seconds of a tone at `levelDb` full scale, in blocks, as a host plays it.
    void play (KestruneProcessor& processor, float levelDb, double frequency)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto amplitude = std::pow (10.0f, levelDb / 20.0f);
        double phase = 0.0;

        for (int block = 0; block < (int) (2.0 * sampleRate) / blockSize; ++block)
        {
            for (int i = 0; i < blockSize; ++i, phase += juce::MathConstants<double>::twoPi * frequency / sampleRate)
                buffer.setSample (0, i, amplitude * (float) std::sin (phase));

            buffer.copyFrom (1, 0, buffer, 0, 0, blockSize);
            processor.processBlock (buffer, midi);
        }
    }

    // Sections A and B as a finished learn leaves them.
    void markLearned (KestruneProcessor& vocal)
    {
        const float levels[][2] { { -21.4f, -17.9f }, { -24.0f, -18.6f } };

        for (int section = 0; section < 2; ++section)
        {
            auto& record = vocal.sections[(size_t) section];
            record.selfLufs = levels[section][0];
            record.partnerLufs = levels[section][1];
            record.gainDb = levels[section][1] - levels[section][0];
            record.seconds = record.analysisSeconds = 12.5f;
            record.frozen = true;
        }
    }

    struct LinkedSession
    {
        LinkedSession()
        {
            for (auto* processor : { &inst, &vocal })
            {
                processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
                processor->prepareToPlay (sampleRate, blockSize);
            }

            setPlain (inst, "role", (float) KestruneProcessor::roleInst);
            setPlain (vocal, "role", (float) KestruneProcessor::roleVocal);
            markLearned (vocal);
            play (inst, -16.0f, 220.0);
            play (vocal, -22.0f, 440.0);
        }

        KestruneProcessor inst, vocal;
    };

    struct Shot
    {
        const char* name;
        bool vocalInstance;
        int role;
        bool targetPanelOpen;
    };

    void writeEditorPictures (pictures::PictureWriter& writer)
    {
        LinkedSession session;
        const Shot shots[] { { "none", false, KestruneProcessor::roleNone, false },
                             { "inst-status", false, KestruneProcessor::roleInst, false },
                             { "inst-target", false, KestruneProcessor::roleInst, true },
                             { "vocal", true, KestruneProcessor::roleVocal, false } };

        for (const auto& shot : shots)
        {
            auto& processor = shot.vocalInstance ? session.vocal : session.inst;
            setPlain (processor, "role", (float) shot.role);
            processor.instTargetUiOpen = shot.targetPanelOpen;

            for (int language : { 0, 1 })
            {
                processor.tooltipLang = language;
                KestruneEditor editor (processor);
                editor.timerCallback(); // one refresh, as the first timer tick does

                for (float zoom : { 0.5f, 1.0f, 2.0f })
                {
                    editor.applyZoom (zoom);
                    writer.write ("editor-" + juce::String (shot.name) + "-" + (language == 1 ? "ja" : "en") + "-zoom"
                                      + juce::String (juce::roundToInt (zoom * 100.0f)),
                                  editor, zoom);
                }
            }
        }

        // The INST instance goes back to its role for the next picture set.
        setPlain (session.inst, "role", (float) KestruneProcessor::roleInst);
    }

    const pictures::Registration registration ("editor", &writeEditorPictures);
}
