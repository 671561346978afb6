/*
 * Implements the pure size and zoom rules declared in the header. Each function depends only on
 * its arguments. Both widths grow by one partner bar plus a 10-unit gap for each partner shown.
 */
#include "editor/EditorGeometry.h"

#include <algorithm>
#include <cmath>

namespace editorgeometry
{
int partnerBarWidth (int partners)
{
    // For example, 4 partners give 240 / 4 = 60, clamped to 30; 20 partners give 12, raised to 16;
    // zero or a negative count gives 0.
    return partners <= 0 ? 0 : std::clamp (240 / partners, 16, 30);
}

int editorWidth (int partners)
{
    // For example, 3 partners give bars of 30, so 972 + 3 * 40 = 1092.
    return partners <= 0 ? baseWidth : baseWidth + partners * (partnerBarWidth (partners) + 10);
}

int meterRailWidth (int partners)
{
    return partners <= 0 ? baseMeterRailWidth : baseMeterRailWidth + partners * (partnerBarWidth (partners) + 10);
}

float clampZoom (float zoom)
{
    return std::isnan (zoom) ? 1.0f : std::clamp (zoom, minZoom, maxZoom);
}

float gripDragZoom (float startZoom, float startWidth, float startHeight, int dx, int dy)
{
    if (startWidth <= 1.0f || startHeight <= 1.0f)
        return startZoom;

    // For example, a start zoom of 1 on a 400 x 300 window dragged by dx 40, dy 0 gives (1.1 +
    // 1.0) * 0.5 = 1.05.
    const auto stretched = ((static_cast<float> (dx) + startWidth) / startWidth
                            + (static_cast<float> (dy) + startHeight) / startHeight)
                           * startZoom * 0.5f;
    // The stretched zoom is clamped to 0.5..2 first, then snapped to the nearest 0.005 step.
    return std::round (clampZoom (stretched) / gripZoomStep) * gripZoomStep;
}
} // namespace editorgeometry
