// The editor's zoom: the user's zoom (0.5..2, stored per user, optionally shared by every open
// editor) times the host's display scale, applied as the editor's transform. The component size
// never changes with it.

#include "editor/KestruneEditor.h"

#include "editor/EditorGeometry.h"
#include "persistence/AppSettings.h"

#include <cmath>

void KestruneEditor::applyEditorTransform()
{
    // JUCE 7 keeps the host transform private and checks the editor's transform against it:
    // the framework's own setScaleFactor is the one way to set it.
    juce::AudioProcessorEditor::setScaleFactor (userZoom * hostScale);
}

void KestruneEditor::setScaleFactor (float newScale)
{
    // A scale that is not a positive number would make the transform singular or NaN.
    if (! std::isfinite (newScale) || newScale <= 0.0f)
        return;

    hostScale = newScale;
    applyEditorTransform();
}

void KestruneEditor::readStoredZoom()
{
    userZoom = editorgeometry::clampZoom (AppSettings::getInstance()->getEditorZoom());

    if (userZoom != 1.0f)
        applyEditorTransform();
}

void KestruneEditor::applyZoom (float zoom)
{
    const auto z = editorgeometry::clampZoom (zoom);

    if (juce::approximatelyEqual (z, userZoom))
        return;

    userZoom = z;
    applyEditorTransform();
}

void KestruneEditor::setEditorZoom (float zoom)
{
    const auto z = editorgeometry::clampZoom (zoom);
    auto* settings = AppSettings::getInstance();
    settings->setEditorZoom (z);
    applyZoom (z);

    if (! settings->getZoomLinked())
        return;

    for (auto* editor : getOpenEditors())
        if (editor != this)
            editor->applyZoom (z);
}

// The grip zooms this editor only while it is dragged; the zoom is stored (and shared) on release.
void KestruneEditor::wireResizeGrip()
{
    resizeGrip.onDragStart = [this]
    {
        gripStartZoom = userZoom;
        const auto shownScale = userZoom * hostScale;
        gripStartWidth = (float) getWidth() * shownScale;
        gripStartHeight = (float) getHeight() * shownScale;
    };

    resizeGrip.onDrag = [this] (int dx, int dy)
    {
        if (gripStartWidth <= 1.0f || gripStartHeight <= 1.0f)
            return;

        applyZoom (editorgeometry::gripDragZoom (gripStartZoom, gripStartWidth, gripStartHeight, dx, dy));
    };

    resizeGrip.onDragEnd = [this] { setEditorZoom (userZoom); };
}
