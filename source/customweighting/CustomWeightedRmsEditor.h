/*
 * Declares the custom-weighting overlay, with the nested types it is built from: button and knob
 * look-and-feels, knob cells with typed value fields, per-band rows, the response graph and the
 * preset name editor. Every nested control holds a reference back to the editor and edits its
 * workingSettings, then calls the editor's bandValueChanged, selectBand or editDone to resync the
 * others. The controls are declared after the LookAndFeels they use.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/weighting/CustomWeightedRmsSettings.h"
#include "customweighting/PanelShadow.h"
#include "engine/weighting/CustomWeightingFilter.h"
#include "persistence/CustomWeightingPresetStore.h"
#include "ui/ConfirmDialog.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/SettingsMenuLF.h"
#include "ui/SvgIconButton.h"

class KestruneProcessor;

// The overlay in which the user designs the custom weighting: six bands edited as a
// private working copy (band rows, type buttons, knobs, response graph, presets) that
// reaches the processor only through Apply. Message thread only.
//
// Hosting: construct with the processor and add it as a child of the window; call
// open (windowBounds) to show it. onClose (optional) runs whenever it hides itself.
class CustomWeightedRmsEditor : public juce::Component
{
public:
    // A titled box that paint draws: the title is left-aligned, and the note, if not empty, is
    // right-aligned on the same line.
    struct PanelCaption
    {
        juce::Rectangle<int> area;
        juce::String title, note;
    };

    // Built by bandPanelLayout from the band panel's rectangle. All fields are in the editor's
    // coordinates, and paint uses caption and separatorX.
    struct BandPanelGeometry
    {
        juce::Rectangle<int> inner, caption, typeArea, knobArea;
        int typeColumnWidth = 0;
        int separatorX = 0;
    };

    // The style number picks the look: 0 is a filled accent with bold dark text, 1 is an outline
    // with grey text, and 2 is a fill with an outline.
    class PanelButtonLF : public FlatLookAndFeel
    {
    public:
        explicit PanelButtonLF (int styleToUse) : style (styleToUse) {}
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isOver, bool isDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isOver, bool isDown) override;
        // Set once in the constructor; the three instances below use 0, 1 and 2.
        const int style;
    };

    class TypeButtonLF : public FlatLookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isOver, bool isDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isOver, bool isDown) override;
    };

    class KnobLF : public FlatLookAndFeel
    {
    public:
        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion,
                               float startAngle, float endAngle, juce::Slider&) override;
    };

    class ChipLF : public FlatLookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isOver, bool isDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isOver, bool isDown) override;
    };

    class RangeButtonLF : public FlatLookAndFeel
    {
    public:
        void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool isOver, bool isDown) override;
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool isOver, bool isDown) override;
    };

    // Typed value under a knob.
    class ValueField : public juce::Label
    {
    public:
        ValueField();
        void mouseEnter (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void editorShown (juce::TextEditor*) override;
        void editorAboutToBeHidden (juce::TextEditor*) override;
        // Tracks whether the mouse is over the field, set by mouseEnter and mouseExit.
        bool hovered = false;
    };

    class KnobCell : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        KnobCell();
        void paint (juce::Graphics&) override;
        void resized() override;

        // refreshFromSettings calls this to show the working copy's value for the selected band.
        void setValue (double value);
        void setDimmed (bool shouldBeDimmed);
        void setLabel (const juce::String& text);
        void setUnit (const juce::String& text);
        void commitTypedValue();

        // Reports the new value so the editor can store it in the selected band.
        std::function<void (double)> onValueChange;
        std::function<juce::String (double)> textFromValue;
        juce::Slider slider;
        ValueField valueField;
        juce::String label, unit;
        juce::Rectangle<int> labelArea, unitArea;
        bool dimmed = false;

    private:
        juce::String formatted (double value) const;
    };

    class BandRow : public juce::Component
    {
    public:
        // index is the band this row shows, 0..5, and it is fixed for the row's lifetime.
        BandRow (CustomWeightedRmsEditor& owner, int index);
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void updateFromBand();
        void enableButtonClicked();

        // The editor owns the rows through bandRows, so this reference stays valid for as long as
        // the row exists.
        CustomWeightedRmsEditor& owner;
        const int index;
        SvgIconButton enableButton;
    };

    struct BandRowColours
    {
        juce::Colour fill, outline, chip, number, typeName, iconNormal, iconToggled;
    };

    class ResponseGraph : public juce::Component, public juce::SettableTooltipClient
    {
    public:
        struct PlotArea
        {
            // range starts at 24, the same default as graphRangeDb and cachedRange.
            float x = 0, y = 0, width = 0, height = 0, range = 24;
            float bottom() const noexcept { return y + height; }
        };

        explicit ResponseGraph (CustomWeightedRmsEditor& owner);
        ~ResponseGraph() override;

        void mouseMove (const juce::MouseEvent&) override;
        void mouseExit (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

        PlotArea plotArea() const;
        static float frequencyToX (double frequencyHz, const PlotArea&);
        static float gainToY (double gainDb, const PlotArea&);
        juce::Point<float> nodePosition (const CustomWeightedRmsBand&, const PlotArea&) const;
        int findNodeAt (juce::Point<float>, const PlotArea&, bool includeBypassed) const;
        void rebuildCurves (const PlotArea&);
        static void buildResponsePath (const CustomWeightingFilter&, juce::Path&, int n, const PlotArea&);
        // The curves are computed at this sample rate.
        double sampleRateForCurves() const;

        static juce::PopupMenu makeRangeMenu (float currentRangeDb);
        void showRangeMenu();
        void rangeMenuItemChosen (int result);
        // Set whenever band values change, by refreshFromSettings and bandValueChanged, so the
        // next paint rebuilds the paths.
        void markStale() { curvesStale = true; }

        static juce::String formatGridValue (double v);
        static juce::String formatSignedValue (double v);
        static juce::String formatDbText (double v);

        juce::TextButton rangeButton;
        RangeButtonLF rangeButtonLook;
        CustomWeightedRmsEditor& owner;
        // Reset to false by open so a drag cut off by closing is not resumed.
        bool dragging = false;
        bool curvesStale = true;
        juce::Rectangle<float> cachedPlot;
        float cachedRange = 24.0f;
        juce::Path totalPath;
        // One response path per band, alongside totalPath for the combined curve.
        std::array<juce::Path, 6> bandPaths;

    private:
        void drawGainGrid (juce::Graphics&, const PlotArea&) const;
        void drawFrequencyGrid (juce::Graphics&, const PlotArea&) const;
        void drawCurves (juce::Graphics&, const PlotArea&) const;
        void drawNodes (juce::Graphics&, const PlotArea&) const;
        void drawDragReadout (juce::Graphics&, const PlotArea&) const;
    };

    class NameEditor : public juce::TextEditor
    {
    public:
        NameEditor();
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void insertTextAtCaret (const juce::String&) override;
        void fontFollowsText();
        void useFontFor (const juce::String& text);
        // The placeholder is drawn here in a face that has its characters.
        juce::String placeholder;
    };

    // Chooses which knob parameter setSelectedBandField writes into the selected band.
    enum class BandField { frequency, gain, q, slope };

    explicit CustomWeightedRmsEditor (KestruneProcessor&);
    ~CustomWeightedRmsEditor() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // Reloads the working copy from the processor and shows the overlay over `area`
    // (the hosting window's full bounds).
    void open (juce::Rectangle<int> area);
    void hide();
    // hide calls this after the overlay is hidden, so it runs on Cancel, on Escape, and after an
    // Apply whether or not anything changed.
    std::function<void()> onClose;

    // Read again on every call. A language change reaches the labels only when applyLanguage runs,
    // which open does.
    bool isJapanese() const;
    juce::String pick (const char* english, const char* japaneseUtf8) const;
    static juce::Colour bandColour (int index);
    static juce::Colour darkenBandColour (juce::Colour);
    static BandRowColours computeBandRowColours (int index, bool on, bool selected);
    juce::String bandTypeName (int type) const;
    // Static, so paint can recompute the same geometry from bandPanelArea without stored state.
    static BandPanelGeometry bandPanelLayout (juce::Rectangle<int> panel);
    static juce::String formatKnobValue (int decimals, double value);
    static bool isValidPresetName (const juce::String& trimmedName);

    void applyLanguage();
    void refreshFromSettings();
    void bandValueChanged (bool fullRefresh);
    void selectBand (int index);
    void applyClicked();
    void applyToProcessor();
    void showConfirm (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                      std::function<void()> onConfirm);

    // Band controls.
    void createBandRows();
    void setupTypeButtons();
    void setupKnobs();
    void setSelectedBandType (int type);
    void setSelectedBandField (BandField, double value);
    void updateSelectedBandControls();
    void layoutBandPanel (juce::Rectangle<int>& body);
    void layoutBandRows (juce::Rectangle<int>& body);
    void editDone(); // sanitise, refresh, clear the highlight, repaint

    // Presets.
    void setupPresetControls();
    void reloadUserPresets();
    void rebuildUserPresetButtons();
    void setPresetHighlight (int code);
    void highlightMatchingPreset();
    void updateSaveButtonState();
    void loadFactoryPreset (int k);
    void loadUserPreset (int i);
    void saveClicked();
    void storePreset (const juce::String& name);
    void reloadKeepingHighlight();
    void deleteClicked();
    void deleteUserPreset (const CustomRmsPreset& preset);
    int findUserPreset (const juce::String& name) const;
    void layoutPresetSection (juce::Rectangle<int>& body);
    void layoutUserPresetRow (juce::Rectangle<int> box);

    std::vector<PanelCaption> captions;
    juce::Rectangle<int> panelArea, headerArea, bandPanelArea;
    // A black drop shadow with a radius of 34 that falls 10 px below the panel.
    PanelShadow panelShadow { juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x8c), 34, { 0, 10 }), 10.0f };

    // These LookAndFeels are declared before the controls that use them, so the controls are
    // destroyed first.
    FlatLookAndFeel flatLookAndFeel;
    SettingsMenuLF menuLookAndFeel;
    KnobLF knobLookAndFeel;
    ChipLF chipLookAndFeel;
    TypeButtonLF typeButtonLookAndFeel;
    PanelButtonLF applyButtonLookAndFeel { 0 }, outlineButtonLookAndFeel { 1 }, saveButtonLookAndFeel { 2 };
    ConfirmDialog confirmDialog;

    // The processor must outlive the editor; every apply, language check and settings read goes
    // through this reference.
    KestruneProcessor& processor;
    // The private copy that every control edits. Only applyToProcessor hands it to the processor.
    CustomWeightedRmsSettings workingSettings;
    // Kept in 0..5 by selectBand, and reset to 0 by open.
    int selectedBand = 0;
    // -1 means no band is being dragged; open resets it.
    int draggedBand = -1;
    int presetHighlight = 0;
    float graphRangeDb = 24.0f;
    std::vector<CustomRmsPreset> userPresets;

    // Declared after processor and workingSettings, so those exist before the graph is built with
    // a reference to this editor.
    ResponseGraph graph { *this };
    std::array<juce::TextButton, 6> typeButtons;
    // Held by pointer because each BandRow is built with the editor and its index, in
    // createBandRows.
    std::array<std::unique_ptr<BandRow>, 6> bandRows;
    std::array<juce::TextButton, 2> factoryChips;
    juce::Viewport userPresetViewport;
    juce::Component userPresetContent;
    // Rebuilt whenever the user preset list changes. The destructor detaches the LookAndFeel from
    // each chip.
    std::vector<std::unique_ptr<juce::TextButton>> userPresetChips;
    NameEditor nameEditor;
    juce::TextButton saveButton, deleteButton, cancelButton, applyButton;
    KnobCell freqKnob, gainKnob, qKnob, slopeKnob;

    // Always in the order freq, gain, q, slope; the destructor uses it to detach the sliders'
    // LookAndFeel.
    std::array<KnobCell*, 4> knobs() { return { &freqKnob, &gainKnob, &qKnob, &slopeKnob }; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomWeightedRmsEditor)
};
