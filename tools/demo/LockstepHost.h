#pragma once

#include "TestProgramme.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

class KestruneProcessor;

// Plays looping programmes through processors, one audio thread per processor, kept in
// step block by block as a host's audio engine keeps its tracks.
class LockstepHost
{
public:
    explicit LockstepHost (int blockSize) : blockSize (blockSize) {}
    ~LockstepHost() { stop(); }

    int add (KestruneProcessor& processor, const TestProgramme& source);
    void start();
    void stop();

    long long blocksDone() const;
    void waitForBlocks (long long count) const;

    // Every track's output over the same `numBlocks` blocks, starting soon.
    std::deque<TestProgramme> record (int numBlocks);

private:
    struct Track
    {
        KestruneProcessor* processor = nullptr;
        const TestProgramme* source = nullptr;
        std::atomic<long long> blocks { 0 };
        TestProgramme recorded;
        std::thread thread;
    };

    void run (Track& track);
    bool othersReached (const Track& track, long long block) const;

    int blockSize;
    std::deque<Track> tracks;
    std::atomic<bool> running { false };
    std::atomic<long long> recordFrom { -1 }, recordTo { -1 };
};
