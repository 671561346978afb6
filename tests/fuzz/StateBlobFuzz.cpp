// Any bytes as a saved state: the restore must not crash, leak or hang, and whatever
// state it leaves must write a blob that a fresh instance reads back to the same blob.

#include "engine/processor/KestruneProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
    juce::MemoryBlock save (KestruneProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Never torn down: at exit the framework's own statics may already be gone.
    static const auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInit);

    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    KestruneProcessor restored;
    restored.setStateInformation (data, (int) size);
    const auto written = save (restored);

    KestruneProcessor reopened;
    reopened.setStateInformation (written.getData(), (int) written.getSize());

    if (save (reopened) != written)
        std::abort();

    return 0;
}
