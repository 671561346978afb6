#pragma once

#include "engine/processor/KestruneProcessor.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Drives real processors as a host does: parameters set from the test (message) thread,
// blocks from one std::thread per processor.
namespace processordriving
{
    // Sets "role" and runs the deferred update at once, as the message loop would.
    void setRole (KestruneProcessor& processor, int role);
    void setSection (KestruneProcessor& processor, int section);
    void setOffsetDb (KestruneProcessor& processor, int section, float offsetDb);
    void prepare (KestruneProcessor& processor, double sampleRate, int blockSize);

    // Polls on the calling thread until the condition holds; false after a generous deadline
    // that only guards against a hang.
    bool waitUntil (const std::function<bool()>& condition);

    // libebur128's integrated loudness of interleaved stereo, the independent reference.
    double referenceLufs (const std::vector<float>& interleavedStereo, double sampleRate);

    // A continuous sine whose level (dB of the peak) may be changed from another thread.
    class SineSource
    {
    public:
        SineSource (double frequencyHz, float levelDb) : frequency (frequencyHz), level (levelDb) {}
        void setLevelDb (float db) { level.store (db); }
        void fill (juce::AudioBuffer<float>& buffer, double sampleRate);

    private:
        double frequency;
        std::atomic<float> level;
        double phase = 0.0;
    };

    // Host audio threads, one per processor, kept in step as a host's audio engine keeps
    // its tracks: no thread starts block n before every other running thread finished
    // block n - 1, so both sides of a learn see the same stretch of time.
    class HostAudioThreads
    {
    public:
        HostAudioThreads (double sampleRate, int blockSize);
        ~HostAudioThreads();

        // Before start(); returns the member's index.
        int add (KestruneProcessor& processor, SineSource& source);
        void start();
        void stop (int member);
        void stopAll();

        int64_t blocksDone (int member) const;
        // Waits until the member has processed `count` more blocks.
        bool waitForBlocks (int member, int64_t count);

        // The member's output between the two calls, interleaved stereo.
        void startRecording (int member);
        std::vector<float> stopRecording (int member);

    private:
        struct Member
        {
            KestruneProcessor* processor;
            SineSource* source;
            std::atomic<bool> running { true };
            std::atomic<int64_t> blocks { 0 };
            std::atomic<bool> recording { false };
            std::mutex recordedLock;
            std::vector<float> recorded;
            std::thread thread;
        };

        void run (Member& member);
        bool othersReached (const Member& member, int64_t block) const;

        double sampleRate;
        int blockSize;
        std::deque<Member> members;
    };
}
