#pragma once

#include <pluginterfaces/vst/ivstprocesscontext.h>

namespace vst3host
{

// The host's play position for one block, turned into the plug-in's process context.
// Loop points are given in samples; the plug-in receives them in quarter notes at `tempoBpm`.
struct Transport
{
    bool playing = false;
    Steinberg::int64 projectTimeSamples = 0;
    double tempoBpm = 120.0;

    bool looping = false;
    Steinberg::int64 loopStartSamples = 0;
    Steinberg::int64 loopEndSamples = 0;

    // Raw adjustments to the context's state flags, applied after the ones derived above.
    Steinberg::uint32 extraStateFlags = 0;
    Steinberg::uint32 removedStateFlags = 0;

    Steinberg::Vst::ProcessContext toContext (double sampleRate) const;

    // Moves the play position on by one block while playing; inside an active loop the position
    // wraps to the loop start when it reaches the loop end.
    void advance (Steinberg::int32 numSamples);
};

} // namespace vst3host
