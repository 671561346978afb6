// A VOCAL's gain follows its section at once, ramps from the automation point's sample,
// and only a VOCAL changes the audio.
#include "engine/processor/KestruneProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// At this rate the 144-sample ramps these tests check for last 3 ms.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

class VocalGainStage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setRole (KestruneProcessor::roleVocal);
        processor.setRateAndBufferSizeDetails (rate, blockSize);
        processor.prepareToPlay (rate, blockSize);
    }

    // Takes a plain value, such as dB or a role number, and converts it to the parameter's 0 to 1
    // range before notifying, as a host would send it.
    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    void setRole (int role) { setParameter ("role", (float) role); }

    // Fills a section's learned levels directly and marks it frozen, as a finished learning pass
    // would leave it.
    void learnSection (int section, float self, float partner)
    {
        auto& record = processor.sections[(size_t) section];
        record.selfLufs = self;
        record.partnerLufs = partner;
        record.frozen = true;
    }

    // Processes a block of ones and returns the gain each sample received.
    std::vector<float> runBlock (int numSamples = blockSize)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, numSamples);
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
        // Reads channel 1 only; since every input sample is 1, each output sample equals the gain
        // that sample received.
        return { buffer.getReadPointer (1), buffer.getReadPointer (1) + numSamples };
    }

    // Four blocks, 2048 samples, are far longer than a 144-sample ramp, so the gain has reached
    // its target afterwards.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
            runBlock();
    }

    KestruneProcessor processor;
};

TEST_F (VocalGainStage, LearnedSectionGainIsInstPlusOffsetMinusVocal)
{
    // Gain is partner minus self plus offset: -14 - (-20) + 1 = 7 dB.
    learnSection (0, -20.0f, -14.0f);
    setParameter ("offset_A", 1.0f);
    settle();
    EXPECT_NEAR (processor.sections[0].gainDb.load(), 7.0f, 1.0e-4f);
    EXPECT_NEAR (runBlock().back(), dbToGain (7.0f), 1.0e-4f);

    // Bypassing the section sends the target back to 0 dB; the ramp starts from the 7 dB last
    // applied and must reach unity by sample 144.
    processor.sections[0].bypass = true;
    const auto gains = runBlock();
    EXPECT_NEAR (gains[0], dbToGain (7.0f), 1.0e-4f); // ramp from sample 0
    EXPECT_EQ (gains[144], 1.0f);
}

TEST_F (VocalGainStage, SectionAutomationRampStartsAtThePointSample)
{
    setParameter ("offset_A", 0.0f);
    setParameter ("offset_B", 6.0f);
    settle();

    // Starts a new block's automation, then queues a section point at sample 300 before the
    // parameter change it describes, so the change must land at that sample rather than at the
    // block start.
    processor.beginBlock();
    processor.addSectionPoint (300, 1.0f / 15.0f);
    setParameter ("section", 1.0f);
    const auto gains = runBlock();

    // Samples 0 to 300 keep section A's 0 dB; the ramp toward B's 6 dB runs from 301 and ends by
    // 444, 144 samples later.
    for (int i = 0; i <= 300; ++i)
        ASSERT_EQ (gains[(size_t) i], 1.0f) << i;
    EXPECT_GT (gains[301], 1.0f);
    EXPECT_LT (gains[443], dbToGain (6.0f));
    for (int i = 444; i < blockSize; ++i)
        ASSERT_NEAR (gains[(size_t) i], dbToGain (6.0f), 1.0e-6f) << i;
}

TEST_F (VocalGainStage, OffsetAutomationRampsFromItsSampleOnlyWhenItMatchesTheParameter)
{
    settle();
    struct Case { float pointDb; int expectedStart; };
    // A point whose value matches the new 2 dB parameter value ramps from its own sample 100; a 4
    // dB point does not match, so the change applies from sample 0.
    for (const auto c : { Case { 2.0f, 100 }, Case { 4.0f, 0 } })
    {
        setParameter ("offset_A", 0.0f);
        settle();
        processor.beginBlock();
        // Maps dB to 0 to 1 over a 24 dB span centred on 0, so 2 dB gives 14/24.
        processor.addOffsetPoint (0, 100, (c.pointDb + 12.0f) / 24.0f);
        setParameter ("offset_A", 2.0f);
        const auto gains = runBlock();
        EXPECT_EQ (gains[(size_t) c.expectedStart], 1.0f) << c.pointDb;
        EXPECT_GT (gains[(size_t) c.expectedStart + 1], 1.0f) << c.pointDb;
    }
}

TEST_F (VocalGainStage, RoleNoneAndInstWithoutTargetPassAudioUnchanged)
{
    setParameter ("offset_A", 6.0f);
    for (int role : { KestruneProcessor::roleNone, KestruneProcessor::roleInst })
    {
        setRole (role);
        // Re-preparing after each role change leaves no ramp from the VOCAL gain in flight, so
        // every sample of all three blocks must be exactly 1.
        processor.prepareToPlay (rate, blockSize);
        for (int i = 0; i < 3; ++i)
            for (float g : runBlock())
                ASSERT_EQ (g, 1.0f) << "role " << role;
    }
}

TEST_F (VocalGainStage, LeavingVocalRampsBackToUnity)
{
    setParameter ("offset_A", 6.0f);
    settle();
    // Leaving VOCAL ramps from the 6 dB in force back to unity within 144 samples.
    setRole (KestruneProcessor::roleNone);
    const auto gains = runBlock();
    EXPECT_NEAR (gains[0], dbToGain (6.0f), 1.0e-5f);
    EXPECT_EQ (gains[144], 1.0f);
}

TEST_F (VocalGainStage, InstMatchGainRampsInAndOutWithTheRole)
{
    setRole (KestruneProcessor::roleInst);
    processor.instMatchGain = -6.0f;
    processor.instTargetUiOpen = true;
    processor.prepareToPlay (rate, blockSize); // starts at the gain that applies: no ramp
    EXPECT_NEAR (runBlock()[0], dbToGain (-6.0f), 1.0e-5f);

    setRole (KestruneProcessor::roleNone);
    const auto gains = runBlock();
    EXPECT_NEAR (gains[0], dbToGain (-6.0f), 1.0e-5f);
    // Sample 100 sits mid-ramp, above the -6 dB start.
    EXPECT_GT (gains[100], gains[0]);
    EXPECT_EQ (gains[144], 1.0f);
}

TEST_F (VocalGainStage, NonFiniteLevelsNeverSilenceTheOutput)
{
    // A NaN self level, and then an infinite partner level, must each leave the output at unity
    // rather than at a non-finite or zero gain.
    learnSection (0, std::numeric_limits<float>::quiet_NaN(), -14.0f);
    settle();
    processor.sections[0].selfLufs = -20.0f;
    processor.sections[0].partnerLufs = std::numeric_limits<float>::infinity();
    settle();
    EXPECT_EQ (runBlock().back(), 1.0f);
}
} // namespace
