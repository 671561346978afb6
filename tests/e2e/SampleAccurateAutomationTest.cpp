// Through the built bundle, as a host drives it: a VOCAL's gain change lands on the
// sample of the automation point that caused it and is reached by a 3 ms ramp.
#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace vst3host;
using namespace Steinberg;

// A single rate, so rampSamples can be a fixed count.
constexpr double rate = 48000.0;
constexpr int32 blockSize = 512;
// 0.003 s × 48000 = 144 samples.
constexpr int rampSamples = 144; // 3 ms at 48 kHz

// Converts dB to a linear amplitude factor; for example, +6 dB gives about 1.995.
float dbToGain (double db) { return (float) std::pow (10.0, db / 20.0); }
// Maps -12..+12 dB onto 0..1: 0 dB gives 0.5, +6 dB gives 0.75 and -6 dB gives 0.25.
double offsetNormalised (double db) { return (db + 12.0) / 24.0; }

class SampleAccurateAutomation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        instance = Vst3Instance::create (builtModule());
        instance->startProcessing ({ rate, blockSize });
        auto& params = instance->parameters();
        role = params.idOf ("Role");
        section = params.idOf ("Section");
        offsetA = params.idOf ("Offset A");
        offsetB = params.idOf ("Offset B");
        offsetC = params.idOf ("Offset C");

        // Vocal role with the default section A at 0 dB, B at +6 dB and C at -6 dB, so each
        // section switch has a known target gain.
        ParameterChanges setup;
        setup.add (role, 0, 1.0); // Vocal
        setup.add (offsetA, 0, offsetNormalised (0.0));
        setup.add (offsetB, 0, offsetNormalised (6.0));
        setup.add (offsetC, 0, offsetNormalised (-6.0));
        run (&setup);
        // Extra blocks, so any ramp started by the set-up has ended before a test's block is
        // checked.
        for (int i = 0; i < 3; ++i)
            run();
    }

    // Plays a block of ones; the output is the gain each sample received.
    std::vector<float> run (const ParameterChanges* changes = nullptr)
    {
        // Both channels are all ones, so each output sample equals the gain applied to it.
        std::vector<std::vector<float>> channels (2, std::vector<float> ((size_t) blockSize, 1.0f));
        EXPECT_EQ (instance->processInPlace (channels, 0, blockSize, transport, changes), kResultOk);
        transport.advance (blockSize);
        EXPECT_EQ (channels[0], channels[1]);
        return channels[0];
    }

    // Samples up to and including start hold `from`, the next 143 samples must have moved from
    // `from` towards `to`, and the rest equal `to`. This needs start + 144 ≤ 512; for example, 300
    // + 144 = 444.
    static void expectRamp (const std::vector<float>& gains, int start, float from, float to)
    {
        for (int i = 0; i <= start; ++i)
            ASSERT_NEAR (gains[(size_t) i], from, 1.0e-6f) << "before the point, sample " << i;
        for (int i = start + 1; i < start + rampSamples; ++i)
            ASSERT_TRUE ((gains[(size_t) i] - from) * (to - from) > 0.0f) << "ramping, sample " << i;
        for (int i = start + rampSamples; i < blockSize; ++i)
            ASSERT_NEAR (gains[(size_t) i], to, 1.0e-6f) << "after the ramp, sample " << i;
    }

    std::unique_ptr<Vst3Instance> instance;
    Transport transport;
    Vst::ParamID role {}, section {}, offsetA {}, offsetB {}, offsetC {};
};

TEST_F (SampleAccurateAutomation, SectionChangeRampsFromThePointSample)
{
    ParameterChanges changes;
    changes.add (section, 300, 1.0 / 15.0);
    expectRamp (run (&changes), 300, 1.0f, dbToGain (6.0));
}

TEST_F (SampleAccurateAutomation, LaterPointInTheSameBlockWins)
{
    ParameterChanges changes;
    // B is set at sample 100 and then C at sample 200. The gain must stay at 1 until 200 and then
    // head for C's -6 dB, so the earlier point starts no ramp.
    changes.add (section, 100, 1.0 / 15.0);
    changes.add (section, 200, 2.0 / 15.0);
    expectRamp (run (&changes), 200, 1.0f, dbToGain (-6.0));
}

TEST_F (SampleAccurateAutomation, OffsetChangeOfTheCurrentSectionRampsFromItsSample)
{
    ParameterChanges changes;
    changes.add (offsetA, 100, offsetNormalised (3.0));
    expectRamp (run (&changes), 100, 1.0f, dbToGain (3.0));
}

TEST_F (SampleAccurateAutomation, SectionChangeWithoutGainChangeChangesNothing)
{
    ParameterChanges toB;
    toB.add (section, 0, 1.0 / 15.0);
    run (&toB);
    // One more block, so the 144-sample ramp to B's +6 dB has ended.
    run();

    ParameterChanges setD;
    setD.add (instance->parameters().idOf ("Offset D"), 0, offsetNormalised (6.0)); // same gain as B
    run (&setD);

    ParameterChanges toD;
    // D has the same +6 dB as B, so switching at sample 250 must leave every sample of the block
    // at that gain.
    toD.add (section, 250, 3.0 / 15.0);
    for (float g : run (&toD))
        ASSERT_NEAR (g, dbToGain (6.0), 1.0e-6f);
}
} // namespace
