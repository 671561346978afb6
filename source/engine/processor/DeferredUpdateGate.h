#pragma once

#include <mutex>

// Keeps the message thread's deferred parameter update (linking, undo steps, locked
// write-backs) out of a state restore running on the host's state thread. Mid-restore
// the offset parameters already hold the new values while the offset cache and the
// section records still hold the old ones, so the update would take the restore for an
// edit. The restore waits for an update in progress; the update never waits: it skips
// its turn and the next poll retries. Neither holder calls the other.
class DeferredUpdateGate
{
public:
    std::unique_lock<std::mutex> holdForRestore() { return std::unique_lock<std::mutex> (mutex); }
    std::unique_lock<std::mutex> tryHoldForUpdate() { return std::unique_lock<std::mutex> (mutex, std::try_to_lock); }

private:
    std::mutex mutex;
};
