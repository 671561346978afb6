// Undo and redo, the A/B slots, slider gestures and the throttle of parameter-driven
// undo steps, and what applying a snapshot does to the processor.

#include "support/StateFixtures.h"

#include "engine/linking/InstanceRegistry.h"
#include "engine/processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace statefixtures;

// Live value of the "offset_A" parameter, read through the fixture's parameterValue.
float offsetA (KestruneProcessor& p) { return parameterValue (p, "offset_A"); }

// An edit of stored state: one undo step, then the change.
void editOffsetA (KestruneProcessor& p, float value)
{
    // The snapshot is taken before the value changes, so undoing this step brings back the value
    // that was there before; with the two calls swapped the step would hold the new value and undo
    // would restore that same value.
    p.pushUndoSnapshot();
    setParameter (p, "offset_A", value);
}

//==============================================================================
TEST (UndoHistory, KeepsTheNewestFiftySteps)
{
    KestruneProcessor p;
    for (int i = 1; i <= 51; ++i)
        editOffsetA (p, 0.1f * (float) i);

    // Each of the 51 edits pushes the state from before it, so snapshot i holds 0.1*(i-1) dB. The
    // limit of 50 drops the first one, the starting value, which leaves 0.1 dB at the front and
    // 0.1*50 = 5.0 dB, the state before edit 51, at the back.
    ASSERT_EQ (p.undoStack.size(), 50u);
    EXPECT_NEAR (p.undoStack.front().state.offsets[0], 0.1f, 1e-5f); // the step before edit 2
    EXPECT_NEAR (p.undoStack.back().state.offsets[0], 5.0f, 1e-5f);
}

// Undo and redo with nothing stored must not move any entry between the stacks or touch any
// parameter, and the unchanged change stamps show that nothing was touched.
TEST (UndoHistory, EmptyStacksDoNothing)
{
    KestruneProcessor p;
    const auto stamps = changeStamps (p);
    p.undo();
    p.redo();
    EXPECT_TRUE (p.undoStack.empty());
    EXPECT_TRUE (p.redoStack.empty());
    EXPECT_EQ (changeStamps (p), stamps);
}

// fillRichState leaves offset_A at -4 dB and section 7 not frozen, as the checks after the first
// undo show. The offset change and the section write both come after the single snapshot pushed by
// editOffsetA, so one undo reverts both, and the redo must give back a saved state equal to the
// one saved after the edit.
TEST (UndoHistory, UndoThenRedoReturnsExactlyAndANewEditClearsRedo)
{
    KestruneProcessor p;
    fillRichState (p);
    editOffsetA (p, 9.0f);
    {
        // The section is replaced under sectionLock, as learn() below also does, after the
        // snapshot was pushed, so the write belongs to the same undo step.
        const std::lock_guard<std::mutex> lock (p.sectionLock);
        p.sections[7] = learnedSection (-25.0f, -19.0f, 7);
    }
    const auto edited = saveState (p);

    p.undo();
    EXPECT_FLOAT_EQ (offsetA (p), -4.0f);
    EXPECT_FALSE (p.sections[7].frozen.load());
    EXPECT_EQ (p.redoStack.size(), 1u);

    p.redo();
    EXPECT_EQ (saveState (p), edited);
    EXPECT_EQ (p.undoStack.size(), 1u);

    // Undo once more and then make a fresh edit: the pending redo step must be thrown away.
    p.undo();
    editOffsetA (p, 2.0f);
    EXPECT_TRUE (p.redoStack.empty());
}

//==============================================================================
// Set-ups are told apart by their "offset_A" value.
struct AbCase
{
    const char* name;
    std::function<void (KestruneProcessor&)> actions;
    // Expected live offset_A in dB after the actions have run.
    float live;
    // Expected index of the current slot, 0 for A and 1 for B.
    int current;
    float otherSlot; // the stored slot that is not current
    // Expected size of the undo stack. The first case's 6 is twoSetUps' 4 plus one for each of its
    // two switches, so each switch to the other slot pushes one step.
    size_t undoSteps;
};

void PrintTo (const AbCase& c, std::ostream* os) { *os << c.name; }

// A holds 1 dB, B holds 2 dB, A is current.
void twoSetUps (KestruneProcessor& p)
{
    // Four undo steps in all, one for each edit and one for each switch to the other slot; after
    // the switch back, A is live at 1 dB and B stores 2 dB.
    editOffsetA (p, 1.0f);
    p.switchAbSlot (1);
    editOffsetA (p, 2.0f);
    p.switchAbSlot (0);
}

// Worked counts: twoSetUps leaves 4 steps. Switching to slot 0 while it is current, or to 2 or -1,
// adds none, so the count stays 4. A switch followed by an undo gives 5-1 = 4, and the redo makes
// 5 again. copyToOtherAbSlot pushes a step, yet undoing it leaves the copied 1 dB in B. A load
// adds no step: the 4+1 steps from before the load are still 5 after the undo and redo.
const AbCase abCases[] = {
    { "A to B to A keeps both set-ups", [] (KestruneProcessor& p) { twoSetUps (p); p.switchAbSlot (1); p.switchAbSlot (0); },
      1.0f, 0, 2.0f, 6 },
    { "switching to the current slot or no slot does nothing", [] (KestruneProcessor& p) { twoSetUps (p); p.switchAbSlot (0); p.switchAbSlot (2); p.switchAbSlot (-1); },
      1.0f, 0, 2.0f, 4 },
    { "undo of a switch returns to the slot and keeps the other set-up", [] (KestruneProcessor& p) { twoSetUps (p); p.switchAbSlot (1); p.undo(); },
      1.0f, 0, 2.0f, 4 },
    { "redo of that switch goes back to B", [] (KestruneProcessor& p) { twoSetUps (p); p.switchAbSlot (1); p.undo(); p.redo(); },
      2.0f, 1, 1.0f, 5 },
    { "undo across a switch and an edit in B", [] (KestruneProcessor& p) { twoSetUps (p); p.switchAbSlot (1); editOffsetA (p, 3.0f); p.undo(); p.undo(); },
      1.0f, 0, 2.0f, 4 },
    { "copy to the other slot, then undo: the copy stays, nothing live changes", [] (KestruneProcessor& p) { twoSetUps (p); p.copyToOtherAbSlot(); p.undo(); },
      1.0f, 0, 1.0f, 4 },
    { "undo past a copy and redo all of it: the copy is back",
      [] (KestruneProcessor& p)
      {
          twoSetUps (p);
          p.switchAbSlot (1);
          editOffsetA (p, 5.0f);
          p.copyToOtherAbSlot();
          editOffsetA (p, 7.0f);
          // Four undos go back over the edit to 7 dB, the copy, the edit to 5 dB and the switch to
          // B. Four redos replay them, so A ends up holding the copied 5 dB and B is live at 7 dB.
          for (int i = 0; i < 4; ++i) p.undo();
          for (int i = 0; i < 4; ++i) p.redo();
      },
      7.0f, 1, 5.0f, 8 },
    { "undo and redo after a load: the loaded stored slot is back",
      [] (KestruneProcessor& p)
      {
          KestruneProcessor project; // B current at 8 dB, A stored at 4 dB
          editOffsetA (project, 4.0f);
          project.switchAbSlot (1);
          editOffsetA (project, 8.0f);

          twoSetUps (p);
          editOffsetA (p, 3.0f); // the newest step belongs to A, the loaded project's stored slot
          // The load keeps the history, so this undo works on steps pushed before the load, and
          // the redo must bring back the loaded B at 8 dB with A stored at 4 dB.
          loadState (p, saveState (project));
          p.undo();
          p.redo();
      },
      8.0f, 1, 4.0f, 5 },
};

class AbSlots : public ::testing::TestWithParam<AbCase>
{
};

TEST_P (AbSlots, LiveAndStoredSetUps)
{
    const auto& c = GetParam();
    KestruneProcessor p;
    c.actions (p);

    EXPECT_FLOAT_EQ (offsetA (p), c.live);
    EXPECT_EQ (p.currentAB, c.current);
    // 1 - currentAB is the slot that is not current, and offsets[0] is the stored counterpart of
    // offset_A, as the applyCases table also shows.
    EXPECT_FLOAT_EQ (p.abSlots[(size_t) (1 - p.currentAB)].offsets[0], c.otherSlot);
    EXPECT_EQ (p.undoStack.size(), c.undoSteps);
}

INSTANTIATE_TEST_SUITE_P (Table, AbSlots, ::testing::ValuesIn (abCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

// fillRichState stores a set-up in slot B with section 1 frozen and offset_A at 6 dB, which the
// checks after the first switch read back.
TEST (AbSlotsState, TheOtherSlotKeepsLearnedSectionsThroughARoundTrip)
{
    KestruneProcessor p;
    fillRichState (p);
    const auto a = saveState (p);
    p.switchAbSlot (1);
    EXPECT_TRUE (p.sections[1].frozen.load());
    EXPECT_FLOAT_EQ (offsetA (p), 6.0f);
    p.switchAbSlot (0);

    // Slot B now holds what was live in B; everything else is as before.
    KestruneProcessor reference;
    loadState (reference, a);
    // Only slot B is taken from p, so the comparison covers the live set-up, the current slot and
    // every other saved field against a fresh load of the state saved before the switches.
    reference.abSlots[1] = p.abSlots[1];
    EXPECT_EQ (saveState (p), saveState (reference));
}

//==============================================================================
// Undo then redo is an exact round trip over everything a user can reach: the live
// set-up, the current slot and the stored slot, including their re-measure flags.
std::string fullState (KestruneProcessor& p)
{
    // The saved blob becomes text and is then followed by one character per section for
    // needsRemeasure, first the live sections and then those of the stored slot, so two states
    // match only when the blob and all of these flags match.
    const auto blob = saveState (p);
    std::string state (blob.begin(), blob.end());
    for (const auto* sections : { &p.sections, &p.abSlots[(size_t) (1 - p.currentAB)].sections })
        for (const auto& section : *sections)
            state += section.needsRemeasure.load() ? '1' : '0';
    return state;
}

// Random edits, A/B switches and copies, loads of projects saved earlier, undos and redos.
class RandomSession
{
public:
    // A fixed seed makes each session repeatable. The one project saved from fillRichState means
    // case 8 always has something to load, because pick(0, size-1) needs at least one entry.
    explicit RandomSession (unsigned seed) : random (seed)
    {
        KestruneProcessor rich;
        fillRichState (rich);
        projects.push_back (saveState (rich));
    }

    void step (KestruneProcessor& p)
    {
        const int section = pick (0, KestruneProcessor::numSectionSlots - 1);
        // Twelve equally likely actions. Cases 0 and 1 share the offset edit, so it comes up twice
        // as often, with values from -12 to 12 dB in 0.5 dB steps. Bypass, lock, link changes,
        // switches, copies and loads push no snapshot from here.
        switch (pick (0, 11))
        {
            case 0: case 1: p.pushUndoSnapshot(); p.setSectionOffsetDb (section, 0.5f * (float) pick (-24, 24)); break;
            case 2: learn (p, section); break;
            case 3: p.setSectionBypassed (section, pick (0, 1) == 1); break;
            case 4: p.setSectionLocked (section, pick (0, 1) == 1); break;
            case 5: p.setSectionLinkGroup (section, pick (0, 3)); p.setLinkOffsets (pick (0, 3) == 0); break;
            case 6: p.switchAbSlot (pick (0, 1)); break;
            case 7: p.copyToOtherAbSlot(); break;
            case 8: loadState (p, projects[(size_t) pick (0, (int) projects.size() - 1)]); break;
            // A project is saved only one time in four.
            case 9: if (pick (0, 3) == 0) projects.push_back (saveState (p)); break;
            case 10: p.undo(); break;
            case 11: p.redo(); break;
        }
    }

    // Public so the test draws from the same generator, which keeps the decisions of when and how
    // deep to check part of the seeded sequence.
    int pick (int low, int high) { return std::uniform_int_distribution<int> (low, high) (random); }

private:
    void learn (KestruneProcessor& p, int section)
    {
        // Pushed before the section is written, so undo restores the section as it was. The
        // learned section gets random levels from -40 to -10 and the processor's current
        // custom-settings generation.
        p.pushUndoSnapshot();
        const auto learned = learnedSection ((float) pick (-40, -10), (float) pick (-40, -10), (uint64_t) p.getCustomSettingsGeneration());
        const std::lock_guard<std::mutex> lock (p.sectionLock);
        p.sections[(size_t) section] = learned;
    }

    std::mt19937 random;
    std::vector<Blob> projects;
};

TEST (UndoHistoryProperty, UndoThenRedoRestoresBothSlotsOverRandomSessions)
{
    for (unsigned seed = 1; seed <= 5; ++seed)
    {
        KestruneProcessor p;
        RandomSession session (seed);
        int broken = 0, checked = 0;

        for (int i = 0; i < 200; ++i)
        {
            session.step (p);
            // After each step, a round trip is checked only when there is history, and then only
            // one time in three.
            if (p.undoStack.empty() || session.pick (0, 2) != 0)
                continue;

            // The depth runs from 1 to the whole history. Undoing exactly that many steps and
            // redoing the same number must come back to the starting state.
            const int depth = session.pick (1, (int) p.undoStack.size());
            const auto before = fullState (p);
            for (int k = 0; k < depth; ++k)
                p.undo();
            for (int k = 0; k < depth; ++k)
                p.redo();

            ++checked;
            if (fullState (p) != before)
                ++broken;
        }

        // Mismatches are counted rather than failing at once, so the message tells how many of the
        // checked round trips broke for that seed.
        EXPECT_EQ (broken, 0) << "seed " << seed << ": " << broken << " of " << checked << " round trips";
    }
}

//==============================================================================
enum class Event { beginOffset, endOffset, offsetChange, beginInst, endInst, instChange, undo };

struct ThrottleCase
{
    const char* name;
    std::vector<std::pair<uint32_t, Event>> events;
    // Expected size of the undo stack once every event has been delivered.
    size_t undoSteps;
};

void PrintTo (const ThrottleCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::pair<uint32_t, Event>> automationEvery100Ms()
{
    std::vector<std::pair<uint32_t, Event>> events;
    // Twenty changes at 1000, 1100, up to 2900 ms. With one step allowed per 500 ms, steps land at
    // 1000, 1500, 2000 and 2500, which is the 4 the table expects.
    for (uint32_t t = 1000; t < 3000; t += 100)
        events.push_back ({ t, Event::offsetChange });
    return events;
}

// A begin pushes one step, and a second begin 100 ms later pushes none. After endOffset at 2000, a
// change at 2400 is 400 ms later and pushes nothing, while one at 2600 is 600 ms later and pushes
// one. In the wrap case, counted from the end at 0xffffff10 with 32-bit wrap, 0x100 is 496 ms
// later and pushes nothing, and 0x200 is 752 ms later and pushes the second step.
const ThrottleCase throttleCases[] = {
    { "two begins push one step", { { 1000, Event::beginOffset }, { 1100, Event::beginOffset } }, 1 },
    { "changes during a drag push nothing", { { 1000, Event::beginOffset }, { 1100, Event::offsetChange }, { 1700, Event::offsetChange } }, 1 },
    { "400 ms after the drag nothing", { { 1000, Event::beginOffset }, { 2000, Event::endOffset }, { 2400, Event::offsetChange } }, 1 },
    { "600 ms after the drag one step", { { 1000, Event::beginOffset }, { 2000, Event::endOffset }, { 2600, Event::offsetChange } }, 2 },
    { "automation every 100 ms: one step per 500 ms", automationEvery100Ms(), 4 },
    { "the counter wraps", { { 0xffffff00u, Event::beginOffset }, { 0xffffff10u, Event::endOffset }, { 0x100u, Event::offsetChange }, { 0x200u, Event::offsetChange } }, 2 },
    { "an offset drag does not hold back INST offset steps", { { 1000, Event::beginOffset }, { 1100, Event::instChange }, { 1200, Event::instChange } }, 2 },
    { "an INST offset drag holds back INST offset steps", { { 1000, Event::beginInst }, { 1100, Event::instChange }, { 1200, Event::endInst }, { 1600, Event::instChange }, { 1800, Event::instChange } }, 2 },
    { "undo holds back offset steps for 500 ms", { { 1000, Event::offsetChange }, { 1200, Event::undo }, { 1600, Event::offsetChange }, { 1800, Event::offsetChange } }, 1 },
};

class GestureThrottle : public ::testing::TestWithParam<ThrottleCase>
{
};

TEST_P (GestureThrottle, UndoSteps)
{
    const auto& c = GetParam();
    uint32_t now = 0;
    KestruneProcessor p;
    // The processor's clock is replaced by one that returns `now` captured by reference, so each
    // event sees exactly the time written in the table.
    p.millisecondClock = [&now] { return now; };

    for (const auto& [time, event] : c.events)
    {
        now = time;
        switch (event)
        {
            case Event::beginOffset:  p.beginOffsetGesture(); break;
            case Event::endOffset:    p.endOffsetGesture(); break;
            case Event::offsetChange: p.pushOffsetUndoThrottled(); break;
            case Event::beginInst:    p.beginInstOffsetGesture(); break;
            case Event::endInst:      p.endInstOffsetGesture(); break;
            case Event::instChange:   p.pushInstOffsetUndoThrottled(); break;
            case Event::undo:         p.undo(); break;
        }
    }
    // In the INST drag case, the change at 1600 comes 400 ms after endInst and is held back, while
    // the one at 1800 comes 600 ms after and pushes. In the undo case, the undo at 1200 removes
    // the step from 1000, the change at 1600 is held back, and the one at 1800 pushes a new step,
    // leaving 1.
    EXPECT_EQ (p.undoStack.size(), c.undoSteps);
}

INSTANTIATE_TEST_SUITE_P (Table, GestureThrottle, ::testing::ValuesIn (throttleCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

//==============================================================================
struct ApplyCase
{
    const char* name;
    std::function<void (StateSnapshot&)> change;
    const char* parameter;
    // Expected parameter value after applySnapshot, already clamped into range.
    float expected;
};

void PrintTo (const ApplyCase& c, std::ostream* os) { *os << c.name; }

// Out-of-range fields are clamped: section index 40 becomes 15 and -3 becomes 0. Offsets are kept
// within -12..12 dB, so 20 gives 12 and -12.04 gives -12, and a NaN offset becomes 0. targetLufs
// -50 goes to -36, and instOffset 9 goes to 6.
const ApplyCase applyCases[] = {
    { "section 40 selects P", [] (StateSnapshot& s) { s.sectionIdx = 40; }, "section", 15.0f },
    { "section -3 selects A", [] (StateSnapshot& s) { s.sectionIdx = -3; }, "section", 0.0f },
    { "offset 20 sets 12 dB", [] (StateSnapshot& s) { s.offsets[0] = 20.0f; }, "offset_A", 12.0f },
    { "offset -12.04 sets -12 dB", [] (StateSnapshot& s) { s.offsets[0] = -12.04f; }, "offset_A", -12.0f },
    { "a NaN offset sets 0 dB", [] (StateSnapshot& s) { s.offsets[0] = std::nanf (""); }, "offset_A", 0.0f },
    { "target -50 sets -36", [] (StateSnapshot& s) { s.targetLufs = -50.0f; }, "targetLufs", -36.0f },
    { "INST offset 9 sets 6", [] (StateSnapshot& s) { s.instOffset = 9.0f; }, "instOffset", 6.0f },
};

class SnapshotApply : public ::testing::TestWithParam<ApplyCase>
{
};

TEST_P (SnapshotApply, ClampsIntoTheParameters)
{
    const auto& c = GetParam();
    KestruneProcessor p;
    setParameter (p, "offset_A", 5.0f);
    // The snapshot comes from the processor itself with offset_A at 5 dB, so only the field the
    // case changes differs from the live state.
    auto snapshot = p.captureSnapshot();
    c.change (snapshot);

    const auto stamps = changeStamps (p);
    p.applySnapshot (snapshot);

    EXPECT_FLOAT_EQ (parameterValue (p, c.parameter), c.expected);
    // For offset cases, offsetCache[0] must agree with the clamped parameter value as well.
    if (juce::String (c.parameter).startsWith ("offset_"))
        EXPECT_FLOAT_EQ (p.offsetCache[0].load(), c.expected);
    const auto after = changeStamps (p);
    // Every change stamp must grow, including those of parameters the snapshot leaves at their
    // current value.
    for (size_t i = 0; i < stamps.size(); ++i)
        EXPECT_GT (after[i], stamps[i]);
}

INSTANTIATE_TEST_SUITE_P (Table, SnapshotApply, ::testing::ValuesIn (applyCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

// Another role holder's pending learn is the observable trace of the registry calls.
TEST (SnapshotApplyRegistry, OnlyAChangedMeasurementSettingTouchesOtherInstances)
{
    KestruneProcessor self, other;
    for (auto* p : { &self, &other })
    {
        // Both processors take role 2 and run their async update, so they hold the same role
        // before any snapshot is applied.
        setParameter (*p, ParameterIds::role, 2.0f);
        p->handleAsyncUpdate();
    }

    auto unchanged = self.captureSnapshot();
    // Arming learn on other gives a flag that the registry calls clear; applying a snapshot whose
    // measurement settings equal the current ones must leave it set.
    other.learnArmed = true;
    self.applySnapshot (unchanged);
    EXPECT_TRUE (other.learnArmed.load());

    auto newGeneration = unchanged;
    newGeneration.customSettingsGeneration = 0; // applies as 1, which differs from 2 below
    self.setCustomWeighting (self.getCustomWeightedRmsSettings(), 3.0f, 2);
    // The generation now differs, so the change reaches other: its learn is disarmed and both
    // processors end at generation 1.
    self.applySnapshot (newGeneration);
    EXPECT_FALSE (other.learnArmed.load());
    EXPECT_EQ (self.getCustomSettingsGeneration(), 1);
    EXPECT_EQ (other.getCustomSettingsGeneration(), 1);
}

} // namespace
