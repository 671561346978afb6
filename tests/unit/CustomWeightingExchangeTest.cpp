/*
 * Tests an exchange that hands filter-design payloads from one writer to one reader: tryWrite
 * publishes a payload, tryRead takes the newest unread one exactly once, and clear drops whatever
 * is unread. makePayload derives every field from the generation and isIntact checks each field
 * against it, so a copy mixed from two writes fails the check. The threaded test runs a writer
 * thread against a polling reader and checks that every read is whole, that generations strictly
 * increase, and that no write fails.
 */
#include "engine/weighting/CascadeExchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    // Every coefficient is derived from the generation, so a payload torn
    // between two writes is detectable.
    CascadeExchange::Payload makePayload (int64_t generation)
    {
        CascadeExchange::Payload p;
        p.generation = generation;
        p.filter.sampleRate = (double) generation;

        for (auto& stage : p.filter.stages)
        {
            stage.enabled = (generation % 2) == 0;
            // The modulus makes sectionCount cycle through 0 to 16, so generation 20 gives 3.
            stage.sectionCount = (int32_t) (generation % 17);
            for (auto& s : stage.sections)
                s = { (double) generation, -(double) generation, 0.5 * (double) generation, 1.0, 2.0 };
        }

        return p;
    }

    bool isIntact (const CascadeExchange::Payload& p)
    {
        const auto g = p.generation;
        if (p.filter.sampleRate != (double) g)
            return false;

        for (const auto& stage : p.filter.stages)
        {
            if (stage.enabled != ((g % 2) == 0) || stage.sectionCount != (int32_t) (g % 17))
                return false;
            for (const auto& s : stage.sections)
                if (s.b0 != (double) g || s.b1 != -(double) g || s.b2 != 0.5 * (double) g || s.a1 != 1.0 || s.a2 != 2.0)
                    return false;
        }

        return true;
    }
}

TEST (CascadeExchange, NewestUnreadDesignWinsAndIsReadOnce)
{
    CascadeExchange exchange;
    CascadeExchange::Payload out;
    // A fresh exchange has nothing to read.
    EXPECT_FALSE (exchange.tryRead (out));

    for (int64_t g = 1; g <= 3; ++g)
        EXPECT_TRUE (exchange.tryWrite (makePayload (g)));

    // Three writes without a read leave only generation 3 to deliver, because each write replaces
    // the unread one before it.
    ASSERT_TRUE (exchange.tryRead (out));
    EXPECT_EQ (out.generation, 3);
    EXPECT_TRUE (isIntact (out));
    // A successful read consumes the payload, so reading again straight away fails.
    EXPECT_FALSE (exchange.tryRead (out));

    // Slots keep cycling after reads and replaced writes.
    for (int64_t g = 4; g <= 40; ++g)
    {
        ASSERT_TRUE (exchange.tryWrite (makePayload (g)));
        // Reading only at generations 6, 9, 12 and so on leaves two writes unread between reads,
        // and each read must still return exactly the latest generation.
        if (g % 3 == 0)
        {
            ASSERT_TRUE (exchange.tryRead (out));
            EXPECT_EQ (out.generation, g);
        }
    }

    // Generation 40 is written after the last read at 39, so clear has an unread payload to drop.
    exchange.clear();
    EXPECT_FALSE (exchange.tryRead (out));
}

TEST (CascadeExchangeThreaded, ReaderSeesWholeDesignsInOrder)
{
    constexpr int64_t writes = 20000;
    CascadeExchange exchange;
    std::atomic<int> failedWrites { 0 };
    std::atomic<bool> writerDone { false };

    std::thread writer ([&]
    {
        for (int64_t g = 1; g <= writes; ++g)
            if (! exchange.tryWrite (makePayload (g)))
                ++failedWrites;

        writerDone = true;
    });

    int64_t last = 0;
    int reads = 0, torn = 0, outOfOrder = 0, idleAfterWriter = 0;
    CascadeExchange::Payload out;

    // Ends when the last design arrives, or when it never does.
    while (last < writes && idleAfterWriter < 1000)
    {
        if (! exchange.tryRead (out))
        {
            // Only polls after the writer has finished count as idle, so a slow writer cannot end
            // the loop early.
            idleAfterWriter += writerDone ? 1 : 0;
            std::this_thread::yield();
            continue;
        }

        ++reads;
        torn += isIntact (out) ? 0 : 1;
        // Reading the same generation twice also counts as out of order, because the test requires
        // a strictly larger generation.
        outOfOrder += out.generation > last ? 0 : 1;
        last = out.generation;
    }

    // Joining before the checks makes failedWrites final.
    writer.join();

    EXPECT_EQ (last, writes);
    EXPECT_EQ (failedWrites.load(), 0); // one reader can never block every slot
    EXPECT_EQ (torn, 0);
    EXPECT_EQ (outOfOrder, 0);
    EXPECT_GT (reads, 0);
    // Once the last generation has been read, nothing is left to read.
    EXPECT_FALSE (exchange.tryRead (out));
}
