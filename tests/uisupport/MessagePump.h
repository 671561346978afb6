#pragma once

#include <functional>

// Runs the message thread's queue until it is empty: triggerClick, callAsync, change
// messages, AsyncUpdaters and call-out dismissal all arrive this way. Modal loops are off
// in the plug-in, so the framework's own dispatch loops are unavailable.
namespace uitest
{
    // Returns the number of dispatch rounds that found work (one round may deliver several
    // queued messages); stops after maxRounds, a guard against work that keeps posting itself.
    int pumpMessages (int maxRounds = 10000);

    // Pumps until `done` holds or `limitMs` have passed, sleeping briefly between rounds, so
    // that timers fire and the X server's events arrive meanwhile; returns whether `done` held.
    // A window that opens, closes or gains focus is only seen this way, not after one pump.
    bool pumpUntil (const std::function<bool()>& done, int limitMs = 10000);
}
