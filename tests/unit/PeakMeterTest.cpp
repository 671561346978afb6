// Peak meters: a non-finite sample never reaches the holds, and a peak reset clears them.
#include "engine/processor/KestruneProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace processordriving;

namespace
{
struct PeakCase
{
    const char* name;
    int role;
    // The non-finite value placed at sample 100 of both channels.
    float badSample;
};

void PrintTo (const PeakCase& c, std::ostream* os) { *os << c.name; }

constexpr float inf = std::numeric_limits<float>::infinity();

const PeakCase peakCases[] = {
    { "VocalPlusInf", KestruneProcessor::roleVocal, inf },
    { "VocalMinusInf", KestruneProcessor::roleVocal, -inf },
    { "VocalNaN", KestruneProcessor::roleVocal, std::numeric_limits<float>::quiet_NaN() },
    { "InstPlusInf", KestruneProcessor::roleInst, inf },
    { "InstNaN", KestruneProcessor::roleInst, std::numeric_limits<float>::quiet_NaN() },
};

class PeakMeter : public ::testing::TestWithParam<PeakCase> {};

TEST_P (PeakMeter, NonFiniteSamplesAreSkippedAndAResetClearsTheHolds)
{
    const auto& c = GetParam();
    KestruneProcessor p;
    setRole (p, c.role);
    prepare (p, 48000.0, 256);
    // Which meter pair is checked follows the role: the vocal meters for roleVocal, and the INST
    // meters otherwise.
    auto& left = c.role == KestruneProcessor::roleVocal ? p.vocalPeakLeftDb : p.instPeakLeftDb;
    auto& right = c.role == KestruneProcessor::roleVocal ? p.vocalPeakRightDb : p.instPeakRightDb;

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // Every other sample is 0.5 on the left and 0.125 on the right, so the expected holds are
    // about -6.02 and -18.06 dB. A bad sample that reached a hold would leave it non-finite.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            buffer.setSample (ch, i, i == 100 ? c.badSample : 0.5f * (ch == 0 ? 1.0f : 0.25f));
    p.processBlock (buffer, midi);

    EXPECT_NEAR (left.load(), 20.0f * std::log10 (0.5f), 0.01f);
    EXPECT_NEAR (right.load(), 20.0f * std::log10 (0.125f), 0.01f);

    // After the reset, a silent block must leave both holds at the -120 dB floor.
    p.resetPeakMeters();
    buffer.clear();
    p.processBlock (buffer, midi);
    EXPECT_EQ (left.load(), -120.0f);
    EXPECT_EQ (right.load(), -120.0f);
}

// The case names are used as test names unchanged, so each must be a valid gtest name made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Samples, PeakMeter, ::testing::ValuesIn (peakCases),
                          [] (const auto& info) { return std::string (info.param.name); });
} // namespace
