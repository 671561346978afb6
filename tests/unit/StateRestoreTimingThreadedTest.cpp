// Restores and snapshot applies meeting the other threads: the message thread's poll of
// deferred parameter updates, and the audio thread applying a VOCAL's section gain.

#include "support/AllocationCounter.h"
#include "support/ProcessorDriving.h"
#include "support/StateFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace
{
using namespace statefixtures;
using processordriving::prepare;
using processordriving::setOffsetDb;
using processordriving::setRole;

constexpr int lockedSection = 2;

std::array<float, KestruneProcessor::numSectionSlots> offsetsOf (KestruneProcessor& p)
{
    std::array<float, KestruneProcessor::numSectionSlots> offsets {};
    for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
        offsets[(size_t) i] = p.getSectionOffsetDb (i);
    return offsets;
}

// A VOCAL project with Link All on, every offset set, and section C locked at its own value.
Blob linkedProject (float base, float heldOffset)
{
    KestruneProcessor p;
    setRole (p, KestruneProcessor::roleVocal);
    p.linkOffsets = true;
    for (int i = 0; i < KestruneProcessor::numSectionSlots; ++i)
        setOffsetDb (p, i, base + 0.5f * (float) (i % 5));
    p.sections[(size_t) lockedSection].locked = true;
    p.offsetCache[(size_t) lockedSection] = heldOffset;
    return saveState (p);
}

//==============================================================================
// The host restores on its state thread while the message thread keeps polling for
// deferred updates. Each round also leaves a write-back of the locked section pending.
TEST (StateRestoreRaceThreaded, RestoreBringsBackTheSavedOffsetsAndPushesNoUndoStep)
{
    const Blob projects[] = { linkedProject (-4.0f, 3.5f), linkedProject (2.0f, -6.5f) };

    std::array<float, KestruneProcessor::numSectionSlots> expected[2];
    for (int i = 0; i < 2; ++i)
    {
        KestruneProcessor reference;
        loadState (reference, projects[i]);
        expected[i] = offsetsOf (reference);
    }

    KestruneProcessor p;
    uint32_t now = 0;
    p.millisecondClock = [&now] { return now += 1000; }; // no throttle holds a step back
    loadState (p, projects[0]);

    int wrongRounds = 0;
    constexpr int rounds = 300;

    for (int round = 1; round <= rounds; ++round)
    {
        setOffsetDb (p, lockedSection, 9.0f); // the host moves the locked section

        const int project = round % 2;
        std::atomic<bool> restored { false };
        std::thread stateThread ([&] { loadState (p, projects[project]); restored = true; });

        while (! restored)
            p.pollDeferredUpdates();
        stateThread.join();

        for (int i = 0; i < 3; ++i)
            p.pollDeferredUpdates();

        if (offsetsOf (p) != expected[project])
            ++wrongRounds;
    }

    EXPECT_EQ (wrongRounds, 0) << "of " << rounds << " restores";
    EXPECT_TRUE (p.undoStack.empty()) << p.undoStack.size() << " undo steps pushed";
}

//==============================================================================
// Two set-ups in which section A's gain is 0 dB: levels and offset cancel out. Mixing
// one set-up's levels with the other's offset gives +28 dB or -28 dB.
struct ZeroGainSetUp
{
    float selfLufs, partnerLufs, offsetDb;
};

constexpr ZeroGainSetUp setUps[] = { { -20.0f, -14.0f, -6.0f }, { -30.0f, -42.0f, 12.0f } };

Blob zeroGainProject (const ZeroGainSetUp& setUp)
{
    KestruneProcessor p;
    setParameter (p, "role", (float) KestruneProcessor::roleVocal);
    setOffsetDb (p, 0, setUp.offsetDb);
    p.offsetCache[0] = setUp.offsetDb;
    p.sections[0] = learnedSection (setUp.selfLufs, setUp.partnerLufs, 1);
    return saveState (p);
}

// An INST whose match gain (target - measured) and "instOffset" cancel out: -18 - -23 - 5
// and -14 - -10 + 4. Mixed, they give up to +13 dB.
struct ZeroGainInst
{
    float targetLufs, measuredLufs, instOffset;
};

Blob zeroGainInstProject (const ZeroGainInst& setUp)
{
    KestruneProcessor p;
    setParameter (p, "role", (float) KestruneProcessor::roleInst);
    setParameter (p, "targetLufs", setUp.targetLufs);
    setParameter (p, "instOffset", setUp.instOffset);
    p.instFrozen = true;
    p.instMeasuredLufs = setUp.measuredLufs;
    p.instMatchGain = setUp.targetLufs - setUp.measuredLufs;
    p.instTargetUiOpen = true;
    return saveState (p);
}

StateSnapshot snapshotOf (const Blob& blob)
{
    KestruneProcessor p;
    loadState (p, blob);
    return p.captureSnapshot();
}

// One VOCAL, linked to an INST, plays on its own audio thread (or the INST does, given
// INST projects).
struct PlayingVocal
{
    PlayingVocal() : PlayingVocal (zeroGainProject (setUps[0]), zeroGainProject (setUps[1])) {}

    PlayingVocal (const Blob& first, const Blob& second) : projects { first, second }
    {
        setRole (inst, KestruneProcessor::roleInst);
        loadState (vocal, projects[0]);
        setRole (vocal, vocal.getRole());
        prepare (vocal, 48000.0, blockSize);
    }

    // Runs blocks of a constant input until stopped; the loudest output relative to the
    // input, in dB.
    void startPlaying()
    {
        audioThread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            float loudest = 0.0f;
            while (! stop)
            {
                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), input, blockSize);
                vocal.processBlock (buffer, midi);
                loudest = std::max (loudest, buffer.getMagnitude (0, blockSize) / input);
                ++blocks;
            }
            loudestDb = 20.0f * std::log10 (loudest);
        });
        processordriving::waitUntil ([this] { return blocks > 10; });
    }

    float stopPlaying()
    {
        stop = true;
        audioThread.join();
        return loudestDb;
    }

    static constexpr int blockSize = 32;
    static constexpr float input = 0.25f;
    const Blob projects[2];
    KestruneProcessor inst, vocal;
    std::thread audioThread;
    std::atomic<bool> stop { false };
    std::atomic<int64_t> blocks { 0 };
    float loudestDb = 0.0f;
};

struct PlayingCase
{
    const char* name;
    std::function<void (PlayingVocal&)> prepareFlips;
    std::function<void (PlayingVocal&, int round)> flip;
};

void PrintTo (const PlayingCase& c, std::ostream* os) { *os << c.name; }

const PlayingCase playingCases[] = {
    { "loads", [] (PlayingVocal&) {}, [] (PlayingVocal& s, int round) { loadState (s.vocal, s.projects[round % 2]); } },
    { "A/B switches",
      [] (PlayingVocal& s) { s.vocal.abSlots[1] = snapshotOf (s.projects[1]); },
      [] (PlayingVocal& s, int) { s.vocal.switchAbSlot (1 - s.vocal.currentAB); } },
    { "undo and redo",
      [] (PlayingVocal& s)
      {
          s.vocal.pushUndoSnapshot();
          s.vocal.applySnapshot (snapshotOf (s.projects[1]));
      },
      [] (PlayingVocal& s, int) { s.vocal.undoStack.empty() ? s.vocal.redo() : s.vocal.undo(); } },
};

class StateChangeWhilePlayingThreaded : public ::testing::TestWithParam<PlayingCase>
{
};

TEST_P (StateChangeWhilePlayingThreaded, SectionGainNeverBursts)
{
    const auto& c = GetParam();
    PlayingVocal s;
    c.prepareFlips (s);

    s.startPlaying();
    for (int round = 1; round <= 1500; ++round)
        c.flip (s, round);
    const float loudestDb = s.stopPlaying();

    EXPECT_LT (loudestDb, 0.05f);
    EXPECT_GT (s.blocks.load(), 1500);
}

TEST (InstStateChangeWhilePlayingThreaded, MatchGainNeverBursts)
{
    PlayingVocal s (zeroGainInstProject ({ -18.0f, -23.0f, -5.0f }), zeroGainInstProject ({ -14.0f, -10.0f, 4.0f }));
    ASSERT_EQ (s.vocal.getRole(), KestruneProcessor::roleInst);

    s.startPlaying();
    for (int round = 1; round <= 1500; ++round)
        loadState (s.vocal, s.projects[round % 2]);
    const float loudestDb = s.stopPlaying();

    EXPECT_LT (loudestDb, 0.05f);
}

INSTANTIATE_TEST_SUITE_P (Table, StateChangeWhilePlayingThreaded, ::testing::ValuesIn (playingCases),
                          [] (const auto& info) { return testNameOf (info.param.name); });

//==============================================================================
// A block that meets a rewrite half done keeps the gain it had, without allocating,
// and moves to the new gain once the rewrite is over.
TEST (SectionGainHold, ABlockDuringARewriteKeepsItsGainAndAllocatesNothing)
{
    PlayingVocal s;
    auto& vocal = s.vocal;
    juce::AudioBuffer<float> buffer (2, PlayingVocal::blockSize);
    juce::MidiBuffer midi;

    const auto playBlock = [&]
    {
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), PlayingVocal::input, PlayingVocal::blockSize);
        vocal.processBlock (buffer, midi);
        return 20.0f * std::log10 (buffer.getMagnitude (0, PlayingVocal::blockSize) / PlayingVocal::input);
    };

    for (int i = 0; i < 100; ++i)
        playBlock();

    long allocations = 0;
    float furthestDb = 0.0f;
    {
        const StateRewriteWindow::Scope rewrite (vocal.stateRewrites);
        vocal.sections[0].selfLufs = -40.0f; // the new level is in, the new offset not yet

        allocationcounter::start();
        for (int i = 0; i < 20; ++i)
            furthestDb = std::max (furthestDb, std::abs (playBlock()));
        allocations = allocationcounter::stop();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_NEAR (furthestDb, 0.0f, 0.01f);

    for (int i = 0; i < 10; ++i) // past the 3 ms ramp
        playBlock();
    EXPECT_NEAR (playBlock(), 20.0f, 0.01f); // -14 - 6 + 40
}
}
