// The INST status view: shown by an INST instance while its target panel is closed, and by a
// second INST (role conflict). Its texts in both languages, their layout and their painting.

#include "editor/KestruneEditor.h"

#include "ui/Fonts.h"
#include "ui/JapaneseLineBreaks.h"

#include <algorithm>
#include <vector>

//==============================================================================
InstStatusText getInstStatusText (bool japanese, bool roleConflict, int vocalCount)
{
    // Conflict texts put everything in lead and body and leave highlight and tail empty.
    if (roleConflict)
        return japanese ? InstStatusText { juce::String (juce::CharPointer_UTF8 ("\xe3\x83\xad\xe3\x83\xbc\xe3\x83\xab\xe7\xab\xb6\xe5\x90\x88")), {}, {},
                                           juce::String (juce::CharPointer_UTF8 ("\xe5\x88\xa5\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\x8c\xe3\x81\x99\xe3\x81\xa7\xe3\x81\xab Inst \xe3\x81\xab\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82\xe5\x88\xa5\xe3\x81\xae\xe3\x83\xad\xe3\x83\xbc\xe3\x83\xab\xe3\x81\xab\xe5\x88\x87\xe3\x82\x8a\xe6\x9b\xbf\xe3\x81\x88\xe3\x81\xa6\xe3\x81\x8f\xe3\x81\xa0\xe3\x81\x95\xe3\x81\x84\xe3\x80\x82")) }
                        : InstStatusText { "ROLE CONFLICT", {}, {}, "Another instance is already using Inst. Set this instance to a different role." };

    if (japanese)
    {
        const juce::String lead (juce::CharPointer_UTF8 ("\xe3\x81\x93\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xaf "));
        const juce::String tail (juce::CharPointer_UTF8 (" \xe3\x81\xab\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99"));
        const juce::String shared (juce::CharPointer_UTF8 ("\xe3\x82\xbb\xe3\x82\xaf\xe3\x82\xb7\xe3\x83\xa7\xe3\x83\xb3\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x80\x81\xe3\x83\xa1\xe3\x83\xbc\xe3\x82\xbf\xe3\x83\xbc\xe3\x80\x81\xe3\x82\xb2\xe3\x82\xa4\xe3\x83\xb3\xe6\x93\x8d\xe4\xbd\x9c\xe3\x81\xaf Vocal \xe5\x81\xb4\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xab\xe8\xa1\xa8\xe7\xa4\xba\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82"));

        // With fewer than one partner, a separate body takes the place of the counted one; both
        // end with the shared sentence.
        if (vocalCount < 1)
            return { lead, "INST", tail,
                     juce::String (juce::CharPointer_UTF8 ("\xe5\x88\xa5\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\x92 Vocal \xe3\x83\x88\xe3\x83\xa9\xe3\x83\x83\xe3\x82\xaf\xe3\x81\xab\xe6\x8c\xbf\xe3\x81\x97\xe3\x81\xa6\xe3\x83\x9e\xe3\x83\x83\xe3\x83\x81\xe3\x83\xb3\xe3\x82\xb0\xe3\x82\x92\xe9\x96\x8b\xe5\xa7\x8b\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x99\xe3\x80\x82")) + shared };

        return { lead, "INST", tail,
                 juce::String (juce::CharPointer_UTF8 ("\xe6\x8e\xa5\xe7\xb6\x9a\xe6\xb8\x88\xe3\x81\xbf: ")) + juce::String (vocalCount)
                     + juce::String (juce::CharPointer_UTF8 (" \xe5\x80\x8b\xe3\x81\xae Vocal \xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x80\x82")) + shared };
    }

    // This sentence ends every English non-conflict body.
    const juce::String shared ("Section data, meters and gain controls appear only on the Vocal-side instance.");

    // English has no tail; the lead ends in a space so the highlighted word follows directly.
    if (vocalCount < 1)
        return { "THIS INSTANCE IS SET TO ", "INST", {}, "Place another instance on your Vocal track to start matching. " + shared };

    // For example, 2 partners give "Connected to 2 Vocal instances. " followed by the shared
    // sentence.
    return { "THIS INSTANCE IS SET TO ", "INST", {},
             "Connected to " + juce::String (vocalCount) + " Vocal instance" + (vocalCount == 1 ? "" : "s") + ". " + shared };
}

// Builds one centred paragraph from coloured pieces. Text containing Japanese is first wrapped by
// inserting breaks for the font and width. Each character of the result is then mapped back to the
// piece it came from, and consecutive characters of one piece are appended as a single run in that
// piece's colour.
juce::AttributedString makeStatusParagraph (std::initializer_list<StatusTextPiece> pieces, const juce::Font& font, float width)
{
    juce::AttributedString paragraph;
    paragraph.setJustification (juce::Justification::centred);

    juce::String whole;
    std::vector<size_t> pieceOfChar; // per character of `whole`, the piece it came from
    size_t index = 0;

    for (const auto& piece : pieces)
    {
        whole += piece.text;
        // Holds one entry per character, so the pieces "AB" and "C" give {0, 0, 1}.
        pieceOfChar.insert (pieceOfChar.end(), (size_t) piece.text.length(), index++);
    }

    // A vector copy is used because std::initializer_list has no subscript, and flush looks pieces
    // up by index.
    const std::vector<StatusTextPiece> list (pieces);
    // Text without Japanese is used as is, so every character then matches its source and no break
    // handling happens.
    const auto wrapped = containsJapaneseText (whole) ? insertJapaneseLineBreaks (whole, font, width) : whole;

    // The breaks stand between characters or in place of spaces: walk both texts together
    // and hand every character of the wrapped one back to its piece.
    juce::String run;
    size_t runPiece = 0;
    int source = 0;
    const auto flush = [&]
    {
        if (run.isNotEmpty())
            paragraph.append (run, font, list[runPiece].colour);
        run.clear();
    };

    for (auto p = wrapped.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // A character counts as original when it equals the next unconsumed source character;
        // anything else is an inserted break.
        const bool fromSource = source < whole.length() && whole[source] == c;
        // An inserted character takes the owner of the source character before it (source - 1),
        // clamped into range; an empty map gives piece 0.
        const auto owner = pieceOfChar.empty() ? 0 : pieceOfChar[(size_t) juce::jlimit (0, (int) pieceOfChar.size() - 1, source - (fromSource ? 0 : 1))];

        // A new run starts whenever the owning piece changes, so each run keeps a single colour.
        if (owner != runPiece)
        {
            flush();
            runPiece = owner;
        }

        run += juce::String::charToString (c);

        // After an inserted break, any ASCII or ideographic spaces at that source position are
        // skipped, since the break stands in for them.
        if (fromSource)
            ++source;
        else
            while (source < whole.length() && (whole[source] == ' ' || whole[source] == (juce::juce_wchar) 0x3000))
                ++source; // the spaces the break replaced
    }

    // Appends the last run, which the loop never flushes.
    flush();
    return paragraph;
}

InstStatusText KestruneEditor::getInstStatusText (bool japanese, bool roleConflict, int vocalCount)
{
    return ::getInstStatusText (japanese, roleConflict, vocalCount);
}

InstStatusLayout KestruneEditor::layoutInstStatus (juce::Rectangle<int> area) const
{
    return layoutInstStatusFor (area, false);
}

// Computes the icon, title, hint and button rectangles, stacked and centred in `area`. Painting
// and button placement both call this, so the drawn texts and the button agree.
InstStatusLayout KestruneEditor::layoutInstStatusFor (juce::Rectangle<int> area, bool roleConflict) const
{
    const bool japanese = processor.tooltipLang.load() == 1;
    // The partner count is used only while connected, as in the conflict notice.
    const auto texts = ::getInstStatusText (japanese, roleConflict, processor.connected.load() ? processor.partnerCount.load() : 0);

    const auto small = japanese ? makeJapaneseFont (15.5f).withExtraKerningFactor (0.03f) : makeSansFont (13.0f).withExtraKerningFactor (0.02f);
    const auto big = japanese ? makeJapaneseBoldFont (18.0f).withExtraKerningFactor (0.08f)
                              : makeSansFont (15.0f, juce::Font::bold).withExtraKerningFactor (0.16f);

    InstStatusLayout layout;
    layout.centreX = area.getCentreX();
    // The text width is the area width less 80, capped at 520 and never negative.
    const int textWidth = std::max (0, std::min (520, area.getWidth() - 80));

    const juce::Colour light (0xffeaefe9), teal (0xff7cf2c8), muted (0xff828d85);
    const auto title = makeStatusParagraph ({ { texts.lead, light }, { texts.highlight, teal }, { texts.tail, light } }, big, (float) textWidth);
    const auto hint = makeStatusParagraph ({ { texts.body, muted } }, small, (float) textWidth);

    layout.titleLayout.createLayout (title, (float) textWidth);
    layout.titleLayout.recalculateSize(); // tight to its lines, the leftmost starting at 0
    // The hint is not tightened, so it keeps the full text width and centres through its own
    // justification.
    layout.hintLayout.createLayout (hint, (float) textWidth);
    const auto titleHeight = layout.titleLayout.getHeight();
    const auto hintHeight = layout.hintLayout.getHeight();

    // The block height is 44 (icon row) + title + 12 + hint + 26 + 40 (button), centred on the
    // area. For example, a centre of 316 with a title of 20 and a hint of 36 gives 316 - 178 / 2 =
    // 227.
    const auto top = (float) area.getCentreY() - (44.0f + titleHeight + 12.0f + hintHeight + 26.0f + 40.0f) / 2.0f;
    const auto left = (float) layout.centreX - (float) textWidth / 2.0f;
    // The button is at most 420 wide, narrower than the text when space allows.
    const int w = std::min (textWidth, 420);

    layout.iconArea = { (float) layout.centreX - 14.0f, (float) juce::roundToInt (top), 28.0f, 28.0f };
    layout.titleArea = { juce::roundToInt (left), juce::roundToInt (top + 44.0f), textWidth, juce::roundToInt (titleHeight) };
    layout.hintArea = { juce::roundToInt (left), juce::roundToInt (top + 44.0f + titleHeight + 12.0f), textWidth, juce::roundToInt (hintHeight) };
    // The button sits 26 units below the hint and is 40 tall, centred on centreX.
    layout.buttonArea = { juce::roundToInt ((float) layout.centreX - (float) w / 2.0f),
                          juce::roundToInt (top + 44.0f + titleHeight + 12.0f + hintHeight + 26.0f), w, 40 };
    return layout;
}


//==============================================================================
// Between the title band and the footer, the whole width.
juce::Rectangle<int> KestruneEditor::instStatusArea() const
{
    const int W = getWidth(), H = getHeight();
    const int top = std::min (H, 46);
    // For example, with H 612 this gives y 46 and height 566 - 26 = 540. The min calls keep the
    // height at zero or above on very small editors.
    return { 0, top, W, (H - top) - std::min (26, H - top) };
}

bool KestruneEditor::showsInstStatus() const
{
    // Shown only for the INST role, either when in conflict or when the target panel is closed.
    return currentRole() == KestruneProcessor::roleInst && (processor.roleConflict.load() || ! processor.instTargetUiOpen.load());
}

void KestruneEditor::paintInstStatus (juce::Graphics& g)
{
    // Only the non-conflict status is painted here; in a conflict this returns without drawing.
    if (! showsInstStatus() || processor.roleConflict.load())
        return;

    const auto layout = layoutInstStatusFor (instStatusArea(), false);

    // The icon: a thin grey ring with a dot.
    g.setColour (juce::Colour (0xff7e7f83));
    g.drawEllipse (layout.iconArea, 1.4f);
    // The dot is 5 units across, centred in the 28-unit icon ring.
    g.fillEllipse (juce::Rectangle<float> (5.0f, 5.0f).withCentre (layout.iconArea.getCentre()));

    // The title layout is tight to its lines: centre it in its area.
    const auto titleWidth = layout.titleLayout.getWidth();
    // Because the title layout is tight, it is drawn into a rectangle of its own width centred
    // inside titleArea.
    layout.titleLayout.draw (g, layout.titleArea.toFloat().withSizeKeepingCentre (titleWidth, (float) layout.titleArea.getHeight()));
    layout.hintLayout.draw (g, layout.hintArea.toFloat());
}
