/*
 * Casts a processor to the sink interface with dynamic_cast, giving null when the processor
 * doesn't implement it.
 */
#include "engine/sections/SectionAutomationSink.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestr
{
    SectionAutomationSink* toSectionAutomationSink (juce::AudioProcessor* processor)
    {
        return dynamic_cast<SectionAutomationSink*> (processor);
    }
}
