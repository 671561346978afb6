#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

// A millisecond clock the test moves by hand, for widgets that take their time from an
// injected std::function<juce::uint32()> (throttles, pulses, double-click windows).
namespace uitest
{
    class ManualClock
    {
    public:
        explicit ManualClock (juce::uint32 startMs = 100000) : now (std::make_shared<juce::uint32> (startMs)) {}

        juce::uint32 nowMs() const { return *now; }
        void advance (juce::uint32 ms) { *now += ms; }
        void set (juce::uint32 ms) { *now = ms; }

        // A clock function that follows this object (copies share the time).
        std::function<juce::uint32()> function() const
        {
            return [time = now] { return *time; };
        }

    private:
        std::shared_ptr<juce::uint32> now;
    };
}
