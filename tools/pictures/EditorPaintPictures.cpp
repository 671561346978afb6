// Pictures of what the editor paints itself: the quick start guide of an instance without a
// role, and a VOCAL whose meter rail carries three peer VOCALs (named, named in Japanese and
// unnamed) next to a sidebar of badges in every state; each in English and Japanese.
#include "PictureSet.h"

#include "editor/KestruneEditor.h"

#include <memory>
#include <vector>

namespace
{
    void setRole (KestruneProcessor& processor, float role)
    {
        auto* parameter = processor.parameters.getParameter ("role");
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (role));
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

    void writeGuide (pictures::PictureWriter& writer, const pictures::Language& language)
    {
        KestruneProcessor processor;
        processor.tooltipLang = language.japanese ? 1 : 0;
        KestruneEditor editor (processor);
        editor.timerCallback();
        writer.write ("paint-quick-start-" + juce::String (language.suffix), editor, 1.0f);
    }

    void writeThreePeers (pictures::PictureWriter& writer, const pictures::Language& language)
    {
        KestruneProcessor inst;
        setRole (inst, 1.0f);
        std::vector<std::unique_ptr<KestruneProcessor>> vocals;

        for (int i = 0; i < 4; ++i)
        {
            vocals.push_back (std::make_unique<KestruneProcessor>());
            setRole (*vocals.back(), 2.0f);
            vocals.back()->linkSlot->momentaryLufs = -26.0f + 2.0f * (float) i;
            vocals.back()->linkSlot->momentaryAfterGain = -23.0f + 2.0f * (float) i;
            vocals.back()->linkSlot->peakLeftDb = vocals.back()->linkSlot->peakRightDb = -15.0f + (float) i;
        }

        vocals[0]->setInstanceName ("Lead Vox");
        vocals[1]->setInstanceName ("Harmony");
        vocals[2]->setInstanceName (juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\xa9\xe3\x82\xb9")));

        auto& own = *vocals[0];
        own.tooltipLang = language.japanese ? 1 : 0;
        own.numSections = 6;
        learned (own, 0, -24.0f, -18.0f);  // A: shown, gain raises
        learned (own, 1, -14.0f, -19.0f);  // B: gain lowers, link group 2
        own.sections[1].linkGroup = 2;
        learned (own, 2, -22.0f, -120.0f); // C: one side only
        own.sections[3].linkGroup = 1;     // D: not learned, link group 1
        own.linkSlot->vocalEntries[4].learning = true; // E: learning
        own.vocalShortTermLufs = own.vocalMomentaryLufs = -22.0f;
        own.instShortTermLufs = own.instMomentaryLufs = -17.0f;

        KestruneEditor editor (own);
        editor.refreshClock = [] { return 250u; };
        editor.timerCallback();
        editor.timerCallback();
        writer.write ("paint-vocal-three-peers-" + juce::String (language.suffix), editor, 1.0f);
    }

    void writeEditorPaintPictures (pictures::PictureWriter& writer)
    {
        for (const auto& language : pictures::languages)
        {
            writeGuide (writer, language);
            writeThreePeers (writer, language);
        }
    }

    const pictures::Registration registration ("editor-paint", &writeEditorPaintPictures);
}
