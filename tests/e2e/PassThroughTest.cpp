// An instance without a role is a wire: whatever the host plays, automates or loops,
// the audio comes back bit for bit, in place or into separate buffers, and side by side
// with other instances in the same process.

#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace vst3host;
using namespace Steinberg;
namespace SpeakerArr = Steinberg::Vst::SpeakerArr;

using Channels = std::vector<std::vector<float>>;

// Tones with noise at full scale, including values a gain of exactly one must not disturb.
Channels makeProgramme (int numChannels, int numFrames, double sampleRate)
{
    // Builds one vector per channel, each numFrames samples long. At least one channel is needed
    // because the first three samples of channel 0 are overwritten below.
    Channels channels (static_cast<size_t> (numChannels), std::vector<float> (static_cast<size_t> (numFrames)));
    // The fixed seed gives every call the same programme, so separate copies can be compared bit
    // for bit.
    std::uint32_t seed = 12345;

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numFrames; ++i)
        {
            // A linear congruential step whose wrap modulo 2^32 comes from unsigned overflow.
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits over 2^24 fall in [0, 1), so the centred and scaled noise lies in
            // [-0.1, 0.1). Added to the 0.7 tone, samples stay within about ±0.8.
            const double noise = (static_cast<double> (seed >> 8) / 16777216.0 - 0.5) * 0.2;
            // Channel c carries 220 + 110c Hz: 220 Hz on channel 0 and 330 Hz on channel 1.
            const double tone = 0.7 * std::sin (2.0 * M_PI * (220.0 + 110.0 * c) * i / sampleRate);
            channels[(size_t) c][(size_t) i] = static_cast<float> (tone + noise);
        }

    // Exact full-scale values and a value near zero, where any gain other than exactly one shows
    // up in the byte comparison.
    channels[0][0] = 1.0f;
    channels[0][1] = -1.0f;
    channels[0][2] = 1.0e-30f;
    return channels;
}

// Section switches and several offset points per block: a role-less instance must ignore them.
ParameterChanges makeAutomation (ParameterView& parameters, int32 blockSize)
{
    ParameterChanges changes;
    const auto section = parameters.idOf ("Section");
    const auto offsetA = parameters.idOf ("Offset A");
    const auto offsetB = parameters.idOf ("Offset B");

    changes.add (section, 0, 0.0);
    // Points at blockSize/2, /3, /4 and blockSize - 1 always stay inside the block. For a
    // one-sample block every point falls on sample 0.
    changes.add (section, blockSize / 2, 1.0 / 15.0);
    changes.add (offsetA, 0, 0.75);
    changes.add (offsetA, blockSize / 3, 1.0);
    changes.add (offsetA, blockSize - 1, 0.2);
    changes.add (offsetB, blockSize / 4, 0.9);
    return changes;
}

struct PassCase
{
    const char* name;
    Vst::SpeakerArrangement arrangement;
    double sampleRate;
    // Entries are used in turn through next % size. For example, { 64, 333, 1024 } gives blocks of
    // 64, 333, 1024, 64, ...
    std::vector<int32> blockSizes; // repeated until the programme ends
    bool playing, looping, automated, inPlace;
};

// Makes gtest print the case name instead of the raw bytes of the struct.
void PrintTo (const PassCase& c, std::ostream* os) { *os << c.name; }

class PassThrough : public ::testing::TestWithParam<PassCase>
{
};

TEST_P (PassThrough, WithoutARoleTheAudioIsUntouched)
{
    const auto& pass = GetParam();
    // Only kMono gives one channel; every other arrangement used here is played as two.
    const int numChannels = pass.arrangement == SpeakerArr::kMono ? 1 : 2;
    // One and a half seconds, for example 72000 frames at 48 kHz.
    const int numFrames = static_cast<int> (pass.sampleRate * 1.5);

    auto instance = Vst3Instance::create (builtModule());
    // A maximum block of 1024 covers every block size the cases use.
    instance->startProcessing ({ pass.sampleRate, 1024, pass.arrangement });

    const auto original = makeProgramme (numChannels, numFrames, pass.sampleRate);
    auto input = original;
    // The separate output starts zeroed, so any sample the instance fails to write breaks the
    // comparison.
    auto output = Channels (original.size(), std::vector<float> (original[0].size(), 0.0f));

    Transport transport;
    transport.playing = pass.playing;
    transport.looping = pass.looping;
    // The loop spans 0.25 s to 0.75 s of the timeline; it is set in every case, but the looping
    // flag decides whether it is on.
    transport.loopStartSamples = static_cast<int64> (pass.sampleRate * 0.25);
    transport.loopEndSamples = static_cast<int64> (pass.sampleRate * 0.75);

    size_t next = 0;

    for (int start = 0; start < numFrames; ++next)
    {
        // The last block is trimmed to the frames left. For example, 144000 frames in 512-sample
        // blocks end with a block of 144000 - 281 × 512 = 128.
        const auto size = std::min (pass.blockSizes[next % pass.blockSizes.size()], numFrames - start);
        // Rebuilt for each block's actual size, so every automation point lies inside the block
        // being played.
        const auto automation = makeAutomation (instance->parameters(), size);
        const auto* changes = pass.automated ? &automation : nullptr;

        if (pass.inPlace)
        {
            ASSERT_EQ (instance->processInPlace (input, (size_t) start, size, transport, changes), kResultOk);
        }
        else
        {
            AudioBlock block;
            block.numSamples = size;

            for (int c = 0; c < numChannels; ++c)
            {
                // Pointers into the whole-programme buffers at this block's start, so consecutive
                // blocks fill one continuous result.
                block.inputs.push_back (input[(size_t) c].data() + start);
                block.outputs.push_back (output[(size_t) c].data() + start);
            }

            ASSERT_EQ (instance->process (block, transport, changes), kResultOk);
        }

        // Moves the transport on by exactly the samples played, so the next block sees the
        // following position.
        transport.advance (size);
        start += size;
    }

    const auto& result = pass.inPlace ? input : output;

    // memcmp compares bit patterns rather than float values, so even a sign or rounding change in
    // one sample fails.
    for (int c = 0; c < numChannels; ++c)
        EXPECT_EQ (std::memcmp (result[(size_t) c].data(), original[(size_t) c].data(), sizeof (float) * (size_t) numFrames), 0)
            << "channel " << c;
}

// The four set-ups cover three sample rates, fixed and irregular block patterns, playing, looping
// and stopped transports, with and without automation, in place and into separate buffers.
INSTANTIATE_TEST_SUITE_P (
    Hosts, PassThrough,
    ::testing::Values (PassCase { "StereoPlayingAutomated", SpeakerArr::kStereo, 48000.0, { 512 }, true, false, true, true },
                       PassCase { "StereoLoopingSeparateBuffers", SpeakerArr::kStereo, 96000.0, { 64, 333, 1024 }, true, true, true, false },
                       PassCase { "MonoStoppedOddBlocks", SpeakerArr::kMono, 44100.0, { 1, 37, 1000 }, false, false, false, true },
                       PassCase { "MonoStoppedAutomated", SpeakerArr::kMono, 44100.0, { 256, 7 }, false, false, true, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PassThroughInstances, SeveralInstancesRunSideBySideAndCloseInAnyOrder)
{
    constexpr int numFrames = 48000;
    const auto original = makeProgramme (2, numFrames, 48000.0);

    std::vector<std::unique_ptr<Vst3Instance>> instances;
    std::vector<Channels> buffers;

    // Three instances from one module, each with its own copy of the same programme.
    for (int i = 0; i < 3; ++i)
    {
        instances.push_back (Vst3Instance::create (builtModule()));
        instances.back()->startProcessing ({ 48000.0, 480, SpeakerArr::kStereo });
        buffers.push_back (original);
    }

    Transport transport;
    transport.playing = true;

    // 48000 frames in steps of 480 is exactly 100 blocks, so no block needs trimming.
    for (int start = 0; start < numFrames; start += 480)
    {
        // The instances take turns within each block, so any state they wrongly shared would show
        // up in their outputs.
        for (size_t i = 0; i < instances.size(); ++i)
            ASSERT_EQ (instances[i]->processInPlace (buffers[i], (size_t) start, 480, transport), kResultOk);

        transport.advance (480);
    }

    for (auto& processed : buffers)
        EXPECT_EQ (processed, original);

    // Closes the middle instance while the others stay open, opens one with a different rate and
    // layout, then destroys all of them; the test only requires that none of this fails.
    instances.erase (instances.begin() + 1);
    instances.push_back (Vst3Instance::create (builtModule()));
    instances.back()->startProcessing ({ 44100.0, 256, SpeakerArr::kMono });
    instances.clear();
}

} // namespace
