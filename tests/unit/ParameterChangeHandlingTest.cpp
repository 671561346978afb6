// Parameter changes folded in by the deferred update, driven by a test clock: undo steps
// per 500 ms, linked offsets, and the write-back of locked offsets.
#include "engine/processor/KestruneProcessor.h"
#include "support/StateFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{
using statefixtures::parameterValue;
using statefixtures::setParameter;
using statefixtures::testNameOf;

// Every offset ID in the link and write-back tests comes from the processor's own naming by
// section index.
juce::String offsetId (int section) { return KestruneProcessor::makeOffsetParameterId (section); }

// Pairs a processor with a test-controlled clock: the processor's millisecondClock returns now, so
// each test chooses the time stamped on every change and on every poll.
struct ClockedProcessor
{
    // The lambda captures this, so the clock reads this object's now through that pointer, and the
    // object must stay where it was built.
    ClockedProcessor() { p.millisecondClock = [this] { return now; }; }

    // A host or typed write, folded in as the message loop would do it.
    void hostWrite (const juce::String& id, float value, uint32_t at)
    {
        // Setting now first stamps the write with at. handleAsyncUpdate is then called directly,
        // so the change is folded in before hostWrite returns instead of waiting for a message
        // loop.
        now = at;
        setParameter (p, id, value);
        p.handleAsyncUpdate();
    }

    uint32_t now = 10000;
    KestruneProcessor p;
};

//==============================================================================
struct ThrottleCase
{
    // One host write: the clock time it happens at, the parameter ID and the new value.
    struct Write
    {
        uint32_t time;
        const char* parameter;
        float value;
    };

    const char* name;
    std::vector<Write> writes;
    // Number of undo steps the writes should leave on the stack.
    size_t undoSteps;
};

// gtest prints a parameter with this in failure output, so it shows the case name instead of the
// raw struct.
void PrintTo (const ThrottleCase& c, std::ostream* os) { *os << c.name; }

// Second row traced: the write at 10300 adds no step, and the one at 10900, 600 ms after it, adds
// the second, so undoSteps is 2. The last row expects section offsets and the INST offset to be
// throttled separately, so writes only 100 ms apart still give two steps.
const ThrottleCase throttleCases[] = {
    { "one offset change one step", { { 10000, "offset_A", 3.0f } }, 1 },
    { "offset 300 ms later nothing 600 ms later another",
      { { 10000, "offset_A", 3.0f }, { 10300, "offset_A", 4.0f }, { 10900, "offset_A", 5.0f } }, 2 },
    { "offsets of two sections share one stamp", { { 10000, "offset_A", 3.0f }, { 10200, "offset_B", -1.0f } }, 1 },
    { "INST offset 300 ms later nothing 600 ms later another",
      { { 10000, "instOffset", 3.0f }, { 10300, "instOffset", 4.0f }, { 10900, "instOffset", 5.0f } }, 2 },
    { "offsets and INST offset have their own stamps", { { 10000, "offset_C", 3.0f }, { 10100, "instOffset", -2.0f } }, 2 },
};

class ParameterUndoThrottle : public ::testing::TestWithParam<ThrottleCase>
{
};

TEST_P (ParameterUndoThrottle, StepsHoldTheValueBeforeTheChange)
{
    const auto& c = GetParam();
    ClockedProcessor clocked;
    auto& p = clocked.p;

    // Holds, for each step created, the parameter and its value just before the write that created
    // it. A write merged into an existing step is not recorded.
    std::vector<std::pair<const char*, float>> valuesBeforeSteps;
    for (const auto& write : c.writes)
    {
        const auto steps = p.undoStack.size();
        const float before = parameterValue (p, write.parameter);
        clocked.hostWrite (write.parameter, write.value, write.time);
        // A grown stack means this write opened a step; otherwise it was merged into the previous
        // one.
        if (p.undoStack.size() > steps)
            valuesBeforeSteps.emplace_back (write.parameter, before);
    }
    ASSERT_EQ (p.undoStack.size(), c.undoSteps);

    // Each undo brings back the value from before the change that made the step.
    for (auto it = valuesBeforeSteps.rbegin(); it != valuesBeforeSteps.rend(); ++it)
    {
        // Undo runs in reverse order of creation. handleAsyncUpdate after each undo folds the
        // restored values in before they are read.
        p.undo();
        p.handleAsyncUpdate();
        EXPECT_FLOAT_EQ (parameterValue (p, it->first), it->second) << it->first;
    }
    // An empty stack afterwards shows that the writes made by undo, once folded in, opened no new
    // steps.
    EXPECT_TRUE (p.undoStack.empty());
}

// Each test name's suffix is built from the case name through testNameOf.
INSTANTIATE_TEST_SUITE_P (Table, ParameterUndoThrottle, ::testing::ValuesIn (throttleCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

TEST (ParameterUndoThrottleGesture, NoStepDuringADragAndWithin500MsAfterIt)
{
    ClockedProcessor clocked;
    auto& p = clocked.p;
    // The drag begins before the writes, so both of them land inside the gesture.
    p.beginOffsetGesture();
    clocked.hostWrite ("offset_B", 1.0f, 10100);
    clocked.hostWrite ("offset_B", 2.0f, 10700);
    // The gesture end is stamped at 10800, and the writes below are timed from that point.
    clocked.now = 10800;
    p.endOffsetGesture();
    clocked.hostWrite ("offset_B", 3.0f, 11200);
    // 11200 is 400 ms after the gesture end: the stack holds one step and this write adds none.
    EXPECT_EQ (p.undoStack.size(), 1u);
    clocked.hostWrite ("offset_B", 4.0f, 11400);
    // 11400 is 600 ms after the gesture end, so this write adds the second step.
    EXPECT_EQ (p.undoStack.size(), 2u);
}

//==============================================================================
struct LinkCase
{
    const char* name;
    // Optional extra state applied after the common offsets are seeded; an empty function means no
    // linking at all.
    std::function<void (KestruneProcessor&)> setUp;
    // The value the host writes to section 0, which starts at 0 dB, as the undo check below
    // expects.
    float newA;
    std::vector<std::pair<int, float>> expected; // section, offset after the update
};

void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase linkCases[] = {
    { "Link All moves every other section by the delta, clamped, locked ones stay",
      [] (auto& p) { p.linkOffsets = true; }, 1.0f, { { 0, 1.0f }, { 1, 3.0f }, { 2, 12.0f }, { 3, 2.0f }, { 15, 1.0f } } },
    { "a right-button drag moves like Link All",
      [] (auto& p) { p.offsetRightDragActive = true; }, -2.0f, { { 0, -2.0f }, { 1, 0.0f }, { 2, 9.5f }, { 3, 2.0f }, { 15, -2.0f } } },
    { "a link group takes the value, other sections stay",
      [] (auto& p)
      {
          p.sections[0].linkGroup = 2;
          p.sections[2].linkGroup = 2;
          p.sections[15].linkGroup = 1;
      },
      -3.0f, { { 0, -3.0f }, { 1, 2.0f }, { 2, -3.0f }, { 15, 0.0f } } },
    { "a locked group member stays",
      [] (auto& p)
      {
          p.sections[0].linkGroup = 1;
          p.sections[3].linkGroup = 1;
      },
      -3.0f, { { 3, 2.0f } } },
    { "no link moves nothing else", {}, 4.0f, { { 0, 4.0f }, { 1, 2.0f }, { 2, 11.5f }, { 15, 0.0f } } },
};

class OffsetLinking : public ::testing::TestWithParam<LinkCase>
{
};

TEST_P (OffsetLinking, MovesTheLinkedSections)
{
    const auto& c = GetParam();
    ClockedProcessor clocked;
    auto& p = clocked.p;
    // Seeds the other sections at time 1000, and each write is folded in at once. Section 3 is
    // locked only afterwards, so its 2 dB is stored before the lock.
    clocked.hostWrite (offsetId (1), 2.0f, 1000);
    clocked.hostWrite (offsetId (2), 11.5f, 1000);
    clocked.hostWrite (offsetId (3), 2.0f, 1000);
    p.sections[3].locked = true;
    if (c.setUp)
        c.setUp (p);
    // Clearing the stack drops the steps from seeding, so the single step checked below belongs to
    // the linked change.
    p.undoStack.clear();

    // At 5000 this write is 4000 ms after the seeding.
    clocked.hostWrite (offsetId (0), c.newA, 5000);

    for (const auto& [section, offset] : c.expected)
        EXPECT_NEAR (parameterValue (p, offsetId (section)), offset, 1.0e-4f) << "section " << section;

    // The processor's own writes come back as nothing: no further linking, no step.
    EXPECT_EQ (p.offsetChangedMask.load(), 0u);
    EXPECT_EQ (p.lockedRevertMask.load(), 0u);
    EXPECT_EQ (p.undoStack.size(), 1u);

    // The step takes the whole linked change back.
    p.undo();
    // One undo restores both the written section and the linked ones; for example, section 1 goes
    // back to 2 dB after Link All moved it to 3.
    EXPECT_NEAR (parameterValue (p, offsetId (0)), 0.0f, 1.0e-4f);
    EXPECT_NEAR (parameterValue (p, offsetId (1)), 2.0f, 1.0e-4f);
}

INSTANTIATE_TEST_SUITE_P (Table, OffsetLinking, ::testing::ValuesIn (linkCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

TEST (OffsetWrite, ClampsIntoTheCacheAndSnapsTheParameter)
{
    KestruneProcessor p;
    // Each tuple is the input, the expected cached value and the expected parameter value. 12.34
    // is clamped to 12 in both places, while 1.27 is kept exactly in the cache but shows as 1.3 in
    // the parameter.
    for (const auto& [value, cached, parameter] : { std::tuple { 12.34f, 12.0f, 12.0f }, std::tuple { 1.27f, 1.27f, 1.3f } })
    {
        p.setSectionOffsetDb (4, value);
        EXPECT_FLOAT_EQ (p.offsetCache[4].load(), cached);
        EXPECT_NEAR (parameterValue (p, offsetId (4)), parameter, 1.0e-4f);
    }
    // A locked section ignores setSectionOffsetDb: the -5 never reaches the cache, which keeps
    // 1.27.
    p.sections[4].locked = true;
    p.setSectionOffsetDb (4, -5.0f);
    EXPECT_FLOAT_EQ (p.offsetCache[4].load(), 1.27f);
}

//==============================================================================
// Section D held at 2 dB while the host writes other values.
struct WriteBackStep
{
    uint32_t time;
    // What the step does at its time: a host write of 5 or 7 dB, a poll of deferred updates, or a
    // change of the playing flag.
    enum Action { hostWrites5, hostWrites7, poll, startPlaying, stopPlaying } action;
    // The host-visible value of section 3 expected after the step. The effective offset is checked
    // separately and must stay at 2 dB throughout.
    float expectedD;
};

struct WriteBackCase
{
    const char* name;
    std::vector<WriteBackStep> steps;
};

void PrintTo (const WriteBackCase& c, std::ostream* os) { *os << c.name; }

// Third row traced: the 5 at 10000 is written back at once. The 7 at 10100, only 100 ms later,
// stays. The poll at 10200 is still inside 250 ms of the last write-back; at 10260 that interval
// has passed and the value returns to 2, so the poll at 10400 finds nothing to do. Second row:
// while the host plays, the 5 stays through the poll at 11000 and past the stop at 12000, and only
// the poll at 12010 writes 2 back.
const WriteBackCase writeBackCases[] = {
    { "stopped: written back at once",
      { { 10000, WriteBackStep::hostWrites5, 2.0f } } },
    { "playing: only after the host stops",
      { { 10000, WriteBackStep::startPlaying, 2.0f },
        { 10100, WriteBackStep::hostWrites5, 5.0f },
        { 11000, WriteBackStep::poll, 5.0f },
        { 12000, WriteBackStep::stopPlaying, 5.0f },
        { 12010, WriteBackStep::poll, 2.0f } } },
    { "within 250 ms the write-back waits and is retried once the interval passed",
      { { 10000, WriteBackStep::hostWrites5, 2.0f },
        { 10100, WriteBackStep::hostWrites7, 7.0f },
        { 10200, WriteBackStep::poll, 7.0f },
        { 10260, WriteBackStep::poll, 2.0f },
        { 10400, WriteBackStep::poll, 2.0f } } },
};

class LockedWriteBack : public ::testing::TestWithParam<WriteBackCase>
{
};

TEST_P (LockedWriteBack, HostValueReturnsToTheHeldOne)
{
    ClockedProcessor clocked;
    auto& p = clocked.p;
    // Section 3 receives 2 dB at time 1000 and is then locked, so 2 dB is the held value every
    // step is checked against.
    clocked.hostWrite (offsetId (3), 2.0f, 1000);
    p.setSectionLocked (3, true);

    for (const auto& step : GetParam().steps)
    {
        // The clock is set for polls and transport changes too, so each poll sees the time of its
        // own step.
        clocked.now = step.time;
        switch (step.action)
        {
            case WriteBackStep::hostWrites5:  clocked.hostWrite (offsetId (3), 5.0f, step.time); break;
            case WriteBackStep::hostWrites7:  clocked.hostWrite (offsetId (3), 7.0f, step.time); break;
            case WriteBackStep::poll:         p.pollDeferredUpdates(); break;
            case WriteBackStep::startPlaying: p.playing = true; break;
            case WriteBackStep::stopPlaying:  p.playing = false; break;
        }
        EXPECT_NEAR (parameterValue (p, offsetId (3)), step.expectedD, 1.0e-4f) << "at " << step.time;
        // Whatever value the host sees, the processor keeps using the held 2 dB.
        EXPECT_FLOAT_EQ (p.getEffectiveSectionOffsetDb (3), 2.0f);
    }
    // After the last step no write-back is still owed.
    EXPECT_EQ (p.lockedRevertMask.load(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Table, LockedWriteBack, ::testing::ValuesIn (writeBackCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

TEST (LockedWriteBackTolerance, AValueWithinTheToleranceNeedsNoUpdate)
{
    KestruneProcessor p;
    // The cache holds 2.00005 and the host writes 2.0. The 0.00005 difference counts as matching,
    // so no revert is flagged and nothing is queued.
    p.offsetCache[3] = 2.00005f;
    p.sections[3].locked = true;
    setParameter (p, offsetId (3), 2.0f);
    EXPECT_EQ (p.lockedRevertMask.load(), 0u);
    EXPECT_FALSE (p.deferredUpdatePending.load());
}

//==============================================================================
// Host automation on another thread while the processor writes linked offsets counts;
// only the processor's own writes are ignored.
class WriteDuringLinking : public juce::AudioProcessorValueTreeState::Listener
{
public:
    // Watches one parameter. On its first change made while the processor is restoring parameters,
    // it writes hostValue to section target from a second thread.
    WriteDuringLinking (KestruneProcessor& p, int target, float value) : processor (p), section (target), hostValue (value) {}

    void parameterChanged (const juce::String&, float) override
    {
        // Only a change reported during the processor's own writes triggers the action, and fired
        // limits it to a single host write.
        if (fired || ! processor.restoringParameters.load())
            return;
        fired = true;
        // Joining before returning makes the host write finish inside the processor's linked
        // write, from a thread other than the one doing the linking, so the interleaving is the
        // same on every run.
        std::thread ([this] { setParameter (processor, offsetId (section), hostValue); }).join();
    }

    KestruneProcessor& processor;
    int section;
    float hostValue;
    bool fired = false;
};

TEST (ParameterChangeThreaded, HostAutomationDuringLinkedWritesIsKept)
{
    for (const bool targetLocked : { false, true })
    {
        ClockedProcessor clocked;
        auto& p = clocked.p;
        // Sections 0 and 1 share group 1, so the host write to section 0 makes the processor write
        // section 1, which is where the listener sits.
        p.sections[0].linkGroup = 1;
        p.sections[1].linkGroup = 1;
        // The loop runs once with section 2 unlocked and once with it locked.
        p.setSectionLocked (2, targetLocked);

        WriteDuringLinking automation (p, 2, 7.0f);
        p.parameters.addParameterListener (offsetId (1), &automation);
        clocked.hostWrite (offsetId (0), 3.0f, 5000);
        // The listener is removed before automation goes out of scope at the end of the iteration.
        p.parameters.removeParameterListener (offsetId (1), &automation);
        ASSERT_TRUE (automation.fired);
        EXPECT_FLOAT_EQ (parameterValue (p, offsetId (1)), 3.0f);

        // The automation write to section 2 was recorded and left pending, not discarded as one of
        // the processor's own writes.
        EXPECT_TRUE (p.deferredUpdatePending.load());
        clocked.now = 6000;
        p.pollDeferredUpdates();
        // When locked, the poll writes section 2 back to its held 0 dB; when unlocked, the 7 dB is
        // folded into the cache.
        if (targetLocked)
            EXPECT_FLOAT_EQ (parameterValue (p, offsetId (2)), 0.0f) << "locked: written back";
        else
            EXPECT_FLOAT_EQ (p.offsetCache[2].load(), 7.0f) << "unlocked: folded in";
    }
}
} // namespace
