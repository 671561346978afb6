#pragma once

#include <cstdint>

// The editor's cached display state of one section row, refreshed by its timer.
struct SectionRowState
{
    int32_t index = -1;
    bool learning = false;
    bool frozen = false;
    bool hasVocal = false;
    bool hasInst = false;
    bool complete = false;
    bool shown = false;
    bool locked = false;
    bool bypass = false;
    int32_t linkGroup = 0;
    float selfLufs = -120.0f;
    float partnerLufs = -120.0f;
    float gainDb = 0.0f;
    float offsetDb = 0.0f;
    float seconds = 0.0f;
    float displaySeconds = 0.0f;
};
