// Pictures of the custom weighting overlay: "Standard K", "Flat", a six-band user set with a
// band selected and a node dragged, the presets panel and a delete confirmation, in both languages.
#include "PictureSet.h"
#include "PrivateSettingsFolder.h"

#include "customweighting/CustomWeightedRmsEditor.h"
#include "engine/processor/KestruneProcessor.h"
#include "ui/Palette.h"

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // Something for the overlay to dim: a sketch of the main window behind it.
    class MainWindowSketch : public juce::Component
    {
    public:
        // Palette-coloured blocks only, so the dimmed overlay has shapes behind it.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (palette::windowBg));
            g.setColour (juce::Colour (palette::raised));
            g.fillRect (getLocalBounds().reduced (16).removeFromTop (48));
            g.setColour (juce::Colour (palette::accent));
            g.fillRect (getLocalBounds().reduced (16).removeFromBottom (120).removeFromLeft (260));
        }
    };

    // Five enabled bands and a sixth, disabled low-pass at 16 kHz; band 3 is the one the six-band
    // picture selects and drags.
    CustomWeightedRmsSettings sixBandSet()
    {
        CustomWeightedRmsSettings s;
        s.bands[0] = { true, CustomWeightedRmsBand::highPass, 40.0, 0.0, 0.7071067811865476, 24.0 };
        s.bands[1] = { true, CustomWeightedRmsBand::lowShelf, 120.0, -4.0, 0.8, 12.0 };
        s.bands[2] = { true, CustomWeightedRmsBand::bell, 900.0, 5.5, 1.4, 12.0 };
        s.bands[3] = { true, CustomWeightedRmsBand::bell, 3200.0, -7.0, 2.5, 12.0 };
        s.bands[4] = { true, CustomWeightedRmsBand::highShelf, 8000.0, 3.0, 0.7071067811865476, 12.0 };
        s.bands[5] = { false, CustomWeightedRmsBand::lowPass, 16000.0, 0.0, 0.7071067811865476, 36.0 };
        return s;
    }

    void writeCustomWeightingPictures (pictures::PictureWriter& writer)
    {
        // Lives for the whole function, around the preset saves and every picture taken below.
        pictures::PrivateSettingsFolder settingsFolder;
        auto* store = AppSettings::getInstance();
        // Four user presets are saved before any overlay exists, including the Japanese-named one
        // the delete picture uses; both languages see the same list.
        store->saveCustomRmsPreset ("Vocal presence", sixBandSet());
        store->saveCustomRmsPreset ("Broadcast", makeStandardKCustomWeighting());
        store->saveCustomRmsPreset (utf8 ("ボーカル明瞭"), makeFlatCustomWeighting());
        store->saveCustomRmsPreset ("Low end", makeFlatCustomWeighting());

        for (const auto& language : pictures::languages)
        {
            KestruneProcessor processor;
            processor.tooltipLang = language.japanese ? 1 : 0;
            MainWindowSketch window;
            window.setSize (980, 660);
            // The overlay is a hidden child of the sketch window, so every window snapshot shows
            // both, the overlay on top once opened.
            CustomWeightedRmsEditor overlay (processor);
            window.addChildComponent (overlay);
            const juce::String suffix (language.suffix);

            overlay.open (window.getLocalBounds());
            // The Standard K view is written at scale 1.5 and then again at 0.5, 1 and 2.
            writer.write ("custom-weighting-standard-k-" + suffix, window, 1.5f);
            for (const float scale : { 0.5f, 1.0f, 2.0f })
                writer.write ("custom-weighting-standard-k-" + suffix + "-x" + juce::String (scale, 1), window, scale);

            overlay.loadFactoryPreset (1);
            writer.write ("custom-weighting-flat-" + suffix, window, 1.5f);

            // The preset is looked up by the exact name it was saved under.
            overlay.loadUserPreset (overlay.findUserPreset ("Vocal presence"));
            overlay.selectBand (3);
            overlay.draggedBand = 3; // the readout shows while a node is dragged
            writer.write ("custom-weighting-six-bands-" + suffix, window, 1.5f);
            // The drag is ended so later pictures in this pass show no drag readout.
            overlay.draggedBand = -1;

            // The field is cleared before typing so only the new name is in it; the save button
            // state and repaint are then triggered directly for the picture.
            overlay.nameEditor.clear();
            overlay.nameEditor.insertTextAtCaret (language.japanese ? utf8 ("明るめ") : juce::String ("Bright"));
            overlay.updateSaveButtonState();
            overlay.repaint();
            // The presets area is the union of the first and last captions' areas grown by 8 px on
            // each side, captured from the window at scale 2.
            const auto presetArea = overlay.captions.front().area.getUnion (overlay.captions.back().area).expanded (8);
            writer.writeImage ("custom-weighting-presets-" + suffix, window.createComponentSnapshot (presetArea, true, 2.0f));

            // Deleting the Japanese-named preset: its name is the confirmation's message.
            overlay.loadUserPreset (overlay.findUserPreset (utf8 ("ボーカル明瞭")));
            overlay.deleteClicked();
            writer.write ("custom-weighting-delete-confirmation-" + suffix, window, 1.0f);
            // The confirmation is cancelled so it does not stay open into the next language's
            // pass.
            overlay.confirmDialog.cancel();

            // The overlay, declared after the window, is destroyed first, so it is removed from
            // the window beforehand.
            window.removeChildComponent (&overlay);
        }
    }

    const pictures::Registration registration ("custom-weighting", &writeCustomWeightingPictures);
}
