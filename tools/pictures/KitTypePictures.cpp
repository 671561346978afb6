// Pictures of the typefaces through the font makers, and of the embedded icons.
#include "PictureSet.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/SvgAssets.h"

namespace
{
    // One row of the type sheet: the label is set in a small mono font on the left, and the sample
    // text in `font` on the right.
    struct Sample
    {
        const char* label;
        juce::Font font;
        bool hasJapanese; // only faces with Japanese may be given Japanese text
    };

    // Paints one row for each sample, 35 px apart from y = 10, so the ninth and last row runs from
    // 290 to 320, inside the 330 px height set here.
    class TypeSheet : public juce::Component
    {
    public:
        explicit TypeSheet (bool inJapanese) : japanese (inJapanese) { setSize (640, 330); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (palette::windowBg));
            const auto latin = juce::String (juce::CharPointer_UTF8 ("Vocal -18.0 LUFS  MATCH TO INST (A..P) \xe2\x80\x94 \xc2\xb7 \xe2\x80\xa6"));
            const auto mixed = juce::String (juce::CharPointer_UTF8 ("\xe3\x83\x9c\xe3\x83\xbc\xe3\x82\xab\xe3\x83\xab\xe3\x82\x92 INST \xe3\x81\xab\xe5\x90\x88\xe3\x82\x8f\xe3\x81\x9b\xe3\x82\x8b\xef\xbc\x88\xe5\xad\xa6\xe7\xbf\x92\xef\xbc\x89"));
            // In the Japanese sheet every face flagged as having Japanese shows `mixed`. In the
            // English sheet `text` is `latin`, so every row shows the same Latin line.
            const auto text = japanese ? mixed : latin;

            // The last row takes its font from the text itself and its flag from
            // containsJapaneseText. It shows `text` only when that check finds Japanese in it.
            const Sample samples[] {
                { "makeSansFont", makeSansFont (16.0f), false },
                { "makeSansFont bold", makeSansFont (16.0f, juce::Font::bold), false },
                { "makeSansFont underlined", makeSansFont (16.0f, juce::Font::underlined), false },
                { "makeWideSansFont", makeWideSansFont (14.0f), false },
                { "makeMonoFont", makeMonoFont (15.0f), false },
                { "makeMonoFont bold", makeMonoFont (15.0f, juce::Font::bold), false },
                { "makeJapaneseFont", makeJapaneseFont (16.0f), true },
                { "makeJapaneseBoldFont", makeJapaneseBoldFont (16.0f), true },
                { "makeFontForText", makeFontForText (text, 16.0f), containsJapaneseText (text) },
            };

            int y = 10;
            for (const auto& sample : samples)
            {
                g.setColour (juce::Colour (palette::muted));
                g.setFont (makeMonoFont (11.0f));
                // The label column is 170 px wide from x = 10. The sample column starts at 190 and
                // is 440 wide, ending at 630 of the 640 px width.
                g.drawText (sample.label, 10, y, 170, 30, juce::Justification::centredLeft);

                g.setColour (juce::Colour (palette::text));
                g.setFont (sample.font);
                g.drawText (sample.hasJapanese ? text : latin,
                            190, y, 440, 30, juce::Justification::centredLeft);
                y += 35;
            }
        }

    private:
        bool japanese;
    };

    // Two rows of eight icons sit 56 px apart, each fitted into a 40 px square. The last icon ends
    // at 10 + 7 * 56 + 40 = 442, inside the 458 px width.
    class IconSheet : public juce::Component
    {
    public:
        IconSheet() { setSize (8 * 56 + 10, 150); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colour (palette::windowBg));
            const char* names[] { "undo_icon_svg", "redo_icon_svg", "panelleft_svg", "icon_bypass_svg", "icon_reset_svg",
                                  "icon_link_svg", "icon_lock_svg", "icon_unlock_svg" };
            const juce::uint32 colours[] { palette::muted, palette::orange };

            // Row 0 draws every icon in the muted colour and row 1 in orange. An icon that
            // loadSvgResource does not return is skipped, which leaves its cell empty.
            for (int row = 0; row < 2; ++row)
                for (int i = 0; i < 8; ++i)
                    if (auto icon = loadSvgResource (names[i], juce::Colour (colours[row])))
                        icon->drawWithin (g, juce::Rectangle<float> (10.0f + (float) i * 56.0f, 10.0f + (float) row * 46.0f, 40.0f, 40.0f),
                                          juce::RectanglePlacement::centred, 1.0f);

            // The logo and the title share a band from y = 108, below the second icon row, which
            // ends at 10 + 46 + 40 = 96.
            if (auto logo = loadSvgResource ("brand_logo_svg", juce::Colour (palette::secondary)))
                logo->drawWithin (g, { 10.0f, 108.0f, 160.0f, 31.0f }, juce::RectanglePlacement::centred, 1.0f);

            if (auto title = loadSvgResource ("title_text_svg", juce::Colour (palette::text)))
                title->drawWithin (g, { 190.0f, 112.0f, 240.0f, 23.0f }, juce::RectanglePlacement::centred, 1.0f);
        }
    };

    // Writes one type sheet for each entry in pictures::languages, named by that entry's suffix.
    // It then writes a single icon sheet, since that sheet has no text.
    void writeTypePictures (pictures::PictureWriter& writer)
    {
        for (const auto& language : pictures::languages)
        {
            TypeSheet sheet (language.japanese);
            writer.write (juce::String ("kit-typefaces-") + language.suffix, sheet);
        }

        IconSheet icons;
        writer.write ("kit-icons", icons);
    }

    // A namespace-scope object whose construction hands writeTypePictures to
    // pictures::Registration under this name.
    const pictures::Registration registration ("kit-typefaces-and-icons", &writeTypePictures);
}
