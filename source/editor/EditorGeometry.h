#pragma once

// The editor's fixed sizes and the pure rules behind its size and zoom. All sizes are in
// component units: zoom and the host's display scale act only through the editor's transform.
namespace editorgeometry
{
constexpr int baseWidth = 972;
constexpr int baseHeight = 612;
constexpr int baseMeterRailWidth = 176;

constexpr float minZoom = 0.5f;
constexpr float maxZoom = 2.0f;
constexpr float gripZoomStep = 0.005f;

// Width of each partner meter bar for `partners` bars shown: 240 / n kept in 16..30.
int partnerBarWidth (int partners);
// The window width for `partners` partner bars (each bar plus its 10-px gap).
int editorWidth (int partners);
// The meter rail on the right, partner bars included.
int meterRailWidth (int partners);

// A zoom kept in 0.5..2; anything that is not a number gives 1.
float clampZoom (float zoom);

// The zoom a grip drag of (dx, dy) screen pixels gives, from a press at `startZoom` on a window
// shown `startWidth` x `startHeight` pixels large: the mean of the two stretch ratios, in
// steps of 0.005. Returns `startZoom` when the start size is not above 1 pixel.
float gripDragZoom (float startZoom, float startWidth, float startHeight, int dx, int dy);
} // namespace editorgeometry
