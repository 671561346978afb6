/*
 * Drives processors as a host does. Parameter setters take plain units, SineSource makes a sine
 * whose phase carries across blocks, and HostAudioThreads runs one thread per processor in
 * lockstep. Each member thread waits until every other running member has finished the previous
 * block. It then fills its buffer from its source, processes it, optionally appends the
 * interleaved output under a lock, and publishes its block count. The test thread waits on those
 * counts and collects the recordings, and referenceLufs gives an independent loudness figure.
 */
#include "ProcessorDriving.h"

#include <ebur128.h>

#include <chrono>
#include <cmath>

namespace processordriving
{
    namespace
    {
        void setPlain (KestruneProcessor& processor, const juce::String& id, float value)
        {
            auto* parameter = processor.parameters.getParameter (id);
            // The plain value is mapped into the parameter's normalised 0–1 range before it is
            // set.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }
    }

    void setRole (KestruneProcessor& processor, int role)
    {
        setPlain (processor, "role", (float) role);
        // A role change is applied through a deferred update; running that update here makes the
        // new role take effect before the call returns.
        processor.handleUpdateNowIfNeeded();
    }

    void setSection (KestruneProcessor& processor, int section) { setPlain (processor, "section", (float) section); }

    void setOffsetDb (KestruneProcessor& processor, int section, float offsetDb)
    {
        setPlain (processor, KestruneProcessor::makeOffsetParameterId (section), offsetDb);
    }

    void prepare (KestruneProcessor& processor, double sampleRate, int blockSize)
    {
        // Sets the rate and block size that the processor reports, then calls prepareToPlay with
        // the same values.
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    bool waitUntil (const std::function<bool()>& condition)
    {
        // The two-minute deadline only stops a hang; the condition is polled every 200 µs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (120);
        while (! condition())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
        return true;
    }

    double referenceLufs (const std::vector<float>& interleaved, double sampleRate)
    {
        auto* state = ebur128_init (2, (unsigned long) sampleRate, EBUR128_MODE_I);
        // The frame count is half the sample count because the data is interleaved stereo.
        ebur128_add_frames_float (state, interleaved.data(), interleaved.size() / 2);
        double loudness = -HUGE_VAL;
        ebur128_loudness_global (state, &loudness);
        ebur128_destroy (&state);
        return loudness;
    }

    void SineSource::fill (juce::AudioBuffer<float>& buffer, double sampleRate)
    {
        // The level is read once per block, so a change from another thread takes effect at a
        // block boundary. A level of -6 dB gives an amplitude of about 0.501.
        const float amplitude = std::pow (10.0f, level.load() / 20.0f);
        const double step = juce::MathConstants<double>::twoPi * frequency / sampleRate;
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto sample = (float) (amplitude * std::sin (phase));
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, sample);
            // Wrapping the phase into one turn keeps it small over long runs without breaking
            // continuity.
            phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);
        }
    }

    HostAudioThreads::HostAudioThreads (double rate, int size) : sampleRate (rate), blockSize (size) {}

    HostAudioThreads::~HostAudioThreads() { stopAll(); }

    int HostAudioThreads::add (KestruneProcessor& processor, SineSource& source)
    {
        // A deque does not move existing elements on emplace_back, so the references that threads
        // capture stay valid. Member cannot be moved anyway, because it holds atomics and a mutex.
        auto& member = members.emplace_back();
        member.processor = &processor;
        member.source = &source;
        return (int) members.size() - 1;
    }

    void HostAudioThreads::start()
    {
        for (auto& member : members)
            member.thread = std::thread ([this, &member] { run (member); });
    }

    void HostAudioThreads::stop (int index)
    {
        auto& member = members[(size_t) index];
        // Clearing running also drops this member from othersReached, so the remaining threads no
        // longer wait for it.
        member.running.store (false);
        if (member.thread.joinable())
            member.thread.join();
    }

    void HostAudioThreads::stopAll()
    {
        // All flags are cleared before any join, so no thread is left waiting for a member that
        // has not been stopped yet.
        for (auto& member : members)
            member.running.store (false);
        for (auto& member : members)
            if (member.thread.joinable())
                member.thread.join();
    }

    int64_t HostAudioThreads::blocksDone (int index) const { return members[(size_t) index].blocks.load(); }

    bool HostAudioThreads::waitForBlocks (int index, int64_t count)
    {
        const auto& member = members[(size_t) index];
        // The target is relative to the current count: with 100 blocks done and a count of 10, the
        // wait ends at 110.
        const auto target = member.blocks.load() + count;
        return waitUntil ([&] { return member.blocks.load() >= target; });
    }

    void HostAudioThreads::startRecording (int index)
    {
        auto& member = members[(size_t) index];
        {
            const std::lock_guard<std::mutex> lock (member.recordedLock);
            member.recorded.clear();
        }
        member.recording.store (true);
    }

    std::vector<float> HostAudioThreads::stopRecording (int index)
    {
        auto& member = members[(size_t) index];
        member.recording.store (false);
        const std::lock_guard<std::mutex> lock (member.recordedLock);
        // Hands the samples over by move; startRecording clears the vector before the next
        // recording.
        return std::move (member.recorded);
    }

    bool HostAudioThreads::othersReached (const Member& member, int64_t block) const
    {
        // A member that has stopped never holds the others back, and the member itself is skipped.
        for (const auto& other : members)
            if (&other != &member && other.running.load() && other.blocks.load() < block)
                return false;
        return true;
    }

    void HostAudioThreads::run (Member& member)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int64_t block = 0; member.running.load(); ++block)
        {
            // Block n starts only when every other running member has a count of at least n. A
            // member at block 5 keeps yielding while another's count is still 4.
            while (member.running.load() && ! othersReached (member, block))
                std::this_thread::yield();
            if (! member.running.load())
                break;

            member.source->fill (buffer, sampleRate);
            member.processor->processBlock (buffer, midi);
            if (member.recording.load())
            {
                const std::lock_guard<std::mutex> lock (member.recordedLock);
                // Samples are interleaved left then right for each frame.
                for (int i = 0; i < blockSize; ++i)
                    for (int c = 0; c < 2; ++c)
                        member.recorded.push_back (buffer.getSample (c, i));
            }
            // The count is published after processing and recording, so waitForBlocks only sees
            // finished blocks.
            member.blocks.store (block + 1);
        }
    }
}
