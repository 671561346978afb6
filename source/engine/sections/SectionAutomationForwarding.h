#pragma once

#include "engine/sections/SectionAutomationSink.h"

namespace juce { class AudioProcessorParameter; }

namespace kestr
{
    // Which queue of the sink a parameter's automation points belong to.
    struct AutomationRoute
    {
        enum class Kind { none, section, offset };

        Kind kind = Kind::none;
        int section = 0;   // for offsets: the section the parameter belongs to
    };

    // Decided from the parameter's string ID without building any string, so it is
    // safe on the audio thread.
    AutomationRoute routeAutomationOf (const juce::AudioProcessorParameter& parameter) noexcept;

    // Hands every readable point of one parameter's automation queue to the sink, in
    // order. readPoint (index, sampleOffset, value) returns false for a point the host
    // could not deliver; such a point is skipped.
    template <typename ReadPoint>
    void forwardAutomationPoints (SectionAutomationSink& sink,
                                  const juce::AudioProcessorParameter& parameter,
                                  int numPoints,
                                  ReadPoint&& readPoint)
    {
        const auto route = routeAutomationOf (parameter);

        if (route.kind == AutomationRoute::Kind::none)
            return;

        for (int index = 0; index < numPoints; ++index)
        {
            int sampleOffset = 0;
            double value = 0.0;

            if (! readPoint (index, sampleOffset, value))
                continue;

            if (route.kind == AutomationRoute::Kind::section)
                sink.addSectionPoint (sampleOffset, (float) value);
            else
                sink.addOffsetPoint (route.section, sampleOffset, (float) value);
        }
    }
}
