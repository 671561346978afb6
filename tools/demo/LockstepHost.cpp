/*
 * Runs each added processor on its own thread and feeds it its looping source block by block. A
 * thread may start block n only once every other track has finished n blocks, so the tracks stay
 * within one block of each other. Each thread publishes its finished count in an atomic, and
 * blocksDone, waitForBlocks and record read those counts from the caller's thread. add must come
 * before start, and record gathers the same block range from every track.
 */
#include "LockstepHost.h"

#include "engine/processor/KestruneProcessor.h"

#include <chrono>

int LockstepHost::add (KestruneProcessor& processor, const TestProgramme& source)
{
    // Tracks live in a deque, so adding one keeps references to earlier tracks valid; the threads
    // started by start hold such references.
    auto& track = tracks.emplace_back();
    track.processor = &processor;
    track.source = &source;
    return (int) tracks.size() - 1;
}

void LockstepHost::start()
{
    running = true;
    for (auto& track : tracks)
        track.thread = std::thread ([this, &track] { run (track); });
}

void LockstepHost::stop()
{
    running = false;
    for (auto& track : tracks)
        if (track.thread.joinable())
            track.thread.join();
}

long long LockstepHost::blocksDone() const
{
    // Returns the lowest count over all tracks, or -1 when there are no tracks.
    long long fewest = -1;
    for (const auto& track : tracks)
        fewest = fewest < 0 ? track.blocks.load() : std::min (fewest, track.blocks.load());
    return fewest;
}

void LockstepHost::waitForBlocks (long long count) const
{
    const auto target = blocksDone() + count;
    while (blocksDone() < target)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

std::deque<TestProgramme> LockstepHost::record (int numBlocks)
{
    for (auto& track : tracks)
    {
        track.recorded = {};
        track.recorded.sampleRate = track.source->sampleRate;
        track.recorded.channels.assign (2, {});
    }
    const auto from = blocksDone() + 4; // a block every track has yet to start
    // recordTo is stored before recordFrom, so a thread that sees recordFrom set also sees a valid
    // end.
    recordTo = from + numBlocks;
    recordFrom = from;
    while (blocksDone() < from + numBlocks)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    recordFrom = -1;

    std::deque<TestProgramme> outputs;
    for (auto& track : tracks)
        outputs.push_back (std::move (track.recorded));
    return outputs;
}

bool LockstepHost::othersReached (const Track& track, long long block) const
{
    for (const auto& other : tracks)
        if (&other != &track && other.blocks.load() < block)
            return false;
    return true;
}

void LockstepHost::run (Track& track)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto& source = *track.source;
    const int length = source.numFrames();

    for (long long block = 0; running; ++block)
    {
        while (running && ! othersReached (track, block))
            std::this_thread::yield();
        if (! running)
            break;

        for (int i = 0; i < blockSize; ++i)
        {
            // Frame indices wrap at the source length, which loops the programme.
            const auto frame = (size_t) ((block * blockSize + i) % length);
            buffer.setSample (0, i, source.channels[0][frame]);
            buffer.setSample (1, i, source.channels[1][frame]);
        }
        track.processor->processBlock (buffer, midi);

        const auto from = recordFrom.load();
        if (from >= 0 && block >= from && block < recordTo.load())
            for (int c = 0; c < 2; ++c)
                track.recorded.channels[(size_t) c].insert (track.recorded.channels[(size_t) c].end(),
                                                             buffer.getReadPointer (c), buffer.getReadPointer (c) + blockSize);
        // Published only after recording, so a caller reading blocksDone finds this block already
        // appended.
        track.blocks = block + 1;
    }
}
