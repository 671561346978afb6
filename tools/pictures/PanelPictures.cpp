// Pictures of the editor's live panels after real refresh ticks: a VOCAL with learned sections
// (offsets, link groups, bypass, lock), with a peer VOCAL's bar, learning a section, asking for a
// re-measure in each measurement mode, without partner,
// the INST status view with two VOCALs, the INST target panel learned and learning, and a
// second INST in conflict; each in English and Japanese.
#include "PictureSet.h"

#include "editor/KestruneEditor.h"

#include <cmath>
#include <memory>

namespace
{
    // Converts the plain value to the parameter's 0..1 range and sets it with host notification.
    // It then calls handleUpdateNowIfNeeded so that any pending update is handled before the scene
    // goes on.
    void setPlain (KestruneProcessor& processor, const juce::String& id, float value)
    {
        auto* parameter = processor.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        processor.handleUpdateNowIfNeeded();
    }

    // The gain is partner minus self. Section 0 gets -17.9 - (-21.4) = 3.5 dB; section 2, with a
    // partner of -120, gets -100.8 dB. The record is frozen, with both its seconds fields equal.
    void learned (KestruneProcessor& p, int section, float self, float partner, float seconds)
    {
        auto& record = p.sections[(size_t) section];
        record.selfLufs = self;
        record.partnerLufs = partner;
        record.gainDb = partner - self;
        record.seconds = record.analysisSeconds = seconds;
        record.frozen = true;
    }

    // A programme's worth of sections: learned, offset, linked, bypassed, locked, missing INST.
    void fillSections (KestruneProcessor& p)
    {
        // Sections 0, 1, 2 and 4 are learned; 3, 5, 6 and 7 are not. The offsets go through
        // setPlain, so they take the same parameter path as the other settings.
        p.numSections = 8;
        learned (p, 0, -21.4f, -17.9f, 12.5f);
        learned (p, 1, -24.0f, -18.6f, 9.8f);
        learned (p, 2, -19.2f, -120.0f, 6.0f);
        learned (p, 4, -22.7f, -16.4f, 15.1f);
        setPlain (p, "offset_B", 1.5f);
        setPlain (p, "offset_D", -2.0f);
        p.sections[1].linkGroup = 1;
        p.sections[3].linkGroup = 2;
        p.sections[4].linkGroup = 3;
        p.sections[4].bypass = true;
        p.sections[5].locked = true;
    }

    // Section A learned in another measurement mode: the panel asks for a re-measure.
    void remeasure (KestruneProcessor& inst, KestruneProcessor& vocal, int mode)
    {
        // As in every scene, role 1 goes to the processor called inst and role 2 to the one called
        // vocal.
        setPlain (inst, "role", 1.0f);
        setPlain (vocal, "role", 2.0f);
        fillSections (vocal);
        vocal.measMode = mode;
        vocal.sections[0].needsRemeasure = true;
    }

    // Display values as a playing host leaves them.
    void setMeters (KestruneProcessor& p, float vocal, float inst)
    {
        // From vocal -22 and inst -17.5, the after-gain levels are -19, the vocal peaks -13, the
        // INST peaks -9.5, the vocal section level -19.5, and the INST section level and target
        // -17.
        p.vocalShortTermLufs = p.vocalMomentaryLufs = vocal;
        p.vocalShortTermAfterGain = p.vocalMomentaryAfterGain = vocal + 3.0f;
        p.instShortTermLufs = p.instMomentaryLufs = inst;
        p.vocalPeakLeftDb = p.vocalPeakRightDb = vocal + 9.0f;
        p.instPeakLeftDb = p.instPeakRightDb = inst + 8.0f;
        p.vocalSectionLufs = vocal + 2.5f;
        p.instSectionLufs = inst + 0.5f;
        p.sectionTargetLufs = inst + 0.5f;
    }

    // Ticks as the timer would; a learn is fed a moving level so that it draws a curve.
    void tick (KestruneEditor& editor, KestruneProcessor& p, int times, bool learning)
    {
        // Ticks without a learn only call timerCallback. With a learn, each tick first moves the
        // momentary levels along sine and cosine curves. The vocal wave's step of 0.35 repeats
        // about every 18 ticks, so 60 ticks draw a little over three periods.
        for (int i = 0; i < times; ++i)
        {
            if (! learning)
            {
                editor.timerCallback();
                continue;
            }

            const auto wave = (float) std::sin (i * 0.35) * 4.0f;
            p.vocalMomentaryAfterGain = -20.0f + wave;
            p.vocalMomentaryLufs = -23.0f + wave;
            p.instMomentaryLufs = -17.0f + (float) std::sin (i * 0.21) * 2.0f;
            p.instLearnMomentaryLufs = -16.0f + (float) std::cos (i * 0.3) * 3.0f;
            editor.timerCallback();
        }
    }

    // setUp receives all three processors, and each scene uses only the ones it needs. `ticks`
    // also decides whether the levels are moved, as shown where tick is called.
    struct Scene
    {
        const char* name;
        std::function<void (KestruneProcessor& inst, KestruneProcessor& vocal, KestruneProcessor& spare)> setUp;
        int shownInstance; // 0 INST, 1 VOCAL, 2 the spare
        int ticks;
    };

    void writePanelPictures (pictures::PictureWriter& writer)
    {
        const Scene scenes[] {
            { "vocal-learned", [] (auto& inst, auto& vocal, auto&)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  fillSections (vocal);
                  setMeters (vocal, -22.0f, -17.5f);
              }, 1, 2 },
            { "vocal-learning", [] (auto& inst, auto& vocal, auto&)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  fillSections (vocal);
                  setMeters (vocal, -21.0f, -17.0f);
                  vocal.linkSlot->vocalEntries[3].seconds = 7.4f;
                  vocal.linkSlot->vocalEntries[3].learning = true;
              }, 1, 60 },
            { "vocal-with-peer", [] (auto& inst, auto& vocal, auto& spare)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  setPlain (spare, "role", 2.0f);
                  fillSections (vocal);
                  setMeters (vocal, -22.0f, -17.5f);
                  spare.linkSlot->momentaryLufs = -25.0f;
                  spare.linkSlot->momentaryAfterGain = -21.0f;
                  spare.linkSlot->peakLeftDb = spare.linkSlot->peakRightDb = -14.0f;
              }, 1, 2 },
            { "vocal-remeasure-lufs", [] (auto& inst, auto& vocal, auto&) { remeasure (inst, vocal, 0); }, 1, 2 },
            { "vocal-remeasure-k-rms", [] (auto& inst, auto& vocal, auto&) { remeasure (inst, vocal, 1); }, 1, 2 },
            { "vocal-remeasure-custom-rms", [] (auto& inst, auto& vocal, auto&) { remeasure (inst, vocal, 2); }, 1, 2 },
            { "vocal-no-partner", [] (auto&, auto& vocal, auto&)
              {
                  setPlain (vocal, "role", 2.0f);
                  setMeters (vocal, -24.0f, -120.0f);
              }, 1, 2 },
            { "inst-status-two-vocals", [] (auto& inst, auto& vocal, auto& spare)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  setPlain (spare, "role", 2.0f);
              }, 0, 2 },
            { "inst-status-no-partner", [] (auto& inst, auto&, auto&) { setPlain (inst, "role", 1.0f); }, 0, 2 },
            { "inst-target-learned", [] (auto& inst, auto& vocal, auto&)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  inst.instTargetUiOpen = true;
                  inst.instMeasuredLufs = -15.2f;
                  inst.instMatchGain = -2.8f;
                  inst.instFrozen = true;
                  setMeters (inst, -21.0f, -15.0f);
              }, 0, 2 },
            { "inst-target-learning", [] (auto& inst, auto& vocal, auto&)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  inst.instTargetUiOpen = true;
                  inst.instLearnRunning = true;
                  setMeters (inst, -21.0f, -15.0f);
              }, 0, 60 },
            { "inst-conflict", [] (auto& inst, auto& vocal, auto& spare)
              {
                  setPlain (inst, "role", 1.0f);
                  setPlain (vocal, "role", 2.0f);
                  setPlain (spare, "role", 1.0f);
              }, 2, 2 },
        };

        // Fresh processors for every scene and language keep any state from carrying over into the
        // next picture.
        for (const auto& scene : scenes)
            for (const auto& language : pictures::languages)
            {
                auto inst = std::make_unique<KestruneProcessor>();
                auto vocal = std::make_unique<KestruneProcessor>();
                auto spare = std::make_unique<KestruneProcessor>();
                scene.setUp (*inst, *vocal, *spare);
                // Selects the processor whose editor is pictured: 0 is inst, 1 is vocal, and any
                // other value is spare.
                auto& shown = scene.shownInstance == 0 ? *inst : scene.shownInstance == 1 ? *vocal : *spare;
                shown.tooltipLang = language.japanese ? 1 : 0;

                {
                    // The inner block destroys the editor before the processors declared above it
                    // go out of scope.
                    KestruneEditor editor (shown);
                    // refreshClock is replaced by a lambda that always returns 250, so every tick
                    // reads the same value.
                    editor.refreshClock = [] { return 250u; };
                    // Only the two 60-tick scenes count as learning and get moving levels; the
                    // rest tick twice with fixed values.
                    tick (editor, shown, scene.ticks, scene.ticks > 2);
                    writer.write ("panels-" + juce::String (scene.name) + "-" + language.suffix, editor, 1.0f);
                }

                // The INST learn is not running on an audio thread: let it go quietly.
                shown.instLearnRunning = false;
            }
    }

    // A namespace-scope object whose construction hands writePanelPictures to
    // pictures::Registration under this name.
    const pictures::Registration registration ("panels", &writePanelPictures);
}
