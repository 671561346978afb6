// Close-ups of the title bar with its history controls: a fresh VOCAL, one with history, slot B
// and Link All on, one renaming its instance, and an INST on slot A and on slot B, in English
// and Japanese.
#include "PictureSet.h"

#include "editor/KestruneEditor.h"

namespace juce
{
    // Declared inside the framework's Linux messaging code; public linkage.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    constexpr int barHeight = 48;

    // The text editor's change callback arrives as a message: deliver what is queued.
    void deliverQueuedMessages()
    {
        for (int round = 0; round < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++round) {}
    }

    void setRole (KestruneProcessor& processor, int role)
    {
        auto* parameter = processor.parameters.getParameter ("role");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
        processor.handleUpdateNowIfNeeded();
    }

    RoleTabButton* renamableTab (KestruneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* tab = dynamic_cast<RoleTabButton*> (child); tab != nullptr && tab->renamable)
                return tab;

        return nullptr;
    }

    juce::TextEditor* visibleTextEditor (KestruneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* text = dynamic_cast<juce::TextEditor*> (child); text != nullptr && text->isVisible())
                return text;

        return nullptr;
    }

    void writeTitleBarPictures (pictures::PictureWriter& writer)
    {
        KestruneProcessor inst, vocal;
        setRole (inst, KestruneProcessor::roleInst);
        setRole (vocal, KestruneProcessor::roleVocal);

        for (int language : { 0, 1 })
        {
            const juce::String suffix = language == 1 ? "-ja" : "-en";
            vocal.tooltipLang = inst.tooltipLang = language;
            vocal.undoStack.clear();
            vocal.redoStack.clear();
            vocal.linkOffsets = false;
            vocal.switchAbSlot (0);
            vocal.undoStack.clear();

            for (int section : { 0, 1 })
                vocal.sections[(size_t) section].bypass = false;

            KestruneEditor editor (vocal);
            editor.timerCallback();
            const juce::Rectangle<int> bar (0, 0, editor.getWidth(), barHeight);
            writer.writeImage ("title-bar-vocal-fresh" + suffix, editor.createComponentSnapshot (bar, true, 2.0f));

            // Slot B with two changes, one of them undone: undo and redo both act.
            vocal.switchAbSlot (1);
            vocal.setSectionBypassed (0, true);
            vocal.setSectionBypassed (1, true);
            vocal.undo();
            vocal.linkOffsets = true;
            editor.timerCallback();
            writer.writeImage ("title-bar-vocal-history" + suffix, editor.createComponentSnapshot (bar, true, 2.0f));

            if (auto* tab = renamableTab (editor); tab != nullptr && tab->onDoubleClick)
            {
                tab->onDoubleClick();

                if (auto* text = visibleTextEditor (editor))
                {
                    text->selectAll();
                    text->insertTextAtCaret (language == 1 ? juce::String (juce::CharPointer_UTF8 ("\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\x89"))
                                                           : juce::String ("Lead Vox"));
                    deliverQueuedMessages();
                }

                writer.writeImage ("title-bar-vocal-renaming" + suffix, editor.createComponentSnapshot (bar, true, 2.0f));
            }

            KestruneEditor instEditor (inst);
            instEditor.timerCallback();
            writer.writeImage ("title-bar-inst" + suffix, instEditor.createComponentSnapshot (bar, true, 2.0f));

            // An INST on slot B: the switch lit and the copy going from B to A.
            inst.switchAbSlot (1);
            instEditor.timerCallback();
            writer.writeImage ("title-bar-inst-slot-b" + suffix, instEditor.createComponentSnapshot (bar, true, 2.0f));
            inst.switchAbSlot (0);
            inst.undoStack.clear();
        }
    }

    const pictures::Registration registration ("title-bar", &writeTitleBarPictures);
}
