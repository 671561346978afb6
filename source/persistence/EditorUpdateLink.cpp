/*
 * Takes the shared checker only on the editor's first opened event, registers the editor as its
 * listener and asks for a check if one is due. The destructor removes that registration again.
 */
#include "EditorUpdateLink.h"

EditorUpdateLink::EditorUpdateLink (juce::ChangeListener& editorToNotify, CheckerSource sourceToUse)
    : editor (editorToNotify), source (std::move (sourceToUse))
{
}

EditorUpdateLink::~EditorUpdateLink()
{
    if (checker != nullptr)
        checker->removeChangeListener (&editor);
}

void EditorUpdateLink::handleEditorEvent (EditorEvent event)
{
    if (event != EditorEvent::opened || checker != nullptr)
        return;

    checker = source();

    if (checker == nullptr)
        return;

    checker->addChangeListener (&editor);
    checker->checkIfDue();
}
