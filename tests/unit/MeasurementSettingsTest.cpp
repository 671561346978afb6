// Measurement mode, RMS time and custom weighting changed on one instance reach the whole
// group, cancel learns in progress, and keep learned sections: re-evaluated from their
// material, or marked for a new measurement when the material no longer fits.
#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/KestruneProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

#include <functional>

using namespace processordriving;

namespace
{
// An INST, two VOCALs and an instance without a role, all registered.
struct Group
{
    // bystander gets no role and serves as the control that a change made within the role group
    // must not reach.
    Group()
    {
        setRole (inst, KestruneProcessor::roleInst);
        setRole (v1, KestruneProcessor::roleVocal);
        setRole (v2, KestruneProcessor::roleVocal);
    }

    // Lists only the three role holders, so loops over holders never look at bystander.
    std::vector<KestruneProcessor*> holders() { return { &inst, &v1, &v2 }; }

    KestruneProcessor inst, v1, v2, bystander;
};

// Flat weighting with band 5 switched on at +3 dB. Applying it counts as a new weighting and
// raises the settings generation from 1 to 2.
CustomWeightedRmsSettings tiltedWeighting()
{
    auto settings = makeFlatCustomWeighting();
    settings.bands[5].enabled = true;
    settings.bands[5].type = 5;
    settings.bands[5].gainDb = 3.0;
    return settings;
}

// 6 s of material whose first half is 12 dB louder than the second, so the windowed RMS
// average depends on the RMS time.
SectionState steppedSection (int64_t customGeneration)
{
    SectionState s;
    std::vector<AnalysisFrame> self, partner;
    std::vector<CustomRmsFrame> customSelf, customPartner;
    // Builds 60 frames of 4800 samples, 6 s at 48 kHz. Each sum is the level times the count, so
    // sum/count gives the level back. 1.0e-2 against 6.3e-4 is a ratio of about 15.9, i.e. 12 dB.
    for (int i = 0; i < 60; ++i)
    {
        const double loud = i < 30 ? 1.0e-2 : 6.3e-4;
        self.push_back ({ loud * 4800, 4800 });
        partner.push_back ({ 4.0e-2 * 4800, 4800 });
        // Custom frames carry customGeneration as their third field, so the material is tagged
        // with the settings generation it is built for.
        customSelf.push_back ({ loud * 4800, 4800, (uint64_t) customGeneration });
        customPartner.push_back ({ 4.0e-2 * 4800, 4800, (uint64_t) customGeneration });
    }
    // Builds 57 history entries, matching 4-frame blocks stepping one frame over 60 frames (60 − 4
    // + 1). Only the first 27 blocks lie wholly in the loud half.
    for (int i = 0; i < 57; ++i)
    {
        s.selfHistory.push_back (i < 27 ? 1.0e-2 : 6.3e-4);
        s.partnerHistory.push_back (4.0e-2);
    }
    s.selfFrames = std::make_shared<const std::vector<AnalysisFrame>> (self);
    s.partnerFrames = std::make_shared<const std::vector<AnalysisFrame>> (partner);
    s.customSelfFrames = std::make_shared<const std::vector<CustomRmsFrame>> (customSelf);
    s.customPartnerFrames = std::make_shared<const std::vector<CustomRmsFrame>> (customPartner);
    s.analysisSeconds = 6.0f;
    // frozen marks the section as learned; every case below expects it to stay set after the
    // change.
    s.frozen = true;
    return s;
}

// Holds sectionLock while the section is replaced and evaluated, so the new material and its
// result are written together, as if a learn had just finished.
void learnSectionFrom (KestruneProcessor& p, int section, const SectionState& material)
{
    const std::lock_guard<std::mutex> lock (p.sectionLock);
    p.sections[(size_t) section] = material;
    p.evaluateSectionResult (section);
}

// Counts as learning if any VOCAL entry in the link slot is learning, or if the processor is armed
// for the next section.
bool isLearning (KestruneProcessor& p)
{
    for (const auto& entry : p.linkSlot->vocalEntries)
        if (entry.learning.load())
            return true;
    return p.learnArmed.load();
}

//==============================================================================
struct SpreadCase
{
    const char* description;
    std::function<void (Group&)> change;
    int mode;
    float rmsTime;
    CustomWeightedRmsSettings weighting;
    // Settings generation, which starts at 1 and rises to 2 only when the weighting itself
    // changes. An RMS time change leaves it at 1.
    int64_t generation;
};

// The change is made on one holder, and all three must end with the same values. RMS time is
// clamped to 10 s, so 40 becomes 10. The bystander keeps its defaults: mode 0, 3 s and generation
// 1.
TEST (MeasurementSettings, AChangeOnOneInstanceReachesEveryRoleHolder)
{
    const auto standardK = makeStandardKCustomWeighting();
    const std::vector<SpreadCase> cases {
        { "mode from a VOCAL", [] (Group& g) { g.v1.setMeasurementMode (2); }, 2, 3.0f, standardK, 1 },
        { "RMS time from the INST", [] (Group& g) { g.inst.setRmsTime (7.5f); }, 0, 7.5f, standardK, 1 },
        { "RMS time clamped", [] (Group& g) { g.v2.setRmsTime (40.0f); }, 0, 10.0f, standardK, 1 },
        { "weighting from a VOCAL", [] (Group& g) { g.v2.applyCustomWeighting (tiltedWeighting(), 3.0f); },
          0, 3.0f, tiltedWeighting(), 2 },
        { "weighting with an RMS time", [] (Group& g) { g.inst.applyCustomWeighting (tiltedWeighting(), 4.0f); },
          0, 4.0f, tiltedWeighting(), 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        Group group;
        c.change (group);

        for (auto* p : group.holders())
        {
            EXPECT_EQ (p->measMode.load(), c.mode);
            EXPECT_FLOAT_EQ (p->rmsTime.load(), c.rmsTime);
            EXPECT_EQ (p->getCustomWeightedRmsSettings(), c.weighting);
            EXPECT_EQ (p->getCustomSettingsGeneration(), c.generation);
        }
        EXPECT_EQ (group.bystander.measMode.load(), 0);
        EXPECT_FLOAT_EQ (group.bystander.rmsTime.load(), 3.0f);
        EXPECT_EQ (group.bystander.getCustomSettingsGeneration(), 1);
    }
}

// An RMS time or weighting change cancels both running learns at once, including one that is only
// armed. A mode change leaves mode 0 on every holder while a learn runs, and goes through once the
// learns stop.
TEST (MeasurementSettings, RmsTimeAndWeightingCancelEveryLearnButAModeChangeWaitsForThem)
{
    struct Case
    {
        const char* description;
        std::function<void (Group&)> change;
        bool cancels;
    };
    const std::vector<Case> cases {
        { "RMS time", [] (Group& g) { g.inst.setRmsTime (5.0f); }, true },
        { "weighting", [] (Group& g) { g.v2.applyCustomWeighting (tiltedWeighting(), 3.0f); }, true },
        { "same weighting, new RMS time", [] (Group& g) { g.v1.applyCustomWeighting (g.v1.getCustomWeightedRmsSettings(), 2.0f); }, true },
        { "mode", [] (Group& g) { g.inst.setMeasurementMode (1); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        Group group;
        group.v1.toggleLearnCurrentSection(); // MATCH TO INST in section A
        group.v2.learnArmed = true;           // armed for the next unlocked section
        // Read before the change, so a single cancel shows as exactly one more stop.
        const int stopsBefore = group.v1.linkSlot->learnStopCount.load();

        c.change (group);

        EXPECT_EQ (isLearning (group.v1), ! c.cancels);
        EXPECT_EQ (isLearning (group.v2), ! c.cancels);
        if (c.cancels)
        {
            // Both audio threads see a stop whose count is the cancel mark and deposit nothing.
            EXPECT_EQ (group.v1.linkSlot->learnStopCount.load(), stopsBefore + 1);
            EXPECT_EQ (group.v1.linkSlot->cancelMark.load(), stopsBefore + 1);
        }
        else
        {
            for (auto* p : group.holders())
                EXPECT_EQ (p->measMode.load(), 0);

            // Stopping v1's learn and disarming v2 leaves no learn running, so the same mode
            // change now reaches every holder.
            group.v1.toggleLearnCurrentSection(); // STOP
            group.v2.learnArmed = false;
            c.change (group);
            for (auto* p : group.holders())
                EXPECT_EQ (p->measMode.load(), 1);
        }
    }
}

// An RMS time change re-evaluates kept levels from the stored frames with the new time. A new
// weighting re-evaluates LUFS sections under generation 2. In custom RMS mode, a new weighting
// instead marks the section for remeasuring and resets its levels to -120, -120 and 0 dB. Expected
// levels come from running evaluateSectionRecord on fresh material with the expected basis.
TEST (MeasurementSettings, LearnedSectionsAreReevaluatedOrMarkedForRemeasuring)
{
    struct Case
    {
        const char* description;
        int mode;
        std::function<void (Group&)> change;
        bool marksRemeasure;
        EvaluationSettings expectedBasis; // what the kept levels are evaluated with
    };
    const std::vector<Case> cases {
        { "RMS time, K-weighted RMS", 1, [] (Group& g) { g.inst.setRmsTime (0.5f); }, false, { 1, 0.5f, 1, 0.0f } },
        { "RMS time, custom RMS", 2, [] (Group& g) { g.v1.setRmsTime (0.5f); }, false, { 2, 0.5f, 1, 0.0f } },
        { "weighting, LUFS", 0, [] (Group& g) { g.v2.applyCustomWeighting (tiltedWeighting(), 3.0f); }, false, { 0, 3.0f, 2, 0.0f } },
        { "weighting, custom RMS", 2, [] (Group& g) { g.v2.applyCustomWeighting (tiltedWeighting(), 3.0f); }, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        Group group;
        group.inst.setMeasurementMode (c.mode);
        for (auto* vocal : { &group.v1, &group.v2 })
            learnSectionFrom (*vocal, 4, steppedSection (1));
        const float levelBefore = group.v1.sections[4].selfLufs.load();
        ASSERT_GT (levelBefore, -119.5f);

        c.change (group);

        for (auto* vocal : { &group.v1, &group.v2 })
        {
            const auto& section = vocal->sections[4];
            EXPECT_TRUE (section.frozen.load());
            EXPECT_EQ (section.needsRemeasure.load(), c.marksRemeasure);
            // Custom frames must be gone both when a remeasure is marked and when the section was
            // re-evaluated under generation 2, and must be kept after a change of RMS time alone.
            EXPECT_EQ (section.customSelfFrames == nullptr, c.expectedBasis.customGeneration == 2 || c.marksRemeasure);
            if (c.marksRemeasure)
            {
                EXPECT_EQ (section.selfLufs.load(), -120.0f);
                EXPECT_EQ (section.partnerLufs.load(), -120.0f);
                EXPECT_EQ (section.gainDb.load(), 0.0f);
                continue;
            }
            auto expected = steppedSection (1);
            evaluateSectionRecord (expected, c.expectedBasis);
            EXPECT_FLOAT_EQ (section.selfLufs.load(), expected.selfLufs.load());
            EXPECT_FLOAT_EQ (section.partnerLufs.load(), expected.partnerLufs.load());
            EXPECT_FLOAT_EQ (section.gainDb.load(), expected.gainDb.load());
        }
        // Only the RMS modes are required to produce a different level; the LUFS case is checked
        // only against the re-evaluation above.
        if (c.mode != 0)
            EXPECT_NE (group.v1.sections[4].selfLufs.load(), levelBefore);
    }

    // Sections waiting for a new measurement come back in a mode their material still serves.
    Group group;
    // Mode 2 followed by a new weighting puts section 4 into the remeasure state. Switching to
    // mode 0 must then clear the mark and restore a level above the floor.
    group.inst.setMeasurementMode (2);
    learnSectionFrom (group.v1, 4, steppedSection (1));
    group.inst.applyCustomWeighting (tiltedWeighting(), 3.0f);
    ASSERT_TRUE (group.v1.sections[4].needsRemeasure.load());
    group.v1.setMeasurementMode (0);
    EXPECT_FALSE (group.v1.sections[4].needsRemeasure.load());
    EXPECT_GT (group.v1.sections[4].selfLufs.load(), -119.5f);
}

// Undo steps land only on the instance where the change was made. A change under 0.001 s, or NaN,
// adds none and leaves 3 s. A gesture of many setRmsTime calls adds one step, and two gestures add
// two. applyCustomWeighting adds a step only if the weighting or the RMS time actually differs.
TEST (MeasurementSettings, UndoStepsOfRmsTimeAndWeightingChanges)
{
    struct Case
    {
        const char* description;
        std::function<void (KestruneProcessor&)> change;
        size_t steps;
        float rmsTime;
        int64_t generation;
    };
    const std::vector<Case> cases {
        { "one change", [] (KestruneProcessor& p) { p.setRmsTime (5.0f); }, 1, 5.0f, 1 },
        { "change within 0.001 s", [] (KestruneProcessor& p) { p.setRmsTime (3.0004f); }, 0, 3.0f, 1 },
        { "not a number", [] (KestruneProcessor& p) { p.setRmsTime (std::nanf ("")); }, 0, 3.0f, 1 },
        { "a drag in many steps", [] (KestruneProcessor& p)
          {
              p.beginRmsTimeGesture();
              for (float t = 3.1f; t <= 5.0f; t += 0.1f)
                  p.setRmsTime (t);
              p.endRmsTimeGesture();
          }, 1, 5.0f, 1 },
        { "two drags", [] (KestruneProcessor& p)
          {
              for (const float t : { 4.0f, 6.0f })
              {
                  p.beginRmsTimeGesture();
                  p.setRmsTime (t - 0.5f);
                  p.setRmsTime (t);
                  p.endRmsTimeGesture();
              }
          }, 2, 6.0f, 1 },
        { "same weighting, same RMS time", [] (KestruneProcessor& p) { p.applyCustomWeighting (makeStandardKCustomWeighting(), 3.0f); }, 0, 3.0f, 1 },
        { "same weighting, new RMS time", [] (KestruneProcessor& p) { p.applyCustomWeighting (makeStandardKCustomWeighting(), 8.0f); }, 1, 8.0f, 1 },
        { "new weighting", [] (KestruneProcessor& p) { p.applyCustomWeighting (tiltedWeighting(), 3.0f); }, 1, 3.0f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        Group group;
        c.change (group.inst);
        EXPECT_EQ (group.inst.undoStack.size(), c.steps);
        EXPECT_FLOAT_EQ (group.v1.rmsTime.load(), c.rmsTime);
        EXPECT_EQ (group.v1.getCustomSettingsGeneration(), c.generation);
        EXPECT_TRUE (group.v1.undoStack.empty()); // the group follows without undo steps of its own
    }
}
} // namespace

//==============================================================================
namespace
{
// Both simulated host audio threads run at 48 kHz in 512-sample blocks.
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The change arrives on the message thread while both audio threads measure a learn.
TEST (MeasurementSettingsThreaded, ChangesCancelLearnsRunningOnTheAudioThreads)
{
    for (const bool weighting : { false, true })
    {
        SCOPED_TRACE (weighting ? "weighting" : "RMS time");
        KestruneProcessor inst, vocal;
        setRole (inst, KestruneProcessor::roleInst);
        setRole (vocal, KestruneProcessor::roleVocal);
        // Mode 1 plus a learned section 3, so the test can check that a cancel leaves earlier
        // learns untouched.
        inst.setMeasurementMode (1);
        learnSectionFrom (vocal, 3, steppedSection (1));
        prepare (inst, rate, blockSize);
        prepare (vocal, rate, blockSize);

        SineSource instSignal (500.0, -20.0f), vocalSignal (1000.0, -26.0f);
        HostAudioThreads host (rate, blockSize);
        const int instThread = host.add (inst, instSignal);
        const int vocalThread = host.add (vocal, vocalSignal);
        host.start();
        ASSERT_TRUE (host.waitForBlocks (instThread, 2)); // the INST has built its bank for the VOCAL

        // Starts a learn on the VOCAL. Both its own entry and the INST-side partner entry must
        // have measured over 0.5 s before the change, so a learn is truly in progress.
        vocal.toggleLearnCurrentSection();
        const auto& own = vocal.linkSlot->vocalEntries[0];
        const auto& partner = vocal.linkSlot->instEntries[0];
        ASSERT_TRUE (waitUntil ([&] { return own.seconds.load() > 0.5f && partner.seconds.load() > 0.5f; }));

        if (weighting)
            inst.applyCustomWeighting (tiltedWeighting(), 3.0f);
        else
            inst.setRmsTime (6.0f);

        // Twenty VOCAL blocks, about 0.21 s at 512 samples per block, let the audio thread act on
        // the stop before the checks run.
        ASSERT_TRUE (host.waitForBlocks (vocalThread, 20));
        EXPECT_FALSE (own.learning.load());
        EXPECT_FALSE (own.isReady());
        EXPECT_FALSE (partner.isReady());
        EXPECT_FALSE (vocal.sections[0].frozen.load()); // the cancelled learn does not come back
        EXPECT_TRUE (vocal.sections[3].frozen.load());  // the learned section stays
        EXPECT_GT (vocal.sections[3].selfLufs.load(), -119.5f);

        // A new learn after the change works as usual.
        vocal.toggleLearnCurrentSection();
        ASSERT_TRUE (waitUntil ([&] { return own.seconds.load() > 0.5f && partner.seconds.load() > 0.5f; }));
        // Stopping this second learn must deposit it into section 0, so the earlier cancel does
        // not swallow later learns.
        vocal.toggleLearnCurrentSection();
        EXPECT_TRUE (waitUntil ([&] { return vocal.sections[0].frozen.load(); }));
        // Stops both threads while the processors and signal sources are still alive.
        host.stopAll();
    }
}
} // namespace
