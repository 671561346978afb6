/*
 * Checks how SectionTracker turns the section the host reports for each block into the section
 * that is played, given an editor request and loop jumps. Session owns one tracker and a running
 * sample position, builds a SectionTrackerInput for every block, passes it with the request slot
 * and count to resolveBlock, and records each result. Segments describe what the host shows and
 * where it jumps, while Runs expanded into one entry per block describe the expected result.
 * Timings are counted in 512-sample blocks at 48 kHz, about 10.67 ms each. The last test goes
 * through update and reset directly.
 */
#include "engine/sections/SectionTracker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int A = 0, B = 1, C = 2, D = 3;

    // Both markers are negative, so they can never be confused with a real sample position.
    constexpr int64_t keepTime = -2;    // the play position runs on from the previous block
    constexpr int64_t noPosition = -1;  // the host reports no position

    // A stretch of blocks in which the host shows one section.
    struct Segment
    {
        int blocks;
        int section;
        int64_t startTime = keepTime;   // or a position the host jumps to, or noPosition
    };

    struct Run { int blocks; int section; };

    // Turns runs into one entry per block. For example { { 2, A }, { 1, D } } becomes { 0, 0, 3 }.
    std::vector<int> expand (const std::vector<Run>& runs)
    {
        std::vector<int> sections;

        for (const auto& r : runs)
            sections.insert (sections.end(), (size_t) r.blocks, r.section);

        return sections;
    }

    // Plays the segments block by block and records the section of every block.
    class Session
    {
    public:
        explicit Session (int startSection) { tracker.reset (startSection); }

        bool playing = true;
        bool looping = false;
        // -1 means no request is pending, and the cases show the tracker writing -1 back once a
        // request is taken or withdrawn.
        std::atomic<int32_t> requestedSection { -1 };
        // Incremented on every request and handed to resolveBlock along with the slot. A second
        // request for a different section therefore arrives as a new request.
        int32_t requestCount = 0;

        void requestSection (int section)
        {
            requestedSection.store (section);
            ++requestCount;
        }

        std::vector<int> play (const std::vector<Segment>& segments)
        {
            std::vector<int> sections;

            for (const auto& segment : segments)
            {
                // A segment with its own start time moves the position before its first block.
                // keepTime carries on from the previous segment.
                if (segment.startTime != keepTime)
                    time = segment.startTime;

                for (int i = 0; i < segment.blocks; ++i)
                {
                    SectionTrackerInput input;
                    input.section = segment.section;
                    input.numSamples = blockSize;
                    input.sampleRate = rate;
                    input.timeInSamples = time;
                    input.isPlaying = playing;
                    input.isLooping = looping;

                    // The tracker reads and may clear requestedSection, which is why the slot is
                    // passed by reference rather than as a value.
                    sections.push_back (tracker.resolveBlock (input, requestedSection, requestCount));

                    // The position advances only while it is known. After a noPosition segment
                    // every following keepTime block also reports no position.
                    if (time >= 0)
                        time += blockSize;
                }
            }

            return sections;
        }

    private:
        SectionTracker tracker;
        // Starts at 0, so the first segment plays from the top unless it sets its own start time.
        int64_t time = 0;
    };
}

//==============================================================================
struct RequestCase
{
    const char* name;
    bool playing;
    std::vector<Segment> host;     // the request for D is raised before the first block
    std::vector<Run> expected;
    int32_t requestedAfterwards;   // -1: cleared
};

TEST (SectionTracker, EditorRequestsAreConfirmedWithdrawnOrExpire)
{
    // 0.12 s is 5760 samples, or 11.25 blocks, so D is taken on the 12th block that shows it, and
    // 11 blocks are not enough. 0.5 s is 24000 samples. The request expires after 47 blocks (24064
    // samples), so the 48th block simply follows the host. If D appears on block 47, which starts
    // at 23552, the request is still live and holds it back.
    const std::vector<RequestCase> cases {
        { "stopped, the host already shows the request: taken at once and cleared",
          false, { { 1, D } }, { { 1, D } }, -1 },
        { "playing: held back until the host has shown it for 0.12 s (12th block)",
          true, { { 1, A }, { 12, D } }, { { 12, A }, { 1, D } }, -1 },
        { "still waiting for confirmation: the old section stays and the request is kept",
          true, { { 1, A }, { 11, D } }, { { 12, A } }, D },
        { "matched, then the host moves elsewhere: withdrawn, the host is followed",
          true, { { 1, A }, { 3, D }, { 1, B }, { 1, D } }, { { 4, A }, { 1, B }, { 1, D } }, -1 },
        { "never matched within 0.5 s of audio: ignored but kept, the host is followed",
          true, { { 47, A }, { 1, D } }, { { 47, A }, { 1, D } }, D },
        { "matched just before 0.5 s have passed: still held back",
          true, { { 46, A }, { 1, D } }, { { 47, A } }, D },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Session session (A);
        session.playing = c.playing;
        // The request is raised before any block is played, so it is already pending on the first
        // one.
        session.requestSection (D);

        EXPECT_EQ (session.play (c.host), expand (c.expected));
        EXPECT_EQ (session.requestedSection.load(), c.requestedAfterwards);
    }
}

TEST (SectionTracker, NewerRequestReplacesOneThatIsWaiting)
{
    Session session (A);
    session.requestSection (D);
    // D has been shown for only 5 blocks, short of 12, so all six blocks stay A.
    EXPECT_EQ (session.play ({ { 1, A }, { 5, D } }), expand ({ { 6, A } }));

    // The editor picks C before D is confirmed; D's progress must not count for C.
    session.requestSection (C);
    // Once C replaces the request, the first block showing D plays D. The 12 C blocks then play D
    // for 11 blocks and C only on the 12th, so D's earlier 5 blocks gave C no head start.
    EXPECT_EQ (session.play ({ { 1, D }, { 12, C } }), expand ({ { 1, D }, { 11, D }, { 1, C } }));
    EXPECT_EQ (session.requestedSection.load(), -1);
}

//==============================================================================
struct LoopCase
{
    const char* name;
    bool looping;
    std::vector<Segment> host;
    std::vector<Run> expected;
};

namespace
{
    // 960000 samples is 20 s. Starting four blocks early (957952), the D blocks end exactly at
    // 960000, where the next segment jumps back to 0.
    constexpr int64_t twentySecondLoopEnd = 960000 - 4 * blockSize;   // the last four blocks of the loop
    // 384000 samples is 8 s, a loop too short to form a hold.
    constexpr int64_t eightSecondLoopEnd = 384000 - 4 * blockSize;
}

TEST (SectionTracker, LoopJumpHoldsTheSectionPlayedBeforeTheJump)
{
    // 0.25 s is 12000 samples, about 23.4 blocks, so D is played only on the 24th block that shows
    // it. In the within-10-s row, the jump back lands on 480000, 10 s (480000 samples) before the
    // loop end. In the hold-ends row, the D blocks start at 478976 and 479488. Only the second
    // one, which ends at 480000, is followed.
    const std::vector<LoopCase> cases {
        { "the held section must persist 0.25 s (24 blocks) in the first 10 s after the jump",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 24, D } },
          { { 4, D }, { 1, A }, { 23, A }, { 1, D } } },
        { "once confirmed the hold ends and sections follow at once",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 24, D }, { 1, A }, { 1, D } },
          { { 4, D }, { 24, A }, { 1, D }, { 1, A }, { 1, D } } },
        { "an interrupted return starts counting again",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 10, D }, { 1, A }, { 24, D } },
          { { 4, D }, { 1, A }, { 10, A }, { 1, A }, { 23, A }, { 1, D } } },
        { "other sections follow at once; a return to the loop's first section waits 0.25 s",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 1, B }, { 24, A } },
          { { 4, D }, { 1, A }, { 1, B }, { 23, B }, { 1, A } } },
        { "a loop of 8 s forms no hold",
          true,
          { { 4, D, eightSecondLoopEnd }, { 1, A, 0 }, { 1, D }, { 1, A } },
          { { 4, D }, { 1, A }, { 1, D }, { 1, A } } },
        { "a jump back to within 10 s of the jump point forms no hold",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 480000 }, { 1, D } },
          { { 4, D }, { 1, A }, { 1, D } } },
        { "the hold ends when play comes within 10 s of the jump point",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 1, D, 478976 }, { 1, D } },
          { { 4, D }, { 1, A }, { 1, A }, { 1, D } } },
        { "a block without a position drops the hold",
          true,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 1, D, noPosition } },
          { { 4, D }, { 1, A }, { 1, D } } },
        { "without looping a backward jump holds nothing",
          false,
          { { 4, D, twentySecondLoopEnd }, { 1, A, 0 }, { 1, D } },
          { { 4, D }, { 1, A }, { 1, D } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Session session (A);
        session.looping = c.looping;

        EXPECT_EQ (session.play (c.host), expand (c.expected));
    }
}

TEST (SectionTracker, ConfirmedRequestForTheHeldSectionEndsTheHold)
{
    Session session (A);
    session.looping = true;
    // Sets up a hold: the loop ends on D and starts again on A at position 0.
    EXPECT_EQ (session.play ({ { 4, D, twentySecondLoopEnd }, { 1, A, 0 } }), expand ({ { 4, D }, { 1, A } }));

    session.requestSection (D);
    // The request for D is confirmed on its 12th block, earlier than the 24 blocks the hold alone
    // would need. After that the hold is gone, so A and D follow at once.
    EXPECT_EQ (session.play ({ { 12, D }, { 1, A }, { 1, D } }), expand ({ { 11, A }, { 1, D }, { 1, A }, { 1, D } }));
}

TEST (SectionTracker, SectionsOutsideTheRangeAreClamped)
{
    struct ClampCase { int section; int expected; };

    // Both update and reset hold sections to 0..15: 17 becomes 15, -3 becomes 0, and 15 stays 15.
    for (const auto& c : std::vector<ClampCase> { { 17, 15 }, { -3, 0 }, { 15, 15 } })
    {
        SectionTracker tracker;
        SectionTrackerInput input;
        input.section = c.section;
        input.numSamples = blockSize;
        input.sampleRate = rate;

        EXPECT_EQ (tracker.update (input), c.expected) << "section " << c.section;

        tracker.reset (c.section);
        EXPECT_EQ (tracker.getCurrentSection(), c.expected) << "reset to " << c.section;
    }
}
