#pragma once

namespace juce { class AudioProcessor; }

namespace kestr
{
    // Receives every automation point of "section" and of the offset parameters,
    // with its sample offset, before the block they belong to is processed.
    class SectionAutomationSink
    {
    public:
        virtual ~SectionAutomationSink() {}

        virtual void beginBlock() = 0;
        virtual void addSectionPoint (int sampleOffset, float normalisedValue) = 0;
        virtual void addOffsetPoint (int section, int sampleOffset, float normalisedValue) = 0;
    };

    // The VST3 layer reaches the sink only through this; null for a processor without one.
    SectionAutomationSink* toSectionAutomationSink (juce::AudioProcessor* processor);
}
