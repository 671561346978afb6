#pragma once

#include <atomic>
#include <cstdint>

// Lets the audio thread tell whether a whole-state rewrite (a restore, undo, redo or an
// A/B switch) overlapped what it just read. The rewrite stores section records and offset
// parameters one field at a time; a reader that met one may hold a mix of the old and the
// new set-up and keeps what it had instead. Atomics only: the audio thread never waits and
// never allocates here.
class StateRewriteWindow
{
public:
    // Marks one rewrite from construction to destruction; rewrites may overlap.
    class Scope
    {
    public:
        explicit Scope (StateRewriteWindow& w) noexcept : window (w) { window.running.fetch_add (1); }

        ~Scope()
        {
            // Counted as finished before it stops running, so no reader can miss it.
            window.finished.fetch_add (1);
            window.running.fetch_sub (1);
        }

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        StateRewriteWindow& window;
    };

    // Reader: take a token before reading, then ask whether the read was clean.
    uint64_t beginRead() const noexcept { return finished.load(); }

    // Clean when no rewrite is running now and none finished since beginRead: every field
    // read then came from one set-up.
    bool readWasClean (uint64_t token) const noexcept
    {
        return running.load() == 0 && finished.load() == token;
    }

private:
    std::atomic<int32_t> running { 0 };
    std::atomic<uint64_t> finished { 0 };
};
