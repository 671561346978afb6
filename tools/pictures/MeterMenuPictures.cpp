// Pictures of the meter rail's display menu (LUFS and RMS modes, with peer VOCALs, while a learn
// runs) and of the RMS Time and LUFS display range call-outs as the editor opens them, in
// English and Japanese.
#include "MenuSheet.h"
#include "PictureSet.h"

#include "editor/KestruneEditor.h"
#include "ui/SettingsMenuLF.h"

#include <memory>

namespace juce
{
    // Declared inside the framework's Linux messaging code; public linkage.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // A dismissed call-out deletes itself through a message.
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

    std::shared_ptr<LinkSlot> peerSlot (int vocalNumber, const char* name)
    {
        auto slot = makeLinkSlot();
        slot->vocalNumber = vocalNumber;
        if (name != nullptr)
            slot->storeName (std::make_shared<const std::string> (name));
        return slot;
    }

    struct MenuShot
    {
        const char* name;
        int measMode;
        bool peers;
        bool learning;
    };

    void writeMenus (pictures::PictureWriter& writer)
    {
        SettingsMenuLF look;
        const MenuShot shots[] { { "lufs", 0, false, false },
                                 { "rms", 1, false, false },
                                 { "peers", 0, true, false },
                                 { "learning", 2, true, true } };

        for (const auto& shot : shots)
        {
            KestruneProcessor processor;
            setRole (processor, KestruneProcessor::roleVocal);
            processor.measMode = shot.measMode;
            processor.meterDispMode = 0;
            processor.rmsTime = 3.0f;
            // Number 2 is hidden; 40 has no mask bit and is always shown.
            processor.hiddenVocalMask = 0x2;
            if (shot.peers)
                processor.setPeerVocalSlots ({ peerSlot (1, "Lead"), peerSlot (2, "ハモ"), peerSlot (40, nullptr) });
            processor.linkSlot->vocalEntries[0].learning = shot.learning;

            KestruneEditor editor (processor);

            for (const auto& language : pictures::languages)
            {
                processor.tooltipLang = language.japanese ? 1 : 0;
                pictures::writeMenu (writer, juce::String ("meter-menu-") + shot.name + "-" + language.suffix,
                                     editor.buildMeterDisplayMenu(), look);
            }

            processor.linkSlot->vocalEntries[0].learning = false;
        }
    }

    // The editor with its call-out open; the picture is the call-out and a margin of the editor.
    void writeCallOut (pictures::PictureWriter& writer, const juce::String& name, KestruneEditor& editor)
    {
        auto* box = editor.getOpenCallOut();

        if (box == nullptr)
            return;

        const auto area = box->getBounds().expanded (24).getIntersection (editor.getLocalBounds());
        writer.writeImage (name, editor.createComponentSnapshot (area, true, 2.0f));
        static_cast<juce::CallOutBox*> (box)->dismiss();
        deliverQueuedMessages();
    }

    void writeCallOuts (pictures::PictureWriter& writer)
    {
        KestruneProcessor processor;
        setRole (processor, KestruneProcessor::roleVocal);
        processor.measMode = 1;
        processor.rmsTime = 3.0f;

        for (const auto& language : pictures::languages)
        {
            processor.tooltipLang = language.japanese ? 1 : 0;
            KestruneEditor editor (processor);
            editor.timerCallback();
            const juce::Rectangle<int> anchor { 300, 160, 120, 22 };

            editor.showRmsTimePopup (anchor);
            writeCallOut (writer, juce::String ("meter-rms-time-callout-") + language.suffix, editor);
            editor.showRangePopup (true, anchor);
            writeCallOut (writer, juce::String ("meter-range-callout-") + language.suffix, editor);
        }
    }

    void writeMeterMenuPictures (pictures::PictureWriter& writer)
    {
        writeMenus (writer);
        writeCallOuts (writer);
    }

    const pictures::Registration registration ("meter-menu", &writeMeterMenuPictures);
}
