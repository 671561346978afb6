#include <gtest/gtest.h>

#include "ui/PolylineDecimation.h"

namespace
{
    using Points = std::vector<juce::Point<float>>;
}

TEST (PolylineDecimation, KeepsFirstLowestHighestAndLastOfEachColumnInOrder)
{
    struct Row { const char* name; Points in, out; };
    const Row rows[] = {
        { "empty", {}, {} },
        { "sparse points are kept", { { 0.0f, 5.0f }, { 1.0f, 7.0f }, { 2.0f, 1.0f } }, { { 0.0f, 5.0f }, { 1.0f, 7.0f }, { 2.0f, 1.0f } } },
        { "four in a column are kept", { { 3.0f, 5.0f }, { 3.1f, 9.0f }, { 3.2f, 1.0f }, { 3.3f, 4.0f } },
                                       { { 3.0f, 5.0f }, { 3.1f, 9.0f }, { 3.2f, 1.0f }, { 3.3f, 4.0f } } },
        { "a crowded column keeps its extremes", { { 3.0f, 5.0f }, { 3.05f, 6.0f }, { 3.1f, 9.0f }, { 3.2f, 5.5f }, { 3.3f, 1.0f }, { 3.4f, 4.0f } },
                                                { { 3.0f, 5.0f }, { 3.1f, 9.0f }, { 3.3f, 1.0f }, { 3.4f, 4.0f } } },
        { "an extreme at the column's end is not doubled", { { 3.0f, 5.0f }, { 3.1f, 6.0f }, { 3.2f, 5.5f }, { 3.3f, 7.0f }, { 3.4f, 9.0f } },
                                                           { { 3.0f, 5.0f }, { 3.4f, 9.0f } } },
        { "columns are half a unit wide", { { 3.0f, 1.0f }, { 3.1f, 2.0f }, { 3.2f, 3.0f }, { 3.3f, 4.0f }, { 3.4f, 5.0f }, { 3.6f, 0.0f } },
                                          { { 3.0f, 1.0f }, { 3.4f, 5.0f }, { 3.6f, 0.0f } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (decimatePerPixelColumn (row.in), row.out);
    }
}
