// The registry's linking rules over real processors: who is the INST, who conflicts, how
// VOCALs are numbered and linked, what a change of the group cancels, and which settings
// every role holder ends up with.
#include "support/ProcessorDriving.h"

#include "engine/linking/InstanceRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace processordriving;

namespace
{
// The role codes are read from the processor so the case tables below can name them briefly;
// `none` also serves as a role value, not only as "no processor".
constexpr int none = KestruneProcessor::roleNone, inst = KestruneProcessor::roleInst, vocal = KestruneProcessor::roleVocal;

// One action on processors[index], run in table order: `value` is the role for role steps and an
// RMS time in whole seconds for localRmsTime. Destroy uses only the index, and rebuild uses
// neither field.
struct Step
{
    enum Kind { role, destroy, localRmsTime, rebuild } kind;
    int index = 0;
    int value = 0;
};

struct Settings
{
    int mode = 0;
    float rmsTime = 3.0f;
    int64_t generation = 1;
};

// One scenario: the processors to create, the steps to run, an optional learn, and the state
// expected afterwards.
struct RegistryCase
{
    std::string name;
    // Each expectation vector below is indexed by the surviving processors in creation order, so a
    // destroyed processor shifts the later ones down.
    std::vector<Settings> created;    // one processor per entry, in registration order
    std::vector<Step> steps;
    // -1 means no learn is started; otherwise section A of processors[learningVocal] starts
    // learning just before steps[learnBeforeStep] runs.
    int learningVocal = -1;           // starts a learn of section A before step learnBeforeStep
    size_t learnBeforeStep = 0;
    // Expected per processor still alive (destroyed ones are skipped):
    int expectedInst;
    std::vector<bool> conflict;
    std::vector<int> vocalNumber;
    std::vector<int> partnerCount;
    std::vector<int> peerCount;
    std::vector<Settings> settings;
    // Checked only when a learn was started.
    bool learnCancelled = false;
};

// Lets gtest print a failing parameter by its case name.
std::ostream& operator<< (std::ostream& os, const RegistryCase& c) { return os << c.name; }

class InstanceRegistryRules : public ::testing::TestWithParam<RegistryCase> {};

TEST_P (InstanceRegistryRules, LinksTheGroup)
{
    const auto& c = GetParam();
    std::vector<std::unique_ptr<KestruneProcessor>> processors;
    for (const auto& s : c.created)
    {
        processors.push_back (std::make_unique<KestruneProcessor>());
        auto& p = *processors.back();
        // Local settings are set before any role step, so the settings check shows which
        // processor's settings the group ends up with.
        p.setMeasurementSettings (s.mode, s.rmsTime);
        // Only non-default generations install a flat custom weighting, stamped with that
        // generation and this RMS time, so its spread can be traced.
        if (s.generation != 1)
            p.setCustomWeighting (makeFlatCustomWeighting(), s.rmsTime, s.generation);
    }

    std::shared_ptr<LinkSlot> learnSlot;
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        if (c.learningVocal >= 0 && i == c.learnBeforeStep)
        {
            auto& learner = *processors[(size_t) c.learningVocal];
            learner.startSectionLearn (0);
            // Holding the shared pointer keeps the slot readable at the end even if a later
            // destroy step resets the learner.
            learnSlot = learner.linkSlot;
        }
        const auto& step = c.steps[i];
        auto& target = processors[(size_t) step.index];
        switch (step.kind)
        {
            case Step::role:         setRole (*target, step.value); break;
            // The emptied pointer stays in the vector, so later step indices still mean creation
            // order.
            case Step::destroy:      target.reset(); break;
            // Keeps the current mode and changes only the RMS time, making this processor's
            // settings differ from the group's.
            case Step::localRmsTime: target->setMeasurementSettings (target->measMode.load(), (float) step.value); break;
            case Step::rebuild:      InstanceRegistry::getInstance().rebuildLocked(); break;
        }
    }

    // -1 expects no INST at all.
    auto* expectedInst = c.expectedInst >= 0 ? processors[(size_t) c.expectedInst].get() : nullptr;
    EXPECT_EQ (InstanceRegistry::getInstance().getInst(), expectedInst);

    size_t alive = 0;
    for (auto& p : processors)
    {
        if (p == nullptr)
            continue;
        SCOPED_TRACE ("processor " + std::to_string (alive));
        EXPECT_EQ (p->roleConflict.load(), (bool) c.conflict[alive]);
        EXPECT_EQ (p->linkSlot->vocalNumber.load(), c.vocalNumber[alive]);
        EXPECT_EQ (p->partnerCount.load(), c.partnerCount[alive]);
        // The partner count must agree with the slots actually handed out, and `connected` is true
        // exactly when there is at least one partner.
        EXPECT_EQ ((int) p->getLinkedSlots().size(), c.partnerCount[alive]);
        EXPECT_EQ (p->connected.load(), c.partnerCount[alive] > 0);
        EXPECT_EQ (p->getPeerVocalCount(), c.peerCount[alive]);
        EXPECT_EQ (p->measMode.load(), c.settings[alive].mode);
        EXPECT_FLOAT_EQ (p->rmsTime.load(), c.settings[alive].rmsTime);
        EXPECT_EQ (p->getCustomSettingsGeneration(), c.settings[alive].generation);
        ++alive;
    }

    if (learnSlot != nullptr)
    {
        // A cancel counts only when all three hold: the entry stopped learning, exactly one stop
        // was counted, and one cancel mark was set.
        const bool cancelled = ! learnSlot->vocalEntries[0].learning.load()
                            && learnSlot->learnStopCount.load() == 1
                            && learnSlot->cancelMark.load() == 1;
        EXPECT_EQ (cancelled, c.learnCancelled);
    }
}

// base is mode 0, 3 s, generation 1; modeRms5 changes mode and time; flat7 keeps mode 2 and 3 s
// but carries a generation-7 custom weighting.
const Settings base {}, modeRms5 { 1, 5.0f, 1 }, flat7 { 2, 3.0f, 7 };

// Fields after the steps: learner index, step before which it learns, expected INST, then per
// survivor conflict, VOCAL number, partner count, peer count, settings, and whether the learn was
// cancelled. In OneInstTwoVocals the INST has number 0 and two partners, while each VOCAL has one
// partner and one peer.
INSTANTIATE_TEST_SUITE_P (
    Cases, InstanceRegistryRules,
    ::testing::Values (
        RegistryCase { "OneInstTwoVocals", { base, base, base },
                       { { Step::role, 0, inst }, { Step::role, 1, vocal }, { Step::role, 2, vocal } }, -1, 0,
                       0, { false, false, false }, { 0, 1, 2 }, { 2, 1, 1 }, { 0, 1, 1 }, { base, base, base } },
        RegistryCase { "SecondInstConflicts", { base, base, base },
                       { { Step::role, 0, inst }, { Step::role, 1, inst }, { Step::role, 2, vocal } }, -1, 0,
                       0, { false, true, false }, { 0, 0, 1 }, { 1, 0, 1 }, { 0, 0, 0 }, { base, base, base } },
        RegistryCase { "InstGivesUpAndTheSecondTakesOverCancellingLearns", { base, base, base },
                       { { Step::role, 0, inst }, { Step::role, 1, inst }, { Step::role, 2, vocal }, { Step::role, 0, none } }, 2, 3,
                       1, { false, false, false }, { 0, 0, 1 }, { 0, 1, 1 }, { 0, 0, 0 }, { base, base, base }, true },
        RegistryCase { "RemovedVocalRenumbersTheRest", { base, base, base, base },
                       { { Step::role, 0, inst }, { Step::role, 1, vocal }, { Step::role, 2, vocal }, { Step::role, 3, vocal },
                         { Step::destroy, 2 } }, 1, 4,
                       0, { false, false, false }, { 0, 1, 2 }, { 2, 1, 1 }, { 0, 1, 1 }, { base, base, base }, true },
        RegistryCase { "VocalsWithoutInstSeeOnlyPeers", { base, base },
                       { { Step::role, 0, vocal }, { Step::role, 1, vocal } }, -1, 0,
                       -1, { false, false }, { 1, 2 }, { 0, 0 }, { 1, 1 }, { base, base } },
        RegistryCase { "VocalTurnedInstLinksTheOthers", { base, base, base },
                       { { Step::role, 0, vocal }, { Step::role, 1, vocal }, { Step::role, 2, vocal }, { Step::role, 1, inst } }, 0, 3,
                       1, { false, false, false }, { 1, 0, 2 }, { 1, 2, 1 }, { 1, 0, 1 }, { base, base, base }, true },
        RegistryCase { "ExtraInstKeepsALearnRunning", { base, base, base },
                       { { Step::role, 0, inst }, { Step::role, 1, vocal }, { Step::role, 2, inst } }, 1, 2,
                       0, { false, false, true }, { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 0 }, { base, base, base }, false },
        RegistryCase { "SettingsSpreadFromTheInst", { base, modeRms5, flat7 },
                       { { Step::role, 0, vocal }, { Step::role, 1, inst }, { Step::role, 2, vocal } }, -1, 0,
                       1, { false, false, false }, { 1, 0, 2 }, { 1, 2, 1 }, { 1, 0, 1 }, { modeRms5, modeRms5, modeRms5 } },
        RegistryCase { "SettingsSpreadFromTheFirstVocalWithoutInst", { flat7, base, base },
                       { { Step::role, 0, vocal }, { Step::role, 1, vocal }, { Step::role, 2, none } }, -1, 0,
                       -1, { false, false, false }, { 1, 2, 0 }, { 0, 0, 0 }, { 1, 1, 0 }, { flat7, flat7, base } },
        RegistryCase { "DivergedSettingsCancelLearnsAndAreReset", { base, base, modeRms5 },
                       { { Step::role, 0, inst }, { Step::role, 1, vocal }, { Step::localRmsTime, 1, 5 }, { Step::rebuild } }, 1, 2,
                       0, { false, false, false }, { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 0 }, { base, base, modeRms5 }, true }),
    [] (const auto& info) { return info.param.name; });

// The audio thread keeps its partner banks when a rebuild hands out the same slots.
TEST (InstanceRegistryVersion, SameSlotsKeepTheVersion)
{
    // All three register with the same registry singleton used by the parameterised cases.
    KestruneProcessor first, second, third;
    setRole (first, inst);
    setRole (second, vocal);
    // Version after the INST is linked to one VOCAL.
    const auto version = first.linkedSlotsVersion.load();

    // A role-less processor and an explicit rebuild give the INST the same slots, so its version
    // must not move; the third turning VOCAL adds a partner and raises it by exactly one.
    setRole (third, none);
    InstanceRegistry::getInstance().rebuildLocked();
    EXPECT_EQ (first.linkedSlotsVersion.load(), version);

    setRole (third, vocal);
    EXPECT_EQ (first.linkedSlotsVersion.load(), version + 1);
}
} // namespace
