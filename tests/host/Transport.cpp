/*
 * Builds a ProcessContext from the transport, with a fixed 4/4 signature and musical positions
 * derived from samples, and moves the play position on block by block.
 */
#include "host/Transport.h"

namespace vst3host
{

using namespace Steinberg;
using Context = Vst::ProcessContext;

namespace
{
double samplesToQuarterNotes (int64 samples, double sampleRate, double tempoBpm)
{
    // 48000 samples at 48 kHz and 120 BPM make 1 second, which is 2 quarter notes.
    return static_cast<double> (samples) / sampleRate * tempoBpm / 60.0;
}
} // namespace

Vst::ProcessContext Transport::toContext (double sampleRate) const
{
    Context context {};
    context.sampleRate = sampleRate;
    context.projectTimeSamples = projectTimeSamples;
    context.tempo = tempoBpm;
    context.timeSigNumerator = 4;
    context.timeSigDenominator = 4;
    context.projectTimeMusic = samplesToQuarterNotes (projectTimeSamples, sampleRate, tempoBpm);
    context.state = Context::kTempoValid | Context::kTimeSigValid | Context::kProjectTimeMusicValid;

    if (playing)
        context.state |= Context::kPlaying;

    if (looping)
    {
        context.cycleStartMusic = samplesToQuarterNotes (loopStartSamples, sampleRate, tempoBpm);
        context.cycleEndMusic = samplesToQuarterNotes (loopEndSamples, sampleRate, tempoBpm);
        context.state |= Context::kCycleActive | Context::kCycleValid;
    }

    // Applied last, and removal wins: a flag that is both added and removed ends up cleared.
    context.state = (context.state | extraStateFlags) & ~removedStateFlags;
    return context;
}

void Transport::advance (int32 numSamples)
{
    if (! playing)
        return;

    projectTimeSamples += numSamples;

    const auto loopLength = loopEndSamples - loopStartSamples;

    // With a loop from 1000 to 3000, position 2900 advanced by 300 reaches 3200 and wraps to 1200;
    // an empty or reversed loop never wraps.
    if (looping && loopLength > 0 && projectTimeSamples >= loopEndSamples)
        projectTimeSamples = loopStartSamples + (projectTimeSamples - loopEndSamples) % loopLength;
}

} // namespace vst3host
