// A learned section's levels from its stored material: LUFS gating inside the trim,
// windowed K-weighted and custom RMS, stale weighting generations, missing material,
// and the chart series drawn from the same material.
#include "engine/learning/LearnChartData.h"
#include "engine/learning/LearnEvaluation.h"
#include "engine/learning/LearnFrameRms.h"
#include "engine/meters/LevelConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// NaN feeds trim fractions and window lengths to test their fallbacks; in a Run it marks digital
// silence.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
// Zero energy, which no gate lets through.
constexpr double silence = 0.0;
// Each hand-made frame holds 100 samples, so its sum is 100 times its mean energy; a -20 dB frame
// sums to 1.0.
constexpr int frameCount = 100; // samples per hand-made frame

// `count` copies of one level, expanded by the builders below.
struct Run
{
    int count;
    double level; // LUFS for block energies, dB for frames; NAN = digital silence
};

// LUFS to block energy through the library conversion; NaN gives zero energy.
double blockEnergy (double lufs) { return std::isnan (lufs) ? silence : lufsToEnergy (lufs); }
// dB to mean-square energy as 10^(dB/10), so -20 dB gives 0.01 and -30 dB gives 0.001.
double sampleEnergy (double db) { return std::isnan (db) ? 0.0 : std::pow (10.0, db / 10.0); }

// Expands the runs into one energy per block; { { 2, -80 }, { 6, -20 } } gives eight entries.
std::vector<double> blocks (std::initializer_list<Run> runs)
{
    std::vector<double> out;
    for (const auto& r : runs)
        out.insert (out.end(), (size_t) r.count, blockEnergy (r.level));
    return out;
}

// Same expansion into K-weighted frames of 100 samples each.
std::shared_ptr<const std::vector<AnalysisFrame>> frames (std::initializer_list<Run> runs)
{
    auto out = std::make_shared<std::vector<AnalysisFrame>>();
    for (const auto& r : runs)
        out->insert (out->end(), (size_t) r.count, AnalysisFrame { frameCount * sampleEnergy (r.level), frameCount });
    return out;
}

// Custom frames also carry the weighting generation they were measured with; the default 1 matches
// the generation passed to evaluation in most cases.
std::shared_ptr<const std::vector<CustomRmsFrame>> customFrames (std::initializer_list<Run> runs, uint64_t generation = 1)
{
    auto out = std::make_shared<std::vector<CustomRmsFrame>>();
    for (const auto& r : runs)
        out->insert (out->end(), (size_t) r.count,
                     CustomRmsFrame { frameCount * sampleEnergy (r.level), frameCount, generation });
    return out;
}

// Inverse of sampleEnergy for a mean energy: 0.4 gives about -3.98 dB.
double dbOf (double meanEnergy) { return 10.0 * std::log10 (meanEnergy); }

//==============================================================================
struct TrimCase
{
    // Raw trim fractions and entry count, the expected normalised fractions, and the expected
    // index range, first included and last excluded.
    const char* name;
    float start, end;
    int count;
    float expectedStart, expectedEnd;
    int first, last;
};

TEST (LearnTrim, NormalisesToAtLeastOneEntryAndMapsToIndices)
{
    // Collapsed middle: one block out of 40 is 1/40 = 0.025, so 0.5 becomes 0.5..0.525, indices
    // 20..21. Collapsed end with 4 entries widens backwards by 0.25 to 0.75..1.0, index 3 only.
    // With no entries the fractions reset to 0..1 and the range is empty.
    const TrimCase cases[] = {
        { "whole range", 0.0f, 1.0f, 10, 0.0f, 1.0f, 0, 10 },
        { "collapsed in the middle widens to one block", 0.5f, 0.5f, 40, 0.5f, 0.525f, 20, 21 },
        { "collapsed at the end widens backwards", 1.0f, 1.0f, 4, 0.75f, 1.0f, 3, 4 },
        { "reversed ends are ordered", 0.8f, 0.2f, 10, 0.2f, 0.8f, 2, 8 },
        { "out of range is clamped", -1.0f, 2.0f, 10, 0.0f, 1.0f, 0, 10 },
        { "quarter to half", 0.25f, 0.5f, 8, 0.25f, 0.5f, 2, 4 },
        { "NaN start and end read as the whole range", nan, nan, 10, 0.0f, 1.0f, 0, 10 },
        { "no entries", 0.3f, 0.3f, 0, 0.0f, 1.0f, 0, 0 },
    };

    for (const auto& c : cases)
    {
        // Normalisation and index mapping are chained the way a caller would use them.
        const auto trim = normaliseTrimRange (c.start, c.end, c.count);
        EXPECT_NEAR (trim.start, c.expectedStart, 1.0e-6f) << c.name;
        EXPECT_NEAR (trim.end, c.expectedEnd, 1.0e-6f) << c.name;
        const auto range = trimToIndexRange (c.count, trim.start, trim.end);
        EXPECT_EQ (range.first, c.first) << c.name;
        EXPECT_EQ (range.last, c.last) << c.name;
    }

    // Raw fractions that nearly hit a boundary still give at least one entry in range.
    EXPECT_EQ (trimToIndexRange (5, 0.999f, 1.0f).first, 4);
    // A collapsed raw fraction still maps to a non-empty range: 0.3 over 10 entries ends at index
    // 4.
    EXPECT_EQ (trimToIndexRange (10, 0.3f, 0.3f).last, 4);
    // A start beyond 1 is clamped to the last entry even with a NaN end.
    EXPECT_EQ (trimToIndexRange (10, 1.5f, nan).first, 9);
}

TEST (LearnTrim, GateMaskAndMaskedMean)
{
    // Blocks 0..3: -20, -20, -40 (below the relative gate), silence; range covers 1..3 only.
    const std::vector<double> energies { blockEnergy (-20), blockEnergy (-20), blockEnergy (-40), silence };
    // The mask has one entry per energy; block 0 is zero because 0.25 over 4 entries starts the
    // range at block 1.
    const auto mask = gateMaskInRange (energies, 0.25f, 1.0f);
    EXPECT_EQ (mask, (std::vector<uint8_t> { 0, 1, 0, 0 }));
    // All-silent input passes nothing, and empty input gives an empty mask.
    EXPECT_EQ (gateMaskInRange ({ silence, silence }, 0.0f, 1.0f), (std::vector<uint8_t> { 0, 0 }));
    EXPECT_TRUE (gateMaskInRange ({}, 0.0f, 1.0f).empty());

    // Only masked blocks are averaged; with nothing masked the result is the -120 floor.
    EXPECT_NEAR (meanLufsWhereMask ({ blockEnergy (-10), blockEnergy (-30) }, { 1, 0 }), -10.0f, 1.0e-4f);
    EXPECT_EQ (meanLufsWhereMask ({ blockEnergy (-10) }, { 0 }), -120.0f);
    // A mask shorter than the energies covers only its own length.
    EXPECT_NEAR (meanLufsWhereMask ({ blockEnergy (-10), blockEnergy (0) }, { 1 }), -10.0f, 1.0e-4f);
    // No blocks at all also reads -120.
    EXPECT_EQ (integratedLufsInRange ({}, 0.0f, 1.0f), -120.0f);
}

//==============================================================================
struct Material
{
    // Everything an evaluation reads from a section; the defaults mean the whole trim, no stored
    // learn time and not frozen.
    std::vector<double> self, partner;
    std::shared_ptr<const std::vector<AnalysisFrame>> selfFrames, partnerFrames;
    std::shared_ptr<const std::vector<CustomRmsFrame>> customSelf, customPartner;
    float trimStart = 0.0f, trimEnd = 1.0f;
    float analysisSeconds = 0.0f;
    bool frozen = false;
};

// Copies the block histories and shares the frame vectors through their pointers.
void load (SectionState& s, const Material& m)
{
    s.selfHistory = m.self;
    s.partnerHistory = m.partner;
    s.selfFrames = m.selfFrames;
    s.partnerFrames = m.partnerFrames;
    s.customSelfFrames = m.customSelf;
    s.customPartnerFrames = m.customPartner;
    s.trimStart = m.trimStart;
    s.trimEnd = m.trimEnd;
    s.analysisSeconds = m.analysisSeconds;
    s.frozen = m.frozen;
}

// Evaluation inputs and the expected self level, partner level, gain and seconds.
struct EvaluationCase
{
    const char* name;
    int mode;
    float rmsTime;
    Material material;
    float offsetDb;
    double self, partner, gain, seconds;
};

// The settings brace holds mode, RMS time, weighting generation 1 and the offset. Every successful
// case must also freeze the section and clear the remeasure mark.
void expectEvaluation (const EvaluationCase& c)
{
    SectionState s;
    load (s, c.material);
    EXPECT_TRUE (evaluateSectionRecord (s, { c.mode, c.rmsTime, 1, c.offsetDb })) << c.name;
    EXPECT_TRUE (s.frozen.load()) << c.name;
    EXPECT_FALSE (s.needsRemeasure.load()) << c.name;
    EXPECT_NEAR (s.selfLufs.load(), c.self, 1.0e-3) << c.name;
    EXPECT_NEAR (s.partnerLufs.load(), c.partner, 1.0e-3) << c.name;
    EXPECT_NEAR (s.gainDb.load(), c.gain, 1.0e-3) << c.name;
    EXPECT_NEAR (s.seconds.load(), c.seconds, 1.0e-4) << c.name;
}

// Self is the VOCAL and partner the INST. Gain is partner minus self plus offset: -15 - (-20) + 2
// = 7. Seconds follow the block count as 0.4 + 0.1 per further block: 10 blocks give 1.3, 8 give
// 1.1 and 1 gives 0.4.
TEST (LearnEvaluation, LoudnessModeGatesTheInstOnTheVocalsBlocks)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto withBadPartner = blocks ({ { 10, -15 } });
    // A single NaN block in the INST history.
    withBadPartner[3] = std::numeric_limits<double>::quiet_NaN();
    auto withInfiniteSelf = blocks ({ { 10, -20 } });
    withInfiniteSelf[0] = inf;

    // When no VOCAL block passes the gate, both levels are -120 and the gain stays 0 despite the 3
    // dB offset. The stored 2.0 s caps the 25 blocks' 2.8 s.
    const EvaluationCase cases[] = {
        { "steady levels, offset adds to the gain", 0, 3.0f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -15 } }) }, 2.0f, -20, -15, 7, 1.3 },
        { "vocal silent for half: inst averaged over the sung half", 0, 3.0f,
          { blocks ({ { 5, -20 }, { 5, NAN } }), blocks ({ { 5, -10 }, { 5, -30 } }) }, 0.0f, -20, -10, 10, 1.3 },
        { "vocal block under the relative gate hides a loud inst block", 0, 3.0f,
          { blocks ({ { 9, -20 }, { 1, -35 } }), blocks ({ { 9, -15 }, { 1, 0 } }) }, 0.0f, -20, -15, 5, 1.3 },
        { "no vocal block passes the absolute gate", 0, 3.0f,
          { blocks ({ { 10, -80 } }), blocks ({ { 10, -15 } }) }, 3.0f, -120, -120, 0, 1.3 },
        { "trim keeps the first half only", 0, 3.0f,
          { blocks ({ { 10, -20 }, { 10, -40 } }), blocks ({ { 10, -15 }, { 10, -5 } }), nullptr, nullptr, nullptr, nullptr, 0.0f, 0.5f }, 0.0f, -20, -15, 5, 1.3 },
        { "collapsed trim evaluates one block", 0, 3.0f,
          { blocks ({ { 20, -30 }, { 1, -20 }, { 19, -30 } }), blocks ({ { 40, -15 } }), nullptr, nullptr, nullptr, nullptr, 0.5f, 0.5f }, 0.0f, -20, -15, 5, 0.4 },
        { "longer vocal history is cut to the inst's", 0, 3.0f,
          { blocks ({ { 8, -20 }, { 4, 0 } }), blocks ({ { 8, -15 } }) }, 0.0f, -20, -15, 5, 1.1 },
        { "stored learn time caps the seconds", 0, 3.0f,
          { blocks ({ { 25, -20 } }), blocks ({ { 25, -15 } }), nullptr, nullptr, nullptr, nullptr, 0.0f, 1.0f, 2.0f }, 0.0f, -20, -15, 5, 2.0 },
        { "a non-finite inst block gives no level and no gain", 0, 3.0f,
          { blocks ({ { 10, -20 } }), withBadPartner }, 0.0f, -20, -120, 0, 1.3 },
        { "an infinite vocal block gives no level and no gain", 0, 3.0f,
          { withInfiniteSelf, blocks ({ { 10, -15 } }) }, 0.0f, -120, -15, 0, 1.3 },
        { "mode below range reads as loudness", -4, 3.0f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -15 } }) }, 0.0f, -20, -15, 5, 1.3 },
    };

    for (const auto& c : cases)
        expectEvaluation (c);

    // Evaluation trims the longer VOCAL history in place to the INST's eight blocks.
    SectionState uneven;
    load (uneven, { blocks ({ { 12, -20 } }), blocks ({ { 8, -15 } }) });
    ASSERT_TRUE (evaluateSectionRecord (uneven, { 0, 3.0f, 1, 0.0f }));
    EXPECT_EQ (uneven.selfHistory.size(), 8u);
}

TEST (LearnEvaluation, KWeightedRmsAveragesWindowLevels)
{
    // Four loud windows fade out through a 5-frame window; fully silent windows are skipped.
    const double fadeOut = (10 * -20.0 + (-20 + dbOf (0.8)) + (-20 + dbOf (0.6)) + (-20 + dbOf (0.4)) + (-20 + dbOf (0.2))) / 14;
    // A 10 s window over 10 frames always reaches back to the trim start.
    double growing = 0.0;
    // The 10 s window covers every frame from the start, so window j holds frames 0..j: min(j + 1,
    // 5) loud at -20 and the rest at -30. Each window's dB is then averaged over the 10 windows.
    for (int j = 0; j < 10; ++j)
    {
        const int loud = std::min (j + 1, 5), quiet = j + 1 - loud;
        growing += dbOf ((loud * sampleEnergy (-20) + quiet * sampleEnergy (-30)) / (j + 1));
    }
    growing /= 10;

    // Steady case: -14 - (-20) + 1 = 7. In the last case the trim keeps only the -30 and -15
    // halves, so the gain is 15, and the seconds come from the 5 trimmed blocks: 0.4 + 4 × 0.1 =
    // 0.8.
    const EvaluationCase cases[] = {
        { "steady frames", 1, 3.0f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -20 } }), frames ({ { 30, -20 } }), frames ({ { 30, -14 } }) },
          1.0f, -20, -14, 7, 1.3 },
        { "silent windows are skipped, not averaged as -120", 1, 0.5f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -20 } }), frames ({ { 10, -20 }, { 30, NAN } }), frames ({ { 40, -10 } }) },
          0.0f, fadeOut, -10, -10 - fadeOut, 1.3 },
        { "window longer than the learn", 1, 10.0f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -20 } }), frames ({ { 5, -20 }, { 5, -30 } }), frames ({ { 10, -10 } }) },
          0.0f, growing, -10, -10 - growing, 1.3 },
        { "windows never reach before the trim start", 1, 3.0f,
          { blocks ({ { 10, -20 } }), blocks ({ { 10, -20 } }), frames ({ { 10, -20 }, { 10, -30 } }),
            frames ({ { 10, -5 }, { 10, -15 } }), nullptr, nullptr, 0.5f, 1.0f },
          0.0f, -30, -15, -15 + 30, 0.8 },
    };

    for (const auto& c : cases)
        expectEvaluation (c);

    // Windows below -70 dB are left out even when not digitally silent.
    EXPECT_NEAR (averageWindowedRmsDb (*frames ({ { 10, -20 }, { 30, -80 } }), 0.0f, 1.0f, 0.5f), fadeOut, 1.0e-3);

    // The oldest frame contributes its share: 2.5 frames in a 250-sample window.
    const std::vector<AnalysisFrame> uneven { { 100 * 1.0e-2, 100 }, { 100 * 1.0e-4, 100 }, { 100 * 1.0e-4, 100 } };
    // Each frame sums 100 times its energy. The first window holds 1.0 over 100 samples; the
    // second adds 0.01 over 200 samples; the third takes half of frame 0 (0.5) plus two 0.01 sums
    // over 250 samples.
    const double expected = (dbOf (1.0e-2) + dbOf ((1.0 + 0.01) / 200) + dbOf ((0.5 + 0.01 + 0.01) / 250)) / 3;
    EXPECT_NEAR (averageWindowedRmsDb (uneven, 0.0f, 1.0f, 0.25f), expected, 1.0e-4);
    // 0.25 s spans 250 samples here, which is 2.5 frames.
    EXPECT_EQ (windowSamplesForFrames (uneven, 0, 3, 0.25f), 250);
    // A frame holding no samples gives a zero-length window.
    EXPECT_EQ (windowSamplesForFrames ({ { 1.0, 0 } }, 0, 1, 3.0f), 0);

    // Negative or non-finite frame sums count as silence.
    const std::vector<AnalysisFrame> corrupt { { -5.0, 100 }, { std::numeric_limits<double>::infinity(), 100 } };
    // Both corrupt frames read as silence, so no window survives and the result is the floor.
    EXPECT_EQ (averageWindowedRmsDb (corrupt, 0.0f, 1.0f, 3.0f), -120.0f);
}

TEST (LearnEvaluation, CustomRmsCountsOnlyFramesOfTheCurrentWeighting)
{
    // The copy leaves the shared builder output untouched.
    auto withEmptyFrame = std::make_shared<std::vector<CustomRmsFrame>> (*customFrames ({ { 10, -20 } }));
    (*withEmptyFrame)[4] = { 1.0e6, 0, 1 }; // holds no samples: contributes nothing

    // Steady gain is -10 - (-20) - 1 = 9. With no block histories the seconds follow the custom
    // frame count: 20 frames give 2.3, and 10 kept frames give 1.3.
    const EvaluationCase cases[] = {
        { "steady frames", 2, 3.0f,
          { {}, {}, nullptr, nullptr, customFrames ({ { 20, -20 } }), customFrames ({ { 20, -10 } }) },
          -1.0f, -20, -10, 9, 2.3 },
        { "trim in frames", 2, 0.5f,
          { {}, {}, nullptr, nullptr, customFrames ({ { 10, -20 }, { 10, -30 } }), customFrames ({ { 20, -10 } }), 0.5f, 1.0f },
          0.0f, -30, -10, 20, 1.3 },
        { "longer side is read only as far as the shorter", 2, 0.5f,
          { {}, {}, nullptr, nullptr, customFrames ({ { 10, -20 }, { 10, 0 } }), customFrames ({ { 10, -10 } }) },
          0.0f, -20, -10, 10, 1.3 },
        { "frame without samples is skipped", 2, 0.5f,
          { {}, {}, nullptr, nullptr, withEmptyFrame, customFrames ({ { 10, -10 } }) },
          0.0f, -20, -10, 10, 1.3 },
    };

    for (const auto& c : cases)
        expectEvaluation (c);

    // The call with 0 as the last argument finds nothing and returns -120, while NaN trim and
    // window below still give the steady -20.
    EXPECT_EQ (averageCustomWindowedRmsDb (*customFrames ({ { 3, -20 } }), 0.0f, 1.0f, 3.0f, 0), -120.0f);
    EXPECT_NEAR (averageCustomWindowedRmsDb (*customFrames ({ { 3, -20 } }), nan, nan, nan, 3), -20.0f, 1.0e-4f);
}

//==============================================================================
struct MissingCase
{
    // Whether evaluation returns true, sets the remeasure mark, and resets the levels to -120 and
    // the gain to 0.
    const char* name;
    int mode;
    Material material;
    bool returns, needsRemeasure, levelsCleared;
};

TEST (LearnEvaluation, MissingMaterialLeavesOrClearsTheResult)
{
    const auto history = blocks ({ { 10, -20 } });
    // The stale frames carry generation 7 against the settings' 1; the mixed vector differs only
    // in its last INST frame.
    const auto stale = customFrames ({ { 10, -20 } }, 7);
    const auto fresh = customFrames ({ { 10, -20 } }, 1);
    auto mixed = std::make_shared<std::vector<CustomRmsFrame>> (*fresh);
    mixed->back().generation = 2;
    const auto noFrames = std::make_shared<const std::vector<AnalysisFrame>>();

    // The trailing 0, 1, 0, true are the trim start, trim end, stored seconds and frozen flag. In
    // K-RMS mode a missing frame series keeps a frozen result but asks for a remeasure, while
    // custom frames of another weighting also clear the levels.
    const MissingCase cases[] = {
        { "k-rms without frames keeps a learned result", 1, { history, history, nullptr, nullptr, fresh, fresh, 0, 1, 0, true }, true, true, false },
        { "k-rms with empty frames keeps a learned result", 1, { history, history, noFrames, noFrames, fresh, fresh, 0, 1, 0, true }, true, true, false },
        { "k-rms without frames on an unlearned section", 1, { history, history, nullptr, nullptr, fresh, fresh }, false, false, false },
        { "custom frames of an older weighting", 2, { history, history, frames ({ { 10, -20 } }), frames ({ { 10, -20 } }), stale, stale, 0, 1, 0, true }, true, true, true },
        { "one inst frame of another weighting", 2, { history, history, nullptr, nullptr, fresh, mixed, 0, 1, 0, true }, true, true, true },
        { "no custom frames, not learned", 2, { history, history }, false, false, true },
        { "no histories in loudness mode", 0, { {}, {}, nullptr, nullptr, fresh, fresh, 0, 1, 0, true }, false, false, false },
        { "one history empty", 0, { history, {}, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, true }, false, false, false },
        { "mode above range reads as custom", 9, { history, history, nullptr, nullptr, stale, stale, 0, 1, 0, true }, true, true, true },
    };

    for (const auto& c : cases)
    {
        SectionState s;
        load (s, c.material);
        // Preset levels let each case tell kept from cleared, and the seconds of 9 must survive
        // every case.
        s.selfLufs = -21.0f;
        s.partnerLufs = -16.0f;
        s.gainDb = 5.0f;
        s.seconds = 9.0f;

        EXPECT_EQ (evaluateSectionRecord (s, { c.mode, 3.0f, 1, 0.0f }), c.returns) << c.name;
        EXPECT_EQ (s.needsRemeasure.load(), c.needsRemeasure) << c.name;
        // None of these paths changes the frozen flag.
        EXPECT_EQ (s.frozen.load(), c.material.frozen) << c.name;
        EXPECT_EQ (s.selfLufs.load(), c.levelsCleared ? -120.0f : -21.0f) << c.name;
        EXPECT_EQ (s.partnerLufs.load(), c.levelsCleared ? -120.0f : -16.0f) << c.name;
        EXPECT_EQ (s.gainDb.load(), c.levelsCleared ? 0.0f : 5.0f) << c.name;
        EXPECT_EQ (s.seconds.load(), 9.0f) << c.name;
    }
}

TEST (LearnEvaluation, ReEvaluationFollowsModeAndClearsTheRemeasureMark)
{
    SectionState s;
    // The custom frames carry generation 3, so only settings with generation 3 can read them.
    load (s, { blocks ({ { 10, -20 } }), blocks ({ { 10, -15 } }), frames ({ { 40, -25 } }), frames ({ { 40, -12 } }),
               customFrames ({ { 40, -30 } }, 3), customFrames ({ { 40, -18 } }, 3) });

    // Loudness mode: -15 - (-20) = 5.
    ASSERT_TRUE (evaluateSectionRecord (s, { 0, 3.0f, 3, 0.0f }));
    EXPECT_NEAR (s.gainDb.load(), 5.0f, 1.0e-3f);

    // Generation 4 no longer matches the generation-3 frames: the call still returns true but
    // marks a remeasure and clears the levels.
    EXPECT_TRUE (evaluateSectionRecord (s, { 2, 3.0f, 4, 0.0f })); // weighting applied anew
    EXPECT_TRUE (s.needsRemeasure.load());
    EXPECT_EQ (s.selfLufs.load(), -120.0f);

    // K-RMS reads the K frames instead: -12 - (-25) = 13, and the remeasure mark is cleared.
    ASSERT_TRUE (evaluateSectionRecord (s, { 1, 3.0f, 4, 0.0f }));
    EXPECT_FALSE (s.needsRemeasure.load());
    EXPECT_NEAR (s.gainDb.load(), 13.0f, 1.0e-3f);

    // Custom mode with the matching generation: -18 - (-30) + 0.5 = 12.5.
    ASSERT_TRUE (evaluateSectionRecord (s, { 2, 3.0f, 3, 0.5f }));
    EXPECT_NEAR (s.gainDb.load(), 12.5f, 1.0e-3f);
}

TEST (LearnEvaluation, TrimRequestsReEvaluateOnlyOnRealChange)
{
    SectionState s;
    // 20 self blocks, the first half at -20 and the second at -30, against 20 partner blocks at
    // -15, frozen over the whole range.
    load (s, { blocks ({ { 10, -20 }, { 10, -30 } }), blocks ({ { 20, -15 } }), nullptr, nullptr, nullptr, nullptr, 0, 1, 0, true });
    ASSERT_TRUE (evaluateSectionRecord (s, { 0, 3.0f, 1, 0.0f }));

    // Moves under 1e-4 give no request, and an unlearned section gives none at all.
    EXPECT_FALSE (pendingTrimChange (s, 0.00005f, 0.99995f).has_value());
    EXPECT_FALSE (pendingTrimChange (SectionState {}, 0.2f, 0.4f).has_value());

    // The reversed ends come back ordered as 0.5..0.7.
    const auto trim = pendingTrimChange (s, 0.7f, 0.5f);
    ASSERT_TRUE (trim.has_value());
    EXPECT_FLOAT_EQ (trim->start, 0.5f);
    EXPECT_FLOAT_EQ (trim->end, 0.7f);

    // 0.5..0.7 of 20 blocks keeps blocks 10 to 13, all at -30, so the gain is 15 and the seconds
    // are 0.4 + 3 × 0.1.
    ASSERT_TRUE (applySectionTrim (s, *trim, { 0, 3.0f, 1, 0.0f }));
    EXPECT_NEAR (s.selfLufs.load(), -30.0f, 1.0e-3f);
    EXPECT_NEAR (s.gainDb.load(), 15.0f, 1.0e-3f);
    EXPECT_NEAR (s.seconds.load(), 0.4f + 0.1f * 3, 1.0e-5f);
}

//==============================================================================
struct ChartCase
{
    // Lock and remeasure state to set, then the expected data flag, trim editability, point count
    // and first values.
    const char* name;
    int mode;
    Material material;
    bool locked, needsRemeasure;
    bool hasData, editable;
    size_t points;
    float firstOwn, firstPartner;
};

TEST (LearnChart, SectionSeriesFollowTheMeasurementMode)
{
    // The first two blocks at -80 sit under the -70 dB line, so the first gate-mask entry is set.
    const auto history = blocks ({ { 2, -80 }, { 6, -20 } });
    const auto partner = blocks ({ { 10, -15 } });
    const auto k = frames ({ { 12, -25 } });
    const auto kShort = frames ({ { 9, -12 } });
    const auto custom = customFrames ({ { 5, -33 } });

    // Editable cases need a frozen section that is not locked. K-RMS takes the shorter frame
    // series (9 of 12), but without self frames it falls back to the 8 blocks. In the stale case
    // the remeasure mark alone empties the custom chart.
    const ChartCase cases[] = {
        { "loudness: one point per block, cut to the shorter side", 0, { history, partner, k, k, custom, custom, 0.1f, 0.9f, 0, true },
          false, false, true, true, 8, -80, -15 },
        { "locked section is drawn but not trimmable", 0, { history, partner, nullptr, nullptr, nullptr, nullptr, 0, 1, 0, true },
          true, false, true, false, 8, -80, -15 },
        { "k-rms: one point per frame", 1, { history, partner, k, kShort, nullptr, nullptr, 0, 1, 0, true },
          false, false, true, true, 9, -25, -12 },
        { "k-rms without frames falls back to blocks", 1, { history, partner, nullptr, k, nullptr, nullptr, 0, 1, 0, false },
          false, false, true, false, 8, -80, -15 },
        { "custom: one point per custom frame", 2, { history, partner, k, k, custom, customFrames ({ { 7, -11 } }) },
          false, false, true, false, 5, -33, -11 },
        { "custom of a stale weighting draws nothing", 2, { history, partner, k, k, custom, custom, 0, 1, 0, true },
          false, true, false, false, 0, 0, 0 },
        { "nothing learned", 0, {}, false, false, false, false, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        SectionState s;
        load (s, c.material);
        s.locked = c.locked;
        s.needsRemeasure = c.needsRemeasure;
        // A fixed learn time lets learnSeconds be checked on every drawn chart.
        s.seconds = 1.5f;

        // Building goes through captured material, not the live section.
        const auto chart = buildSectionChartData (captureSectionChartMaterial (s), c.mode, 3.0f);
        EXPECT_EQ (chart.hasData, c.hasData) << c.name;
        EXPECT_EQ (chart.trimEditable, c.editable) << c.name;
        EXPECT_EQ (chart.ownDb.size(), c.points) << c.name;
        EXPECT_EQ (chart.partnerDb.size(), c.points) << c.name;
        EXPECT_EQ (chart.gateMask.size(), c.points) << c.name;
        if (! c.hasData || c.points == 0)
            continue;

        EXPECT_NEAR (chart.ownDb.front(), c.firstOwn, 1.0e-3f) << c.name;
        EXPECT_NEAR (chart.partnerDb.front(), c.firstPartner, 1.0e-3f) << c.name;
        // The gate mask marks points under -70 dB, and the last point of each drawn case is above
        // it.
        EXPECT_EQ (chart.gateMask.front(), c.firstOwn < -70.0f) << c.name;
        EXPECT_FALSE (chart.gateMask.back()) << c.name;
        EXPECT_FLOAT_EQ (chart.trimStart, c.material.trimStart) << c.name;
        EXPECT_FLOAT_EQ (chart.trimEnd, c.material.trimEnd) << c.name;
        EXPECT_FLOAT_EQ (chart.learnSeconds, 1.5f) << c.name;
    }
}

TEST (LearnChart, WindowCurvesAndInstHistory)
{
    // Frames fade to silence: the window mean falls, then the empty window reads -120.
    const auto curve = windowedRmsCurve (*frames ({ { 2, -20 }, { 8, NAN } }), 0.5f);
    ASSERT_EQ (curve.size(), 10u);
    EXPECT_NEAR (curve[1], -20.0f, 1.0e-4f);
    EXPECT_NEAR (curve[4], -20.0f + dbOf (0.4), 1.0e-4f);
    EXPECT_EQ (curve[9], -120.0f);

    // A frame without samples still adds its energy to the window it sits in.
    std::vector<CustomRmsFrame> custom (4, CustomRmsFrame { 100 * 1.0e-2, 100, 1 });
    custom[2] = { 100 * 1.0e-2, 0, 1 };
    // With a NaN window, point 2 sums frames 0 to 2: energy 3.0 over 200 samples, since frame 2
    // adds energy but no samples.
    const auto customCurve = customWindowedRmsCurve (custom, nan);
    ASSERT_EQ (customCurve.size(), 4u);
    EXPECT_NEAR (customCurve[2], dbOf (3 * 1.0e-2 / 2), 1.0e-4f);
    // A lone frame without samples gives no curve, and empty frames give none either.
    EXPECT_TRUE (customWindowedRmsCurve ({ { 1.0, 0, 1 } }, 3.0f).empty());
    EXPECT_TRUE (windowedRmsCurve ({}, 3.0f).empty());

    // The INST chart has no partner series, its gate mask marks only the silent last block, and
    // editability comes from the flag passed in.
    const auto inst = buildInstChartData (blocks ({ { 3, -18 }, { 1, NAN } }), true, 0.25f, 0.75f, 12.5f);
    EXPECT_TRUE (inst.hasData);
    EXPECT_TRUE (inst.trimEditable);
    EXPECT_TRUE (inst.partnerDb.empty());
    EXPECT_EQ (inst.gateMask, (std::vector<bool> { false, false, false, true }));
    EXPECT_NEAR (inst.ownDb.front(), -18.0f, 1.0e-4f);
    EXPECT_EQ (inst.ownDb.back(), -120.0f);
    EXPECT_FLOAT_EQ (inst.learnSeconds, 12.5f);
    EXPECT_FALSE (buildInstChartData ({}, true, 0.0f, 1.0f, 3.0f).hasData);

    // A count beyond either vector is clipped rather than read past the end.
    LearnChartData chart;
    const auto own = blocks ({ { 3, -20 } }), other = blocks ({ { 2, -20 } });
    // The count of 10 is clipped to the shorter vector, 2 entries.
    fillLearnChartData (chart, own, &other, 10);
    EXPECT_EQ (chart.ownDb.size(), 2u);
    EXPECT_EQ (chart.partnerDb.size(), 2u);
}
} // namespace
