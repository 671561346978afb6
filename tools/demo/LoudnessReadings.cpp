/*
 * Measures a programme's integrated loudness in two ways: with the project's LufsMeter fed block
 * by block as a plug-in would see it, and with libebur128 fed the whole programme interleaved at
 * once. measureLoudness returns both readings so callers can compare them.
 */
#include "LoudnessReadings.h"

#include "engine/meters/LufsMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace
{
double measureWithProjectMeter (const TestProgramme& programme, int blockSize)
{
    LufsMeter meter;
    meter.prepare (programme.sampleRate, 3.0);
    meter.framesEnabled = 0;
    meter.recordHistory = false;
    meter.reset();

    for (int start = 0; start < programme.numFrames(); start += blockSize)
    {
        // The last block may be shorter than blockSize.
        const int size = std::min (blockSize, programme.numFrames() - start);
        // The AudioBuffer wraps these pointers without copying and takes non-const pointers, hence
        // the casts.
        float* channels[2] = { const_cast<float*> (programme.channels[0].data()) + start,
                               const_cast<float*> (programme.channels[1].data()) + start };
        meter.process (juce::AudioBuffer<float> (channels, 2, size));
    }

    return meter.getIntegratedLufs();
}

double measureWithEbur128 (const TestProgramme& programme)
{
    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> state (
        ebur128_init (2, static_cast<unsigned long> (programme.sampleRate), EBUR128_MODE_I),
        [] (ebur128_state* s) { ebur128_destroy (&s); });

    if (state == nullptr)
        throw std::runtime_error ("libebur128 could not be initialised");

    // libebur128 takes frames interleaved: left, right, left, right.
    std::vector<float> interleaved (static_cast<size_t> (programme.numFrames()) * 2);

    for (size_t i = 0; i < static_cast<size_t> (programme.numFrames()); ++i)
    {
        interleaved[2 * i] = programme.channels[0][i];
        interleaved[2 * i + 1] = programme.channels[1][i];
    }

    ebur128_add_frames_float (state.get(), interleaved.data(), static_cast<size_t> (programme.numFrames()));

    double loudness = -120.0;
    ebur128_loudness_global (state.get(), &loudness);
    return loudness;
}
} // namespace

LoudnessReadings measureLoudness (const TestProgramme& programme, int blockSize)
{
    return { measureWithProjectMeter (programme, blockSize), measureWithEbur128 (programme) };
}
