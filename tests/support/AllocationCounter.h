#pragma once

// Counts heap operations, allocations and frees, made by any thread between start() and
// stop(). Linking this replaces the global operator new and delete of the test program.
namespace allocationcounter
{
    struct Counts
    {
        long allocations = 0;
        long frees = 0;
    };

    void start();
    // Allocations plus frees since start().
    long stop();
    // Heap blocks freed between the last start() and stop().
    long freesCounted();
    // The same, kept apart.
    Counts stopCounting();
}
