/*
 * Drives KestruneProcessor's per-block automation queues, both directly and through
 * kestr::forwardAutomationPoints, and compares each queue with hand-written expected events. Each
 * table-driven case calls beginBlock first so it starts from empty queues. It then feeds points
 * with addSectionPoint or addOffsetPoint and copies sectionEvents or offsetEvents into vectors for
 * comparison by index. The forwarding test supplies points through PointReader, a callable that
 * returns false for an unreadable point, and checks which parameter IDs reach which queue.
 */
#include "engine/processor/KestruneProcessor.h"
#include "engine/sections/SectionAutomationForwarding.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    struct SectionPoint { int sampleOffset; float normalised; };
    struct OffsetPoint { int section; int sampleOffset; float normalised; };

    // Copies the processor's section queue into a plain vector so the expected events can be
    // compared entry by entry.
    std::vector<SectionEvent> sectionQueueOf (const KestruneProcessor& processor)
    {
        return { processor.sectionEvents.begin(), processor.sectionEvents.end() };
    }

    std::vector<OffsetEvent> offsetQueueOf (const KestruneProcessor& processor)
    {
        return { processor.offsetEvents.begin(), processor.offsetEvents.end() };
    }

    // The size check uses ASSERT so that a length mismatch ends the check before the loop indexes
    // past the shorter vector; each failure message names the entry's index.
    void expectSectionQueue (const std::vector<SectionEvent>& actual, const std::vector<SectionEvent>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].sampleOffset, expected[i].sampleOffset) << "entry " << i;
            EXPECT_EQ (actual[i].section, expected[i].section) << "entry " << i;
        }
    }

    void expectOffsetQueue (const std::vector<OffsetEvent>& actual, const std::vector<OffsetEvent>& expected)
    {
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (actual[i].sampleOffset, expected[i].sampleOffset) << "entry " << i;
            EXPECT_EQ (actual[i].section, expected[i].section) << "entry " << i;
            // offsetDb is compared within 1e-5 dB because the linear mapping in float may not land
            // exactly on values such as 0.0504.
            EXPECT_NEAR (actual[i].offsetDb, expected[i].offsetDb, 1.0e-5f) << "entry " << i;
        }
    }

    // Seventy points at distinct samples: the queue keeps the first 63 and the newest.
    std::vector<SectionPoint> seventyDistinctPoints()
    {
        std::vector<SectionPoint> points;

        for (int i = 0; i < 70; ++i)
            points.push_back ({ i * 10, (float) (i % 16) / 15.0f });

        return points;
    }

    // Expected queue for seventyDistinctPoints: entries 0 to 62 keep sample i * 10 and section i %
    // 16, and the final slot holds the newest point, sample 690 with section 69 % 16 = 5, after
    // points 63 to 68 were each overwritten there in turn.
    std::vector<SectionEvent> firstSixtyThreeAndLast()
    {
        std::vector<SectionEvent> events;

        for (int i = 0; i < 63; ++i)
            events.push_back ({ i * 10, i % 16 });

        events.push_back ({ 690, 69 % 16 });
        return events;
    }
}

//==============================================================================
struct SectionQueueCase
{
    const char* name;
    std::vector<SectionPoint> points;
    std::vector<SectionEvent> expected;
};

TEST (AutomationQueue, SectionPointsFollowTheQueueRule)
{
    // Sections come from normalised * 15, rounded and clamped to 0..15, so 7/15 gives 7 and 0.5 *
    // 15 = 7.5 gives 8. A repeat of sample 10 after sample 20 still adds an entry, because only
    // the newest entry's sample is checked. Offsets -5, 0 and -1 all land on sample 0, so that
    // case collapses into one entry holding the last value, section 5.
    const std::vector<SectionQueueCase> cases {
        { "values map to sections, halves round to even",
          { { 256, 7.0f / 15.0f }, { 300, 0.5f }, { 400, 1.0f }, { 500, 0.0f } },
          { { 256, 7 }, { 300, 8 }, { 400, 15 }, { 500, 0 } } },
        { "values outside 0..1 clamp to the first and last section",
          { { 1, -0.4f }, { 2, 1.7f } },
          { { 1, 0 }, { 2, 15 } } },
        { "a point at the same sample replaces the last one",
          { { 10, 0.0f }, { 10, 3.0f / 15.0f }, { 20, 1.0f } },
          { { 10, 3 }, { 20, 15 } } },
        { "only the last entry is compared",
          { { 10, 1.0f / 15.0f }, { 20, 2.0f / 15.0f }, { 10, 4.0f / 15.0f } },
          { { 10, 1 }, { 20, 2 }, { 10, 4 } } },
        { "negative offsets are stored at sample 0 and then replace",
          { { -5, 2.0f / 15.0f }, { 0, 4.0f / 15.0f }, { -1, 5.0f / 15.0f } },
          { { 0, 5 } } },
        { "past 64 entries the newest point overwrites the last entry",
          seventyDistinctPoints(),
          firstSixtyThreeAndLast() },
    };

    // One processor serves every case, so the beginBlock at the top of each iteration is what
    // keeps one case's events out of the next.
    KestruneProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.beginBlock();

        for (const auto& p : c.points)
            processor.addSectionPoint (p.sampleOffset, p.normalised);

        expectSectionQueue (sectionQueueOf (processor), c.expected);
    }
}

//==============================================================================
struct OffsetQueueCase
{
    const char* name;
    std::vector<OffsetPoint> points;
    std::vector<OffsetEvent> expected;
};

TEST (AutomationQueue, OffsetPointsFollowTheQueueRule)
{
    // Offsets map as -12 + 24 * normalised dB: 0.75 gives 6 and 0.5021 gives 0.0504. OffsetPoint
    // lists section before sample, but OffsetEvent is initialised as sample, section, dB. Section
    // 20 clamps to 15, section -1 clamps to 0, and sample -3 becomes 0.
    const std::vector<OffsetQueueCase> cases {
        { "the value maps linearly onto -12..12 dB without snapping",
          { { 2, 10, 0.75f }, { 0, 20, 0.0f }, { 15, 30, 1.0f }, { 4, 40, 0.5021f } },
          { { 10, 2, 6.0f }, { 20, 0, -12.0f }, { 30, 15, 12.0f }, { 40, 4, 0.0504f } } },
        { "another section's point at the same sample replaces the entry",
          { { 2, 10, 0.75f }, { 3, 10, 0.25f } },
          { { 10, 3, -6.0f } } },
        { "sections outside 0..15 clamp, negative offsets go to sample 0",
          { { 20, -3, 0.5f }, { -1, 7, 0.5f } },
          { { 0, 15, 0.0f }, { 7, 0, 0.0f } } },
    };

    KestruneProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.beginBlock();

        for (const auto& p : c.points)
            processor.addOffsetPoint (p.section, p.sampleOffset, p.normalised);

        expectOffsetQueue (offsetQueueOf (processor), c.expected);
    }
}

TEST (AutomationQueue, BeginBlockEmptiesBothQueuesAndMarksAutomationActive)
{
    KestruneProcessor processor;
    processor.beginBlock();
    processor.addSectionPoint (5, 1.0f);
    processor.addOffsetPoint (1, 5, 1.0f);
    // Clearing the flag by hand lets the test show that beginBlock sets it again, rather than the
    // flag simply staying true from the first call.
    processor.automationActive = false;

    processor.beginBlock();

    EXPECT_TRUE (processor.automationActive);
    EXPECT_EQ (processor.sectionEvents.size(), 0);
    EXPECT_EQ (processor.offsetEvents.size(), 0);
}

//==============================================================================
namespace
{
    struct QueuedPoint { int sampleOffset; double value; bool readable; };

    // Stands in for the host's parameter queue: hands out points, some unreadable.
    struct PointReader
    {
        // Held by reference, so the vector must outlive the reader; here that vector is the case's
        // own points.
        const std::vector<QueuedPoint>& points;

        // Called with each index by forwardAutomationPoints; for an unreadable point it returns
        // false and leaves both outputs untouched.
        bool operator() (int index, int& sampleOffset, double& value) const
        {
            const auto& p = points[(size_t) index];

            if (! p.readable)
                return false;

            sampleOffset = p.sampleOffset;
            value = p.value;
            return true;
        }
    };
}

struct ForwardingCase
{
    const char* parameterId;
    std::vector<QueuedPoint> points;
    std::vector<SectionEvent> expectedSections;
    std::vector<OffsetEvent> expectedOffsets;
};

TEST (AutomationForwarding, EveryReadablePointOfSectionAndOffsetsReachesTheQueues)
{
    // The "section" case drops the unreadable point at sample 100 and maps the other points as
    // addSectionPoint does. offset_C and offset_P route to sections 2 and 15, with 0.25 giving -6
    // dB. targetLufs and role are parameters that exist, as the non-null check below confirms, but
    // they add nothing to either queue.
    const std::vector<ForwardingCase> cases {
        { "section",
          { { 0, 0.0, true }, { 100, 2.0 / 15.0, false }, { 256, 7.0 / 15.0, true } },
          { { 0, 0 }, { 256, 7 } },
          {} },
        { "offset_C",
          { { 10, 0.75, true }, { 64, 0.25, true } },
          {},
          { { 10, 2, 6.0f }, { 64, 2, -6.0f } } },
        { "offset_P",
          { { 3, 1.0, true } },
          {},
          { { 3, 15, 12.0f } } },
        { "targetLufs",
          { { 10, 0.5, true } },
          {},
          {} },
        { "role",
          { { 10, 1.0, true } },
          {},
          {} },
    };

    KestruneProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameterId);
        // ASSERT_NE ends the case before a null parameter would be dereferenced in the forwarding
        // call.
        auto* parameter = processor.parameters.getParameter (c.parameterId);
        ASSERT_NE (parameter, nullptr);

        processor.beginBlock();
        kestr::forwardAutomationPoints (processor, *parameter, (int) c.points.size(), PointReader { c.points });

        expectSectionQueue (sectionQueueOf (processor), c.expectedSections);
        expectOffsetQueue (offsetQueueOf (processor), c.expectedOffsets);
    }
}

TEST (AutomationForwarding, ProcessorIsItsOwnSinkAndNullHasNone)
{
    KestruneProcessor processor;

    // The processor converts to the sink through its own base, so the result must equal a
    // static_cast of the same object; a null processor must give a null sink.
    EXPECT_EQ (kestr::toSectionAutomationSink (&processor), static_cast<kestr::SectionAutomationSink*> (&processor));
    EXPECT_EQ (kestr::toSectionAutomationSink (nullptr), nullptr);
}
