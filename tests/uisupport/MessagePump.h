#pragma once

// Runs the message thread's queue until it is empty: triggerClick, callAsync, change
// messages, AsyncUpdaters and call-out dismissal all arrive this way. Modal loops are off
// in the plug-in, so the framework's own dispatch loops are unavailable.
namespace uitest
{
    // Returns the number of dispatch rounds that found work (one round may deliver several
    // queued messages); stops after maxRounds, a guard against work that keeps posting itself.
    int pumpMessages (int maxRounds = 10000);
}
