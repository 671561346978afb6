#include "persistence/VersionDocumentReading.h"

#include <benchmark/benchmark.h>

#include <string>

// Reading the largest answer the update check accepts (64 KiB): the UTF-8 check,
// the nesting scan, the JSON parse and the snippet, on the update thread.
namespace
{
    juce::MemoryBlock largestDocument()
    {
        std::string json = "{\"version\":\"1.2.0\",\"url\":\"https://example.com/r\",\"notes\":[";

        while (json.size() < 64 * 1024 - 64)
            json += "\"line of release notes \xe3\x81\x82\",";

        json += "\"end\"]}";
        return { json.data(), json.size() };
    }

    juce::MemoryBlock deepDocument()
    {
        const std::string json = std::string (30000, '[') + std::string (30000, ']');
        return { json.data(), json.size() };
    }

    void readDocument (benchmark::State& state, const juce::MemoryBlock& body)
    {
        for (auto _ : state)
            benchmark::DoNotOptimize (versiondocument::read (200, body));

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) body.getSize());
    }
}

static void BM_ReadLargestVersionDocument (benchmark::State& state) { readDocument (state, largestDocument()); }
static void BM_RefuseDeepVersionDocument (benchmark::State& state)  { readDocument (state, deepDocument()); }

BENCHMARK (BM_ReadLargestVersionDocument);
BENCHMARK (BM_RefuseDeepVersionDocument);
BENCHMARK_MAIN();
