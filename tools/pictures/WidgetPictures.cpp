// Pictures of the small widgets in their states: normal, hovered, pressed, disabled,
// toggled, and the learn button's progress and pulse.
#include "PictureSet.h"

#include "ui/ButtonLooks.h"
#include "ui/CallbackComponents.h"
#include "ui/ChevronNavButton.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/HoverEditLabel.h"
#include "ui/IconButton.h"
#include "ui/OffsetSliderLF.h"
#include "ui/OffsetSliderWithTicks.h"
#include "ui/Palette.h"
#include "ui/PrimaryCtaButton.h"
#include "ui/ProgressButton.h"
#include "ui/RClickButton.h"
#include "ui/RailModeButton.h"
#include "ui/ResizeGrip.h"
#include "ui/RoleTabButton.h"
#include "ui/SvgAssets.h"
#include "ui/SvgIconButton.h"
#include "ui/TabLooks.h"

#include <memory>
#include <vector>

namespace
{
    // The order of these values is also the column order of the button sheets.
    enum class State { normal, hover, pressed, disabled, toggled };

    const char* stateName (State s)
    {
        switch (s)
        {
            case State::normal:   return "normal";
            case State::hover:    return "hover";
            case State::pressed:  return "pressed";
            case State::disabled: return "disabled";
            case State::toggled:  return "toggled";
        }
        // Reached only for a value outside the five enumerators.
        return "";
    }

    // A button painted as if the pointer were over it or pressing it: without a display
    // the real pointer never is.
    template <typename ButtonType>
    class Posed : public ButtonType
    {
    public:
        // Constructor arguments after the state are forwarded unchanged to the wrapped button
        // type. For example, addTextRow passes its text this way.
        template <typename... Args>
        explicit Posed (State s, Args&&... args) : ButtonType (std::forward<Args> (args)...), state (s)
        {
            // dontSendNotification sets the toggle without running click or change callbacks. Only
            // the toggled pose is on.
            this->setToggleState (s == State::toggled, juce::dontSendNotification);
            // Only the disabled pose is disabled; every other pose stays enabled.
            this->setEnabled (s != State::disabled);
        }

    protected:
        // The real hover and press flags are ignored, and the pose decides them instead. Hover and
        // pressed poses are not toggled, so each picture shows a single state.
        void paintButton (juce::Graphics& g, bool, bool) override
        {
            ButtonType::paintButton (g, state == State::hover, state == State::pressed);
        }

    private:
        // Fixed at construction, because nothing changes it afterwards.
        State state;
    };

    // The sheet layout leaves 150 pixels for row names and gives each row 46 pixels under a
    // 30-pixel header band.
    constexpr int labelWidth = 150, rowHeight = 46;
    const State allStates[] { State::normal, State::hover, State::pressed, State::disabled, State::toggled };

    // A sheet of rows: the widget's name at the left, one cell per state.
    class Sheet : public juce::Component
    {
    public:
        // Size is the label column plus the cells plus a margin of 10. For example, Sheet (5, 12)
        // is 150 + 5*120 + 10 = 760 wide and 30 + 12*46 + 10 = 592 tall.
        Sheet (int columns, int rows, int cellWidthIn = 120) : cellWidth (cellWidthIn)
        {
            setSize (labelWidth + columns * cellWidth + 10, 30 + rows * rowHeight + 10);
        }

        // Centres the widget in its cell. For example, row 2, column 1, 24 by 24, with 120-pixel
        // cells is placed at x = 150 + 120 + 48 = 318 and y = 30 + 92 + 11 = 133.
        template <typename W>
        W& place (std::unique_ptr<W> widget, int row, int column, int w, int h)
        {
            // The reference is taken before the move and stays valid, because the vector holds
            // pointers and the widget itself never moves.
            auto& ref = *widget;
            addAndMakeVisible (ref);
            ref.setBounds (labelWidth + column * cellWidth + (cellWidth - w) / 2, 30 + row * rowHeight + (rowHeight - h) / 2, w, h);
            // The sheet owns the widget from here on and keeps it alive as long as the sheet
            // exists.
            owned.push_back (std::move (widget));
            return ref;
        }

        // StringArray::set appends when the index is past the end, so rows must be labelled in
        // order, starting at 0.
        void label (int row, const juce::String& text) { rowLabels.set (row, text); }
        void header (const juce::StringArray& columns) { columnLabels = columns; }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (palette::windowBg));
            g.setFont (makeMonoFont (11.0f));
            g.setColour (juce::Colour (palette::muted));
            // Column titles sit in the header band, 6 to 24 pixels from the top, centred over each
            // cell.
            for (int c = 0; c < columnLabels.size(); ++c)
                g.drawText (columnLabels[c], labelWidth + c * cellWidth, 6, cellWidth, 18, juce::Justification::centred);
            // Row names start 10 pixels from the left and are vertically centred in their row's
            // 46-pixel band.
            for (int r = 0; r < rowLabels.size(); ++r)
                g.drawText (rowLabels[r], 10, 30 + r * rowHeight, labelWidth - 14, rowHeight, juce::Justification::centredLeft);
        }

    private:
        int cellWidth;
        std::vector<std::unique_ptr<juce::Component>> owned;
        juce::StringArray rowLabels, columnLabels;
    };

    // Builds the titles in allStates order, so column c is headed by the state that allStates[c]
    // poses.
    juce::StringArray stateHeader()
    {
        juce::StringArray names;
        for (auto s : allStates)
            names.add (stateName (s));
        return names;
    }

    // Adds four rows of five poses each and advances row past them, so the next helper continues
    // below.
    void addIconRows (Sheet& sheet, int& row)
    {
        sheet.label (row, "SvgIconButton bypass");
        for (int c = 0; c < 5; ++c)
        {
            auto& b = sheet.place (std::make_unique<Posed<SvgIconButton>> (allStates[c]), row, c, 24, 24);
            b.icon = loadSvgResource ("icon_bypass_svg");
        }
        ++row;

        sheet.label (row, "SvgIconButton lock");
        for (int c = 0; c < 5; ++c)
        {
            auto& b = sheet.place (std::make_unique<Posed<SvgIconButton>> (allStates[c]), row, c, 24, 24);
            // The lock row shows the unlock icon normally and the lock icon as its toggled icon,
            // so the toggled column shows the other glyph.
            b.icon = loadSvgResource ("icon_unlock_svg");
            b.toggledIcon = loadSvgResource ("icon_lock_svg");
        }
        ++row;

        sheet.label (row, "SvgIconButton boxed");
        for (int c = 0; c < 5; ++c)
        {
            auto& b = sheet.place (std::make_unique<Posed<SvgIconButton>> (allStates[c]), row, c, 28, 28);
            b.icon = loadSvgResource ("icon_reset_svg");
            // The boxed row uses 28 by 28 cells instead of 24.
            b.boxed = true;
        }
        ++row;

        sheet.label (row, "IconButton (gear)");
        // The gear button needs no set-up beyond its pose.
        for (int c = 0; c < 5; ++c)
            sheet.place (std::make_unique<Posed<IconButton>> (allStates[c]), row, c, 28, 28);
        ++row;
    }

    // A null look leaves the button on the sheet's look-and-feel. setUp runs after the pose is
    // applied, so it can read the toggle and enabled states.
    template <typename B>
    void addTextRow (Sheet& sheet, int& row, const juce::String& name, const juce::String& text, int w, int h,
                     juce::LookAndFeel* look, std::function<void (B&)> setUp = {})
    {
        sheet.label (row, name);
        for (int c = 0; c < 5; ++c)
        {
            auto& b = sheet.place (std::make_unique<Posed<B>> (allStates[c], text), row, c, w, h);
            if (look != nullptr)
                b.setLookAndFeel (look);
            if (setUp)
                setUp (b);
        }
        ++row;
    }

    // Each language gets its own 5-column sheet, and the call-to-action sheet is written once,
    // with no language suffix.
    void writeButtonSheets (pictures::PictureWriter& writer)
    {
        FlatLookAndFeel flat;
        RoleTabLF tabLook;
        BellLookAndFeel bellLook;

        for (const auto& language : pictures::languages)
        {
            const bool ja = language.japanese;
            // Turns a UTF-8 byte literal into a String.
            const auto jp = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };

            Sheet sheet (5, 12);
            sheet.setLookAndFeel (&flat);
            sheet.header (stateHeader());
            int row = 0;
            addIconRows (sheet, row);

            // Every tab is made renamable before it is painted.
            addTextRow<RoleTabButton> (sheet, row, "RoleTabButton",
                                       ja ? jp ("\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\x89") : juce::String ("VOCAL"), 100, 36, &tabLook,
                                       [] (RoleTabButton& b) { b.renamable = true; });
            // The orange text colour is set on the off-state colour id, so it applies to untoggled
            // poses.
            addTextRow<RClickButton> (sheet, row, "RClickButton (notice)",
                                      "Update", 110, 22, &bellLook,
                                      [] (RClickButton& b) { b.setColour (juce::TextButton::textColourOffId, juce::Colour (palette::orange)); });
            // Only the toggled column shows progress, at 0.4; the other columns show 0.
            addTextRow<ProgressButton> (sheet, row, "ProgressButton idle", "MATCH TO INST", 116, 34, nullptr,
                                        [] (ProgressButton& b) { b.progress = b.getToggleState() ? 0.4f : 0.0f; });
            addTextRow<ProgressButton> (sheet, row, "ProgressButton learning", "STOP", 116, 34, nullptr,
                                        [] (ProgressButton& b) {
                                            b.running = true;
                                            b.progress = 0.35f;
                                            // The pulse is 0 when disabled, 1 when toggled and 0.5
                                            // for the other enabled poses.
                                            b.pulse = b.isEnabled() ? (b.getToggleState() ? 1.0f : 0.5f) : 0.0f;
                                        });
            addTextRow<RailModeButton> (sheet, row, "RailModeButton", "M", 40, 28, nullptr);
            sheet.label (row, "ChevronNavButton");
            for (int c = 0; c < 5; ++c)
                sheet.place (std::make_unique<Posed<ChevronNavButton>> (allStates[c], c % 2 == 0), row, c, 24, 24);
            ++row;

            writer.write (juce::String ("widgets-buttons-") + language.suffix, sheet);
            // Detaches flat before the sheet is destroyed at the end of this pass.
            sheet.setLookAndFeel (nullptr);
        }

        // Cells are 250 pixels wide to fit the 240-pixel buttons, so the sheet is 150 + 1250 + 10
        // = 1410 by 132.
        Sheet wide (5, 2, 250);
        wide.setLookAndFeel (&flat);
        wide.header (stateHeader());
        int row = 0;
        addTextRow<PrimaryCtaButton> (wide, row, "PrimaryCta forward", "SET INST TARGET LUFS", 240, 40, nullptr,
                                      [] (PrimaryCtaButton& b) { b.arrow = PrimaryCtaButton::forward; });
        addTextRow<PrimaryCtaButton> (wide, row, "PrimaryCta back", "BACK TO INST STATUS", 240, 40, nullptr,
                                      [] (PrimaryCtaButton& b) { b.arrow = PrimaryCtaButton::back; });
        writer.write ("widgets-call-to-action", wide);
        wide.setLookAndFeel (nullptr);
    }

    // ResizeGrip and HoverEditLabel are posed by setting their own flags, not through Posed. The
    // sheet has three columns and four rows, so it is 520 by 224.
    void writeSmallWidgetSheet (pictures::PictureWriter& writer)
    {
        FlatLookAndFeel flat;
        OffsetSliderLF sliderLook;

        Sheet sheet (3, 4);
        sheet.setLookAndFeel (&flat);
        sheet.header ({ "normal", "hover", "dragging" });

        sheet.label (0, "ResizeGrip");
        for (int c = 0; c < 3; ++c)
        {
            auto& grip = sheet.place (std::make_unique<ResizeGrip>(), 0, c, 18, 18);
            grip.hovered = c == 1;
            grip.dragging = c == 2;
        }

        sheet.label (1, "HoverEditLabel");
        // Only the normal and hover columns are filled for this row.
        for (int c = 0; c < 2; ++c)
        {
            auto& label = sheet.place (std::make_unique<HoverEditLabel>(), 1, c, 80, 30);
            label.setText ("+3.5", juce::dontSendNotification);
            label.setFont (makeMonoFont (20.0f, juce::Font::bold));
            label.setJustificationType (juce::Justification::centredRight);
            label.hovered = c == 1;
        }

        sheet.label (2, "OffsetSlider");
        // The values sit inside the -12 to 12 range that each slider is given below, one value per
        // column.
        const double values[] { 0.0, -8.0, 5.5 };
        for (int c = 0; c < 3; ++c)
        {
            auto& slider = sheet.place (std::make_unique<OffsetSliderWithTicks>(), 2, c, 110, 24);
            slider.setLookAndFeel (&sliderLook);
            slider.setSliderStyle (juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (-12.0, 12.0, 0.1);
            slider.setValue (values[c], juce::dontSendNotification);
        }

        // The disabled slider occupies only the first column of its row.
        sheet.label (3, "Slider disabled");
        {
            auto& slider = sheet.place (std::make_unique<OffsetSliderWithTicks>(), 3, 0, 110, 24);
            slider.setLookAndFeel (&sliderLook);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (-12.0, 12.0, 0.1);
            slider.setValue (-3.0, juce::dontSendNotification);
            slider.setEnabled (false);
        }

        writer.write ("widgets-small", sheet);
        // Every child's look-and-feel is cleared, because the sliders point at sliderLook, which
        // is a local of this function.
        for (int i = 0; i < sheet.getNumChildComponents(); ++i)
            sheet.getChildComponent (i)->setLookAndFeel (nullptr);
        sheet.setLookAndFeel (nullptr);
    }

    // The buttons sheets are written first, then the small widgets sheet.
    void writeWidgetPictures (pictures::PictureWriter& writer)
    {
        writeButtonSheets (writer);
        writeSmallWidgetSheet (writer);
    }

    // Adds this function to the registry under "widgets" during static initialisation.
    const pictures::Registration registration ("widgets", &writeWidgetPictures);
}
