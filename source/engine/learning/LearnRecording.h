#pragma once

#include "engine/learning/LearnSeries.h"
#include "engine/meters/AnalysisFrame.h"
#include "engine/meters/CustomRmsFrame.h"

// The material of the one learn a side measures at a time: 400 ms block energies, 100 ms
// frames and custom frames, kept in chunks drawn from the processor's pool. It is attached
// to the meters of the section being learned; they append to it as blocks and frames close.
struct LearnRecording
{
    LearnSeries<double> blocks;
    LearnSeries<AnalysisFrame> frames;
    LearnSeries<CustomRmsFrame> customFrames;

    void drawFrom (LearnChunkPool* pool) noexcept
    {
        blocks.drawFrom (pool);
        frames.drawFrom (pool);
        customFrames.drawFrom (pool);
    }

    void clear() noexcept
    {
        blocks.clear();
        frames.clear();
        customFrames.clear();
    }
};
