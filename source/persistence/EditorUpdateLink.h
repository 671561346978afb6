#pragma once

#include "UpdateChecker.h"

#include <functional>
#include <memory>

// One editor's hold on the shared update checker. The editor reports its opening
// and each relayout (role changes, sidebar toggles, panel buttons, section count);
// only the opening takes the checker, listens to it and asks for a check. So a
// failed check is tried again when the next editor opens, never on every layout
// of an editor that is already open. Message thread only.
class EditorUpdateLink
{
public:
    enum class EditorEvent
    {
        opened,
        laidOut
    };

    using CheckerSource = std::function<std::shared_ptr<UpdateChecker>()>;

    explicit EditorUpdateLink (juce::ChangeListener& editor,
                               CheckerSource source = [] { return UpdateChecker::getShared(); });

    // Stops listening; when this was the last hold, the checker is destroyed here
    // and waits for its thread.
    ~EditorUpdateLink();

    void handleEditorEvent (EditorEvent event);

    // Empty until the editor has opened.
    const std::shared_ptr<UpdateChecker>& getChecker() const noexcept { return checker; }

private:
    juce::ChangeListener& editor;
    CheckerSource source;
    std::shared_ptr<UpdateChecker> checker;

    JUCE_DECLARE_NON_COPYABLE (EditorUpdateLink)
};
