// The quick start guide that an instance without a role shows: a title, three numbered steps
// on a timeline, a tip and a note, centred in the content area, in the instance's language.

#include "editor/KestruneEditor.h"

#include "ui/Fonts.h"

#include <algorithm>
#include <array>

namespace
{
// The guide's three colours: the main text, the plain parts of each step, and the timeline and
// highlights.
constexpr juce::uint32 textColour = 0xffeaefe9, mutedColour = 0xff828d85, tealColour = 0xff7cf2c8;

// Reads the literal as UTF-8, so the multi-byte Japanese strings and the dashes in the English
// ones decode correctly.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// The body font, title font and title string for one language, chosen together so the layout code
// needs no language branches.
struct GuideTexts
{
    juce::Font body, title;
    juce::String titleText;
};

// The Japanese fonts are larger than the English ones, and every size here feeds the measured
// layout below.
GuideTexts guideFonts (bool japanese)
{
    if (japanese)
        return { makeJapaneseFont (18.5f).withExtraKerningFactor (0.03f), makeJapaneseBoldFont (26.0f).withExtraKerningFactor (0.08f),
                 utf8 ("\xe3\x82\xaf\xe3\x82\xa4\xe3\x83\x83\xe3\x82\xaf\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xbc\xe3\x83\x88\xe3\x82\xac\xe3\x82\xa4\xe3\x83\x89") };

    return { makeSansFont (13.5f).withExtraKerningFactor (0.02f), makeSansFont (22.0f, juce::Font::bold).withExtraKerningFactor (0.16f),
             "QUICK START GUIDE" };
}

// An English step: plain and highlighted parts taking turns, the plain ones first.
juce::AttributedString englishStep (std::initializer_list<const char*> parts, const juce::Font& font, juce::uint32 highlight)
{
    // With three parts, for example, the first and third come out muted and the second takes the
    // highlight colour.
    juce::AttributedString text;
    bool highlighted = false;

    for (const auto* part : parts)
    {
        text.append (utf8 (part), font, juce::Colour (highlighted ? highlight : mutedColour));
        highlighted = ! highlighted;
    }

    return text;
}

// The text layout breaks lines only at spaces, and Japanese has none: break it here, between
// any two characters except inside a Latin word or before closing punctuation.
juce::String wrapJapanese (const juce::String& text, const juce::Font& font, float width)
{
    // Characters that must not begin a line, so a break is never made just before one of them.
    const juce::String noLineStart (juce::CharPointer_UTF8 ("\xe3\x80\x81\xe3\x80\x82\xe3\x80\x8d\xe3\x80\x8f\xef\xbc\x89"));
    juce::String wrapped, line;
    int wordStart = -1; // where the Latin word at the end of the line begins

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Only ASCII letters and digits count as Latin, so other characters always allow a break
        // between them.
        const bool latin = c < 0x80 && juce::CharacterFunctions::isLetterOrDigit (c);

        // A break is made only when adding this character would exceed the width and the line
        // already holds something. A line that is too wide with one character therefore stays
        // unbroken, and a space is never moved to the start of a line.
        if (font.getStringWidthFloat (line + juce::String::charToString (c)) > width && line.isNotEmpty()
            && noLineStart.indexOfChar (c) < 0 && c != ' ')
        {
            // A Latin word is carried whole to the next line unless it starts the line. Splitting
            // it there would leave an empty line, so a word longer than the width is broken inside
            // it instead.
            const bool splitWord = latin && wordStart > 0;
            wrapped << (splitWord ? line.substring (0, wordStart) : line).trimEnd() << "\n";
            // For example, with line "XYab" (X and Y non-Latin) and wordStart 2, an overflowing
            // 'c' emits "XY" and keeps "ab", so "abc" stays together. wordStart becomes 0 because
            // the carried word now starts the line.
            line = splitWord ? line.substring (wordStart) : juce::String();
            wordStart = splitWord ? 0 : -1;
        }

        // Marks where a run of Latin characters begins, and clears the mark on any other
        // character, so wordStart always points at the word ending the line.
        if (latin && (wordStart < 0))
            wordStart = line.length();
        else if (! latin)
            wordStart = -1;

        line << juce::String::charToString (c);
    }

    // The last line gets no trailing newline.
    return wrapped + line;
}

// One single-colour run in the muted colour, used for every Japanese step, the tip and the note.
juce::AttributedString plainText (const juce::String& text, const juce::Font& font)
{
    juce::AttributedString attributed;
    attributed.append (text, font, juce::Colour (mutedColour));
    return attributed;
}

// Japanese steps are wrapped by hand to the given width and drawn in one colour. English steps
// alternate highlighted parts and leave wrapping to the layout.
std::array<juce::AttributedString, 3> stepTexts (bool japanese, const juce::Font& font, float width)
{
    const auto japaneseText = [&] (const char* text) { return plainText (wrapJapanese (utf8 (text), font, width), font); };

    if (japanese)
        return { japaneseText ("Inst \xe3\x83\x88\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xab\xe6\x8c\xbf\xe3\x81\x97\xe3\x81\xa6\xe3\x80\x81\xe4\xb8\x8a\xe9\x83\xa8\xe3\x81\xa7\xe3\x80\x8cInst\xe3\x80\x8d\xe3\x82\x92\xe9\x81\xb8\xe6\x8a\x9e\xe3\x80\x82"),
                 japaneseText ("Vocal \xe3\x83\x88\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xab\xe6\x8c\xbf\xe3\x81\x97\xe3\x81\xa6\xe3\x80\x81\xe4\xb8\x8a\xe9\x83\xa8\xe3\x81\xa7\xe3\x80\x8cVocal\xe3\x80\x8d\xe3\x82\x92\xe9\x81\xb8\xe6\x8a\x9e\xe3\x80\x82"),
                 japaneseText ("MATCH TO INST \xe3\x82\x92\xe6\x8a\xbc\xe3\x81\x99\xe3\x81\xa8\xe8\xa8\x88\xe6\xb8\xac\xe3\x81\x8c\xe9\x96\x8b\xe5\xa7\x8b\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82STOP \xe3\x82\x92\xe6\x8a\xbc\xe3\x81\x99\xe3\x81\xa8\xe8\xa8\x88\xe6\xb8\xac\xe3\x81\x8c\xe7\xb5\x82\xe4\xba\x86\xe3\x81\x97\xe3\x80\x81VOCAL \xe3\x81\xae\xe9\x9f\xb3\xe9\x87\x8f\xe3\x81\x8c\xe8\x87\xaa\xe5\x8b\x95\xe8\xaa\xbf\xe6\x95\xb4\xe3\x81\x95\xe3\x82\x8c\xe3\x80\x81INST \xe3\x81\xae\xe3\x83\xa9\xe3\x82\xa6\xe3\x83\x89\xe3\x83\x8d\xe3\x82\xb9\xe3\x81\xab\xe4\xb8\x80\xe8\x87\xb4\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82") };

    // The first two steps highlight in the text colour and the third in teal.
    return { englishStep ({ "Insert on your ", "Inst", " track, then choose ", "Inst", " above." }, font, textColour),
             englishStep ({ "Insert on your ", "Vocal", " track, then choose ", "Vocal", " above." }, font, textColour),
             englishStep ({ "Press ", "MATCH TO INST", " to start measuring. Press ", "STOP",
                            " to finish \xe2\x80\x94 the Vocal volume is auto-adjusted to match the Inst loudness." },
                          font, tealColour) };
}

juce::String tipText (bool japanese)
{
    return japanese ? utf8 ("VOCAL\xe3\x81\xae\xe9\x9f\xb3\xe9\x87\x8f\xe3\x81\xab\xe3\x81\xb0\xe3\x82\x89\xe3\x81\xa4\xe3\x81\x8d\xe3\x81\x8c\xe3\x81\x82\xe3\x82\x8b\xe5\xa0\xb4\xe5\x90\x88\xe3\x82\x84\xe3\x80\x81INST\xe3\x81\xae\xe3\x83\xa9\xe3\x82\xa6\xe3\x83\x89\xe3\x83\x8d\xe3\x82\xb9\xe3\x81\x8c\xe5\xa4\x89\xe5\x8c\x96\xe3\x81\x99\xe3\x82\x8b\xe5\xa0\xb4\xe5\x90\x88\xe3\x81\xaf\xe3\x80\x81\xe3\x82\xbb\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3\x81\x94\xe3\x81\xa8\xe3\x81\xab\xe5\x88\x86\xe3\x81\x91\xe3\x81\xa6\xe6\xb8\xac\xe5\xae\x9a\xe3\x81\x99\xe3\x82\x8b\xe3\x81\xa8\xe3\x80\x81\xe3\x82\x88\xe3\x82\x8a\xe5\x8a\xb9\xe6\x9e\x9c\xe7\x9a\x84\xe3\x81\xa7\xe3\x81\x99\xe3\x80\x82")
                    : juce::String ("When the VOCAL volume is inconsistent or the loudness of the INST varies, measuring each section separately can be more effective.");
}

juce::String noteText (bool japanese)
{
    return japanese ? utf8 ("\xe3\x82\xb5\xe3\x82\xa4\xe3\x83\x89\xe3\x83\x81\xe3\x82\xa7\xe3\x82\xa4\xe3\x83\xb3\xe4\xb8\x8d\xe8\xa6\x81\xe3\x80\x82\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xaf\xe8\x87\xaa\xe5\x8b\x95\xe3\x81\xa7\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xaf\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82")
                    : utf8 ("No sidechain routing needed \xe2\x80\x94 instances link automatically.");
}

// A top-left layout tight to its lines, its first glyph at x 0.
juce::TextLayout layoutBlock (juce::AttributedString text, float width)
{
    // Top-left justification and a 6 px line spacing are applied to every block, so the steps, tip
    // and note all space their lines alike.
    text.setJustification (juce::Justification::topLeft);
    text.setLineSpacing (6.0f);
    juce::TextLayout layout;
    layout.createLayout (text, width);
    // Shrinks the layout's height to its lines, so the sums in drawQuickStartGuide measure text,
    // not the full box.
    layout.recalculateSize();
    return layout;
}
} // namespace

void KestruneEditor::drawQuickStartGuide (juce::Graphics& g, juce::Rectangle<int> area)
{
    // A tooltip language of 1 is the Japanese setting; every other value shows English.
    const bool japanese = processor.tooltipLang.load() == 1;
    const auto fonts = guideFonts (japanese);
    const float L = fonts.body.getHeight();

    // The block is the area width less 80 px, capped at 520 and never negative. An area 400 px
    // wide, for example, gives W 320 and left = x + 40, centring the block.
    const int W = std::max (0, std::min (520, area.getWidth() - 80));
    const int left = area.getWidth() / 2 + area.getX() - W / 2;
    // Bullets and timeline dots sit near the block's left edge, and the text starts 28 px in, so
    // all text wraps to W - 28.
    GuideColumn column { 0.0f, L, (float) left + 6.5f, 4.5f, (float) left + 28.0f, (float) (W - 28) };

    juce::AttributedString titleText;
    titleText.setJustification (juce::Justification::centred);
    titleText.append (fonts.titleText, fonts.title, juce::Colour (textColour));
    juce::TextLayout title;
    title.createLayout (titleText, (float) W);

    // Steps are built at the text width, the width the Japanese wrapping has to match.
    auto texts = stepTexts (japanese, fonts.body, column.textWidth);
    const auto block = [&] (const juce::String& text) { return plainText (japanese ? wrapJapanese (text, fonts.body, column.textWidth) : text, fonts.body); };
    std::array<juce::TextLayout, 3> steps;
    for (size_t i = 0; i < steps.size(); ++i)
        steps[i] = layoutBlock (texts[i], column.textWidth);

    const auto tip = layoutBlock (block (tipText (japanese)), column.textWidth);
    const auto note = layoutBlock (block (noteText (japanese)), column.textWidth);

    // The total height of the title, steps, tip, note and the gaps between them decides where the
    // block starts.
    const float t = title.getHeight(), s1 = steps[0].getHeight(), s2 = steps[1].getHeight(), s3 = steps[2].getHeight();
    const float total = t + 26.0f + s1 + s2 + s3 + 44.0f + 22.0f + tip.getHeight() + 18.0f + note.getHeight();
    // The block is centred vertically and raised 20 px, but its top never goes above 12 px below
    // the area's top.
    const float y0 = std::max ((float) (area.getY() + area.getHeight() / 2) - total / 2.0f - 20.0f, (float) area.getY() + 12.0f);

    title.draw (g, { (float) left, y0, (float) W, t });
    float y = y0 + t + 26.0f;

    // The timeline: a faint rail through three teal dots, one per step.
    const float c1 = y + 0.6f * L, c2 = c1 + s1 + 22.0f, c3 = c2 + s2 + 22.0f;
    // The rail is teal at low alpha, drawn before the dots so the dots cover its ends.
    g.setColour (juce::Colour (tealColour).withAlpha ((juce::uint8) 0x4c));
    g.fillRect (column.bulletX - 0.75f, c1, 1.5f, c3 - c1);
    g.setColour (juce::Colour (tealColour));
    for (const float c : { c1, c2, c3 })
        g.fillEllipse (column.bulletX - 4.5f, c - 4.5f, 9.0f, 9.0f);

    for (size_t i = 0; i < steps.size(); ++i)
    {
        steps[i].draw (g, { column.textX, y, column.textWidth, steps[i].getHeight() });
        // Each step advances y by its height plus 22 px, or 44 px after the last one. These are
        // the same gaps the dot positions c2 and c3 add, so each dot lines up with its step's
        // first line.
        y += steps[i].getHeight() + (i < 2 ? 22.0f : 44.0f);
    }

    // The tip and note continue from where the steps ended, with 18 px between them.
    column.y = y;
    drawGuideBullet (g, tip, column);
    column.y += 18.0f;
    drawGuideBullet (g, note, column);
}
