// Pictures of the range edit popup and the confirmation dialog in both languages.
#include "PictureSet.h"

#include "ui/ConfirmDialog.h"
#include "ui/FlatLookAndFeel.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/RangeEditPopup.h"
#include "ui/SquareCallOutBoxLF.h"

namespace
{
    // Decodes the literal's bytes as UTF-8 explicitly instead of relying on the default char
    // encoding.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The six strings follow the order that RangeEditPopupTexts' initialiser expects. In the
    // Japanese set, the last button keeps the plain "OK".
    RangeEditPopupTexts popupTexts (bool japanese)
    {
        if (! japanese)
            return { "LUFS Display Range", "Min", "Max", "Reset", "Cancel", "OK" };
        return { utf8 ("LUFS\xe8\xa1\xa8\xe7\xa4\xba\xe7\xaf\x84\xe5\x9b\xb2"), utf8 ("\xe6\x9c\x80\xe5\xb0\x8f"),
                 utf8 ("\xe6\x9c\x80\xe5\xa4\xa7"), utf8 ("\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88"),
                 utf8 ("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab"), "OK" };
    }

    // Something for the dialog to dim: a strip of the editor's surfaces and text.
    class BusyWindow : public juce::Component
    {
    public:
        // Paints a backdrop for the dialog to darken: a raised band across the top of a 16-pixel
        // inset, an accent block 180 by 80 in the lower left, and a bold title line.
        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (palette::windowBg));
            g.setColour (juce::Colour (palette::raised));
            g.fillRect (getLocalBounds().reduced (16).removeFromTop (60));
            g.setColour (juce::Colour (palette::accent));
            g.fillRect (getLocalBounds().reduced (16).removeFromBottom (80).removeFromLeft (180));
            g.setColour (juce::Colour (palette::text));
            g.setFont (makeSansFont (18.0f, juce::Font::bold));
            g.drawText ("CUSTOM WEIGHTING", getLocalBounds().reduced (28).removeFromTop (36), juce::Justification::centredLeft);
        }
    };

    void writePopupAndDialogPictures (pictures::PictureWriter& writer)
    {
        SquareCallOutBoxLF callOutLook;

        for (const auto& language : pictures::languages)
        {
            // Both languages get the same numeric arguments, so the two pictures differ only in
            // their texts.
            RangeEditPopup popup (-30.0f, -6.0f, -36.0f, 0.0f, popupTexts (language.japanese));
            popup.setLookAndFeel (&callOutLook);
            writer.write (juce::String ("range-popup-") + language.suffix, popup);
            // The look-and-feel is detached at the end of each pass so the popup no longer refers
            // to callOutLook when either is destroyed.
            popup.setLookAndFeel (nullptr);
        }

        FlatLookAndFeel flat;
        for (const auto& language : pictures::languages)
        {
            // A fresh window and dialog are built for each language, so nothing shown for one
            // language carries into the other.
            BusyWindow window;
            window.setLookAndFeel (&flat);
            window.setSize (520, 340);
            ConfirmDialog dialog;
            // addChildComponent adds the dialog without making it visible; whatever show does
            // decides what appears in the snapshot.
            window.addChildComponent (dialog);
            // The empty callbacks are never run, because nothing clicks the dialog while it is
            // pictured.
            if (language.japanese)
                dialog.show (utf8 ("\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x82\x92\xe4\xb8\x8a\xe6\x9b\xb8\xe3\x81\x8d\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f"),
                             utf8 ("\xe5\x90\x8c\xe3\x81\x98\xe5\x90\x8d\xe5\x89\x8d\xe3\x81\xae\xe3\x83\x97\xe3\x83\xaa\xe3\x82\xbb\xe3\x83\x83\xe3\x83\x88\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82"),
                             utf8 ("\xe4\xb8\x8a\xe6\x9b\xb8\xe3\x81\x8d"), utf8 ("\xe3\x82\xad\xe3\x83\xa3\xe3\x83\xb3\xe3\x82\xbb\xe3\x83\xab"), true, [] {});
            else
                dialog.show ("Overwrite preset?", "A preset with this name already exists.", "Overwrite", "Cancel", false, [] {});
            // The window's snapshot includes its children, so the dialog is drawn over
            // BusyWindow's painting.
            writer.write (juce::String ("confirm-dialog-") + language.suffix, window);
            // Removing the child and clearing the look-and-feel leave no links between the window,
            // the dialog and flat when the loop's locals are destroyed.
            window.removeChildComponent (&dialog);
            window.setLookAndFeel (nullptr);
        }
    }

    // A namespace-scope object, so it is constructed at static initialisation and adds this
    // function under "popup-and-dialog" before writeAll runs.
    const pictures::Registration registration ("popup-and-dialog", &writePopupAndDialogPictures);
}
