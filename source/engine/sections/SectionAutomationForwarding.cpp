/*
 * Maps a parameter to its automation queue by string ID: "section" to the section queue, each
 * "offset_" ID to the offset queue of its section.
 */
#include "engine/sections/SectionAutomationForwarding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestr
{
    AutomationRoute routeAutomationOf (const juce::AudioProcessorParameter& parameter) noexcept
    {
        const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter);

        if (withId == nullptr)
            return {};

        const auto& id = withId->paramID;

        if (id == "section")
            return { AutomationRoute::Kind::section, 0 };

        // The last letter picks the section, e.g. "offset_C" routes to section 2.
        if (id.startsWith ("offset_"))
            return { AutomationRoute::Kind::offset, (int) (id.getLastCharacter() - 'A') };

        return {};
    }
}
