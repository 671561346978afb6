// The editor in two states that only arise over time: a peer VOCAL joining while the custom
// weighting overlay is open (the overlay must stay in front of the new bar), and a VOCAL with
// all 16 sections, its list scrolled to the top and to the end (the scroll bar beside the
// rows). In English and Japanese, at zoom 0.5, 1 and 2.
#include "PictureSet.h"
#include "PrivateSettingsFolder.h"

#include "editor/KestruneEditor.h"

#include <memory>

namespace
{
    void setRole (KestruneProcessor& processor, int role)
    {
        auto* parameter = processor.parameters.getParameter ("role");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) role));
        processor.handleUpdateNowIfNeeded();
    }

    void learned (KestruneProcessor& p, int section, float self, float partner)
    {
        auto& record = p.sections[(size_t) section];
        record.selfLufs = self;
        record.partnerLufs = partner;
        record.gainDb = partner - self;
        record.seconds = record.analysisSeconds = 10.0f;
        record.frozen = true;
    }

    juce::Viewport* sectionList (KestruneEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                return viewport;

        return nullptr;
    }

    void writeAtZooms (pictures::PictureWriter& writer, KestruneEditor& editor, const juce::String& name)
    {
        for (float zoom : { 0.5f, 1.0f, 2.0f })
        {
            editor.applyZoom (zoom);
            writer.write (name + "-zoom" + juce::String (juce::roundToInt (zoom * 100.0f)), editor, zoom);
        }

        editor.applyZoom (1.0f);
    }

    void writeEditorStatePictures (pictures::PictureWriter& writer)
    {
        pictures::PrivateSettingsFolder settingsFolder;

        for (const auto& language : pictures::languages)
        {
            const juce::String suffix (language.suffix);
            KestruneProcessor inst, vocal;
            setRole (inst, KestruneProcessor::roleInst);
            setRole (vocal, KestruneProcessor::roleVocal);
            vocal.tooltipLang = language.japanese ? 1 : 0;
            vocal.measMode = 2;

            for (int section = 0; section < 16; section += 3)
                learned (vocal, section, -21.0f - (float) section * 0.3f, -17.5f);

            {
                KestruneEditor editor (vocal);
                editor.timerCallback();
                editor.openCustomWeightingOverlay();

                auto peer = std::make_unique<KestruneProcessor>();
                setRole (*peer, KestruneProcessor::roleVocal);
                peer->linkSlot->momentaryLufs = -25.0f;
                peer->linkSlot->momentaryAfterGain = -21.0f;
                editor.timerCallback(); // the peer's bar is added, the window widens
                writeAtZooms (writer, editor, "editor-overlay-peer-joined-" + suffix);
            }

            {
                KestruneEditor editor (vocal);
                editor.timerCallback();
                writeAtZooms (writer, editor, "editor-sections-16-top-" + suffix);

                if (auto* list = sectionList (editor))
                {
                    list->setViewPosition (0, list->getViewedComponent()->getHeight());
                    writeAtZooms (writer, editor, "editor-sections-16-end-" + suffix);
                }
            }
        }
    }

    const pictures::Registration registration ("editor-states", &writeEditorStatePictures);
}
