#pragma once

// Counts heap allocations made by any thread between start() and stop(). Linking this
// replaces the global operator new of the test program.
namespace allocationcounter
{
    void start();
    long stop();
    // Heap blocks freed between the last start() and stop().
    long freesCounted();
}
