// The window's size: 972 x 612 plus the partner strip. In a host the editor sits in the
// wrapper's window, and every size change reaches the host's frame (IPlugFrame::resizeView).
// On Linux the framework serves the editor's timer on a thread of its own until the host
// attaches the view, and only from then on on the host's UI thread. So while the editor sits in
// a window that is not on screen yet, its size stays; the size it should have is applied when
// the window is put on screen, which the host does on its own thread when it attaches the view.

#include "editor/KestruneEditor.h"

#include "editor/EditorGeometry.h"

// A standalone editor (no parent) has no host to tell; one in a window on screen is attached.
bool KestruneEditor::mayChangeSize() const
{
    return getParentComponent() == nullptr || getPeer() != nullptr;
}

void KestruneEditor::applyWindowSize()
{
    const auto width = editorgeometry::editorWidth (shownPartnerCount);

    if (getWidth() == width && getHeight() == editorgeometry::baseHeight)
        return;

    if (mayChangeSize())
        setSize (width, editorgeometry::baseHeight);
}

// Called when the window holding the editor goes on (or off) the screen: a size held back
// before is applied now.
void KestruneEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();
    applyWindowSize();
}
