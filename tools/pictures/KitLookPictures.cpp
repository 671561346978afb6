// Pictures of the flat look and its variants: buttons in every state, tabs, menus,
// call-outs, title buttons, the A/B switch, the offset slider and tooltips.
#include "PictureSet.h"

#include "ui/ButtonLooks.h"
#include "ui/Fonts.h"
#include "ui/OffsetSliderLF.h"
#include "ui/Palette.h"
#include "ui/SettingsMenuLF.h"
#include "ui/SquareCallOutBoxLF.h"
#include "ui/SvgAssets.h"
#include "ui/TabLooks.h"

namespace
{
    // Wraps a UTF-8 byte string in a juce::String; a plain char literal would not be read as
    // UTF-8.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // One visual state for drawTextButton: the hover and press flags passed to the look, and the
    // toggle state set on the button.
    struct ButtonState
    {
        const char* name;
        bool over, down, toggled;
    };

    // The four columns of the button sheets, left to right; the undo row uses only the first
    // three.
    constexpr ButtonState buttonStates[] {
        { "rest", false, false, false }, { "hover", true, false, false },
        { "pressed", true, true, false }, { "toggled", false, false, true },
    };

    // Row labels in a 10-point mono font, left-aligned in their cell, with no ellipsis when too
    // long.
    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.setFont (makeMonoFont (10.0f));
        g.setColour (juce::Colour (palette::secondary));
        g.drawText (text, area, juce::Justification::centredLeft, false);
    }

    // Draws a text button's background and text through the look-and-feel in a given state.
    void drawTextButton (juce::Graphics& g, juce::LookAndFeel& lf, juce::TextButton& button,
                         juce::Point<int> at, const ButtonState& state)
    {
        // The saved state restores the origin afterwards, so each call is placed relative to the
        // sheet, not to the previous button.
        juce::Graphics::ScopedSaveState save (g);
        g.setOrigin (at);
        // Toggle state lives on the button, so it is set without notification before each draw and
        // stays at the last state drawn.
        button.setToggleState (state.toggled, juce::dontSendNotification);
        // The background colour is the button's own buttonColourId, which is how the second row
        // shows its set colour.
        lf.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), state.over, state.down);
        lf.drawButtonText (g, button, state.over, state.down);
    }

    void writeFlatButtons (pictures::PictureWriter& writer)
    {
        FlatLookAndFeel flat;
        juce::TextButton plain ("MATCH"), coloured ("APPLY"), disabled ("OFF"), small ("tiny");
        for (auto* b : { &plain, &coloured, &disabled, &small })
            b->setLookAndFeel (&flat);
        plain.setSize (110, 30);
        coloured.setSize (110, 30);
        coloured.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff3a6ea5));
        disabled.setSize (110, 30);
        disabled.setEnabled (false);
        // A 12 px height shows how the look draws a very low button.
        small.setSize (110, 12);

        // Four 125 px columns after a 90 px caption margin and four rows 40 px apart under a 10 px
        // top edge give 590 × 170.
        pictures::PaintedSheet sheet (4 * 125 + 90, 4 * 40 + 10, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            juce::TextButton* rows[] { &plain, &coloured, &disabled, &small };
            const char* rowNames[] { "palette", "own colour", "disabled", "12 px high" };

            for (int r = 0; r < 4; ++r)
            {
                drawCaption (g, rowNames[r], { 8, 10 + r * 40, 80, 30 });
                for (int c = 0; c < 4; ++c)
                    drawTextButton (g, flat, *rows[r], { 90 + c * 125, 10 + r * 40 }, buttonStates[c]);
            }
        });
        writer.write ("kit-flat-buttons", sheet);

        // Each button is detached from flat before both go out of scope.
        for (auto* b : { &plain, &coloured, &disabled, &small })
            b->setLookAndFeel (nullptr);
    }

    void writeTabs (pictures::PictureWriter& writer, const pictures::Language& language)
    {
        RoleTabLF tabs;
        LangToggleLF toggles;
        // The vocal tab's label follows the picture's language; the INST tab's does not.
        juce::TextButton inst ("INST"), vocal (language.japanese ? utf8 ("\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\x89\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab") : juce::String ("Lead Vocal"));
        juce::TextButton english ("EN"), japanese ("JP");
        for (auto* b : { &inst, &vocal })
        {
            b->setLookAndFeel (&tabs);
            b->setSize (130, 34);
        }
        for (auto* b : { &english, &japanese })
        {
            b->setLookAndFeel (&toggles);
            b->setSize (40, 24);
        }

        pictures::PaintedSheet sheet (3 * 140 + 100, 110, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            // Three states here: off, hover and on (toggled).
            const ButtonState states[] { { "off", false, false, false }, { "hover", true, false, false }, { "on", false, false, true } };
            drawCaption (g, "role tabs", { 8, 10, 90, 34 });
            drawCaption (g, "language", { 8, 60, 90, 24 });

            for (int c = 0; c < 3; ++c)
            {
                // The first two columns show the INST tab, the third the vocal tab in its on
                // state.
                drawTextButton (g, tabs, c == 2 ? vocal : inst, { 100 + c * 140, 10 }, states[c]);
                drawTextButton (g, toggles, english, { 100 + c * 140, 60 }, states[c]);
                // JP takes the state (c + 2) % 3, so the EN/JP pairs are off/on, hover/off and
                // on/hover across the three columns.
                drawTextButton (g, toggles, japanese, { 145 + c * 140, 60 }, states[(c + 2) % 3]);
            }
        });
        writer.write (juce::String ("kit-role-tabs-") + language.suffix, sheet);

        for (auto* b : { &inst, &vocal, &english, &japanese })
            b->setLookAndFeel (nullptr);
    }

    void writeMenu (pictures::PictureWriter& writer, const pictures::Language& language)
    {
        SettingsMenuLF menu;
        const bool ja = language.japanese;
        // Each item carries how the menu look should draw it; header rows go through the section
        // header call, all others through drawPopupMenuItem.
        struct Item { juce::String text; bool separator, active, highlighted, ticked, subMenu, header; };
        // The separator row has no text, and the last row is inactive yet highlighted.
        const Item items[] {
            { ja ? utf8 ("\xe8\xa8\x80\xe8\xaa\x9e") : juce::String ("Language"), false, true, false, false, false, true },
            { "English", false, true, false, ! ja, false, false },
            { utf8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), false, true, true, ja, false, false },
            { ja ? utf8 ("\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab\xe3\x83\x81\xe3\x83\x83\xe3\x83\x97\xe3\x82\x92\xe8\xa1\xa8\xe7\xa4\xba") : juce::String ("Show tooltips"), false, true, false, true, false, false },
            { {}, true, true, false, false, false, false },
            { ja ? utf8 ("\xe3\x82\xba\xe3\x83\xbc\xe3\x83\xa0") : juce::String ("Zoom"), false, true, false, false, true, false },
            { ja ? utf8 ("\xe3\x83\x9e\xe3\x83\x8b\xe3\x83\xa5\xe3\x82\xa2\xe3\x83\xab\xef\xbc\x88\xe6\xba\x96\xe5\x82\x99\xe4\xb8\xad\xef\xbc\x89") : juce::String ("Manual (not available)"), false, false, true, false, false, false },
        };

        // 12 covers the 6 px above the first item, where y starts, and 6 px below the last.
        int totalHeight = 12;
        std::vector<int> heights;
        for (const auto& item : items)
        {
            int w = 0, h = 0;
            // Heights come from the look itself, so the sheet fits each language's texts; widths
            // are unused because every item is drawn 248 px wide.
            menu.getIdealPopupMenuItemSize (item.text, item.separator, 0, w, h);
            heights.push_back (h);
            totalHeight += h;
        }

        pictures::PaintedSheet sheet (260, totalHeight, [&] (juce::Graphics& g)
        {
            menu.drawPopupMenuBackground (g, 260, totalHeight);
            int y = 6;
            for (size_t i = 0; i < std::size (items); ++i)
            {
                const auto& item = items[i];
                // Items are inset 6 px on each side: 6 + 248 + 6 = 260.
                const auto area = juce::Rectangle<int> (6, y, 248, heights[i]);
                if (item.header)
                    menu.drawPopupMenuSectionHeader (g, area, item.text);
                else
                    menu.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked,
                                            item.subMenu, item.text, {}, nullptr, nullptr);
                y += heights[i];
            }
        });
        writer.write (juce::String ("kit-menu-") + language.suffix, sheet);
    }

    void writeCallOut (pictures::PictureWriter& writer)
    {
        SquareCallOutBoxLF look;
        pictures::PaintedSheet parent (280, 130, [] (juce::Graphics& g) { g.fillAll (juce::Colour (palette::windowBg)); });

        // The call-out's content is a panel holding one text field.
        juce::Component content;
        content.setSize (180, 80);
        juce::TextEditor field;
        field.setText ("3.0");
        field.setBounds (20, 25, 140, 28);
        content.addAndMakeVisible (field);

        {
            // With a parent the call-out is a child component: no display needed.
            juce::CallOutBox box (content, { 120, 4, 40, 20 }, &parent);
            // The box points at the 40 × 20 area at (120, 4) of the parent; the picture is of the
            // parent with the box inside it.
            box.setLookAndFeel (&look);
            writer.write ("kit-callout", parent);
            // The box drops the look before it is destroyed at the end of this block.
            box.setLookAndFeel (nullptr);
        }
    }

    void writeTitleButtons (pictures::PictureWriter& writer)
    {
        TitleBtnLF title;
        ABToggleLF ab;
        BellLookAndFeel bell;
        LinkAllLF linkAll;
        juce::TextButton copy ("COPY"), abSwitch ("A/B"), notice ("Update 1.1.0 available"), link ("LINK ALL");
        copy.setLookAndFeel (&title);
        abSwitch.setLookAndFeel (&ab);
        notice.setLookAndFeel (&bell);
        // The update notice's text colour is set on the button, so the bell look draws that text
        // in orange.
        notice.setColour (juce::TextButton::textColourOffId, juce::Colour (palette::orange));
        link.setLookAndFeel (&linkAll);
        copy.setSize (70, 26);
        abSwitch.setSize (70, 26);
        notice.setSize (150, 20);
        link.setSize (90, 24);

        juce::DrawableButton undo ("undo", juce::DrawableButton::ImageOnButtonBackground);
        undo.setLookAndFeel (&title);
        // The icon is kept in a variable because the sheet draws it by hand in each column.
        auto undoIcon = loadSvgResource ("undo_icon_svg", juce::Colour (palette::text));
        undo.setImages (undoIcon.get());
        undo.setSize (34, 26);

        // Four 170 px columns after the 90 px margin and five 36 px rows, the fifth for the undo
        // icon, give 770 × 190.
        pictures::PaintedSheet sheet (4 * 170 + 90, 5 * 36 + 10, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            juce::TextButton* rows[] { &copy, &abSwitch, &notice, &link };
            juce::LookAndFeel* looks[] { &title, &ab, &bell, &linkAll };
            const char* names[] { "title button", "A/B switch", "update notice", "link all" };

            for (int r = 0; r < 4; ++r)
            {
                drawCaption (g, names[r], { 8, 10 + r * 36, 80, 26 });
                for (int c = 0; c < 4; ++c)
                    drawTextButton (g, *looks[r], *rows[r], { 90 + c * 170, 10 + r * 36 }, buttonStates[c]);
            }

            drawCaption (g, "undo (icon)", { 8, 10 + 4 * 36, 80, 26 });
            // The undo row stops at pressed; its button gets no toggled column.
            for (int c = 0; c < 3; ++c)
            {
                juce::Graphics::ScopedSaveState save (g);
                g.setOrigin ({ 90 + c * 170, 10 + 4 * 36 });
                // An empty colour is passed for the background, and the icon is drawn over it into
                // a fixed 20 × 18 box.
                title.drawButtonBackground (g, undo, {}, buttonStates[c].over, buttonStates[c].down);
                undoIcon->drawWithin (g, juce::Rectangle<float> (7.0f, 4.0f, 20.0f, 18.0f), juce::RectanglePlacement::centred, 1.0f);
            }
        });
        writer.write ("kit-title-buttons", sheet);

        // An explicit initializer_list is needed because TextButton and DrawableButton pointers
        // share no type a braced list could deduce.
        for (juce::Component* b : std::initializer_list<juce::Component*> { &copy, &abSwitch, &notice, &link, &undo })
            b->setLookAndFeel (nullptr);
    }

    void writeOffsetSliders (pictures::PictureWriter& writer)
    {
        OffsetSliderLF look;
        // Both ends of the ±12 range, zero and two points between.
        const double values[] { -12.0, -5.0, 0.0, 4.5, 12.0 };
        pictures::PaintedSheet sheet (260, 5 * 30 + 10, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            for (int i = 0; i < 5; ++i)
            {
                // Each slider is built inside the paint call and holds the look only while
                // painted; it is detached before it is destroyed at the end of the pass.
                juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
                slider.setLookAndFeel (&look);
                slider.setRange (-12.0, 12.0, 0.1);
                slider.setValue (values[i], juce::dontSendNotification);
                slider.setSize (190, 24);
                drawCaption (g, juce::String (values[i], 1), { 8, 8 + i * 30, 50, 24 });
                pictures::paintAt (g, slider, { 60, 8 + i * 30 });
                slider.setLookAndFeel (nullptr);
            }
        });
        writer.write ("kit-offset-slider", sheet, 2.0f);
    }

    void writeTooltip (pictures::PictureWriter& writer, const pictures::Language& language)
    {
        FlatLookAndFeel flat;
        // The look's Japanese flag is set to match the tooltip text.
        flat.japaneseTooltips = language.japanese;
        const auto text = language.japanese
            ? utf8 ("\xe3\x81\x93\xe3\x81\xae\xe3\x82\xbb\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3\x81\xae\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab\xe3\x82\x92 INST \xe3\x81\xab\xe5\x90\x88\xe3\x82\x8f\xe3\x81\x9b\xe3\x81\xa6\xe5\xad\xa6\xe7\xbf\x92\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82\xe5\x86\x8d\xe7\x94\x9f\xe4\xb8\xad\xe3\x81\xab\xe6\x8a\xbc\xe3\x81\x97\xe3\x80\x81STOP \xe3\x81\xa7\xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82")
            : juce::String ("Learns this section's vocal against the INST. Press while the host plays; STOP ends the learn.");
        // Bounds come from the look for a tip at (40, 20) in a 420 × 300 area; only their size is
        // used, with a 10 px margin of window colour round it.
        const auto bounds = flat.getTooltipBounds (text, { 40, 20 }, { 0, 0, 420, 300 });
        pictures::PaintedSheet sheet (bounds.getWidth() + 20, bounds.getHeight() + 20, [&] (juce::Graphics& g)
        {
            g.fillAll (juce::Colour (palette::windowBg));
            // The origin moves in by the margin because drawTooltip paints from (0, 0) at the
            // given size.
            g.setOrigin ({ 10, 10 });
            flat.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        });
        writer.write (juce::String ("kit-tooltip-") + language.suffix, sheet);
    }

    // Language-free sheets come first, then tabs, menu and tooltip once per language.
    void writeLookPictures (pictures::PictureWriter& writer)
    {
        writeFlatButtons (writer);
        writeTitleButtons (writer);
        writeOffsetSliders (writer);
        writeCallOut (writer);

        for (const auto& language : pictures::languages)
        {
            writeTabs (writer, language);
            writeMenu (writer, language);
            writeTooltip (writer, language);
        }
    }

    // Registered under "kit-looks", so the picture set can call writeLookPictures with its writer.
    const pictures::Registration registration ("kit-looks", &writeLookPictures);
}
