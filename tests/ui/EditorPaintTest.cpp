// What the editor paints itself, read back from pictures of the editor at the rectangles its
// layout stored: row badges and level strips, the " dB" after a signed gain, the row highlight,
// the VOCAL panel badge, the partner strip's bars and captions, the quick start guide and the
// role-conflict notice. Linked processors live in this process; the timer is ticked by hand.

#include "editor/EditorGeometry.h"
#include "editor/KestruneEditor.h"
#include "persistence/AppSettings.h"
#include "support/ProcessorDriving.h"
#include "ui/Fonts.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"
#include "uisupport/Snapshot.h"

#include <gtest/gtest.h>

#include <memory>

struct KestruneEditorTestAccess
{
    static juce::Rectangle<int> inEditor (KestruneEditor& e, juce::Rectangle<int> r) { return e.getLocalArea (&e.sectionListContent, r); }
    static juce::Rectangle<int> badge (KestruneEditor& e, int row) { return inEditor (e, e.rowBadgeRects[(size_t) row]); }
    static juce::Rectangle<int> miniBar (KestruneEditor& e, int row) { return inEditor (e, e.rowMiniBarRects[(size_t) row]); }
    static juce::Rectangle<int> rowRect (KestruneEditor& e, int row) { return inEditor (e, e.rowRects[(size_t) row]); }
    static juce::Label& gainCell (KestruneEditor& e, int row) { return e.sectionCells[6][(size_t) row]; }
    static juce::Rectangle<int> vocalBadge (KestruneEditor& e) { return e.vocalBadgeRect; }
    static int captionTop (KestruneEditor& e) { return e.meterCaptionTop; }
    static size_t partnerCount (KestruneEditor& e) { return e.partnerMeters.size(); }
    static VocalMeterBar& partner (KestruneEditor& e, size_t i) { return *e.partnerMeters.at (i); }
    static juce::Viewport& sectionList (KestruneEditor& e) { return e.sectionListViewport; }
};

namespace
{
using Access = KestruneEditorTestAccess;
using namespace processordriving;

const uitest::ScopedTempHome home;

constexpr juce::uint32 background = 0xff0e1217, panel = 0xff181a1d, track = 0xff242b26, teal = 0xff7cf2c8, orange = 0xffe0922f,
                       grey = 0xff7e7f83, muted = 0xff828d85, green = 0xff3ecf82, red = 0xffcc4444, yellow = 0xfff5d54a, text = 0xffeaefe9;
constexpr int inst = KestruneProcessor::roleInst, vocal = KestruneProcessor::roleVocal;

void learned (KestruneProcessor& p, int section, float self, float partner)
{
    auto& record = p.sections[(size_t) section];
    record.selfLufs = self;
    record.partnerLufs = partner;
    record.gainDb = partner - self;
    record.seconds = record.analysisSeconds = 10.0f;
    record.frozen = true;
}

int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour, int tolerance = 24)
{
    return uitest::countPixels (image, area, juce::Colour (colour), tolerance);
}

// An INST and VOCALs linked through the registry.
struct LinkedGroup
{
    explicit LinkedGroup (int vocals)
    {
        setRole (instProcessor, inst);

        for (int i = 0; i < vocals; ++i)
        {
            vocalProcessors.push_back (std::make_unique<KestruneProcessor>());
            setRole (*vocalProcessors.back(), vocal);
        }
    }

    std::unique_ptr<KestruneEditor> open (KestruneProcessor& processor, int ticks = 2)
    {
        auto editor = std::make_unique<KestruneEditor> (processor);
        editor->refreshClock = [] { return 250u; };

        for (int i = 0; i < ticks; ++i)
            editor->timerCallback();

        return editor;
    }

    KestruneProcessor instProcessor;
    std::vector<std::unique_ptr<KestruneProcessor>> vocalProcessors;
};

//==============================================================================
TEST (EditorPaint, SidebarRowsShowTheirStateInBadgeStripAndHighlight)
{
    LinkedGroup group (1);
    auto& p = *group.vocalProcessors.front();
    p.numSections = 5;
    learned (p, 0, -24.0f, -18.0f);  // A: complete, raised by 6 dB, link group 2
    p.sections[0].linkGroup = 2;
    learned (p, 1, -14.0f, -19.0f);  // B: complete, lowered by 5 dB
    learned (p, 2, -20.0f, -120.0f); // C: one side only, not complete
    p.displayedSection = 3;          // D: shown
    p.linkSlot->vocalEntries[4].learning = true; // E: learning

    auto editor = group.open (p);
    const auto image = uitest::renderComponent (*editor);
    uitest::saveArtefact (image, "EditorPaint-rows");

    // Badge bodies, sampled at the middle of the left edge inside the corner.
    const auto body = [&] (int row) { const auto b = Access::badge (*editor, row); return uitest::pixelAt (image, (float) b.getX() + 4.0f, (float) b.getCentreY()); };
    EXPECT_TRUE (uitest::coloursClose (body (0), juce::Colour (0xff1f2226))) << body (0).toDisplayString (true);
    EXPECT_TRUE (uitest::coloursClose (body (4), juce::Colour (orange))); // learning wins over shown
    EXPECT_FALSE (uitest::coloursClose (body (2), juce::Colour (grey), 40)); // only a dashed outline
    EXPECT_GT (pixelsNear (image, Access::badge (*editor, 2), grey), 0);
    EXPECT_GT (pixelsNear (image, Access::badge (*editor, 0).withWidth (2), green), 0);  // the link ring
    EXPECT_EQ (pixelsNear (image, Access::badge (*editor, 1).withWidth (2), green), 0);

    // Level strips span -30..-10 dB: A teal to -24 then orange up to -18; B teal to -14 then grey back to -19.
    const auto at = [&] (int row, float fraction)
    {
        const auto bar = Access::miniBar (*editor, row).toFloat();
        return uitest::pixelAt (image, bar.getX() + bar.getWidth() * fraction, bar.getY() + 1.0f);
    };
    const auto over = [] (juce::uint32 colour) { return uitest::blended (juce::Colour (track), juce::Colour (colour)); };
    EXPECT_TRUE (uitest::coloursClose (at (0, 0.15f), over (0xf27cf2c8)));
    EXPECT_TRUE (uitest::coloursClose (at (0, 0.45f), over (0xebe0922f)));
    EXPECT_TRUE (uitest::coloursClose (at (0, 0.85f), juce::Colour (track)));
    EXPECT_TRUE (uitest::coloursClose (at (1, 0.40f), over (0xf27cf2c8)));
    EXPECT_TRUE (uitest::coloursClose (at (1, 0.67f), juce::Colour (0xff4a4d51)));
    EXPECT_TRUE (uitest::coloursClose (at (1, 0.90f), juce::Colour (track)));
    EXPECT_TRUE (uitest::coloursClose (at (2, 0.15f), juce::Colour (track))); // not complete: an empty strip

    // " dB" follows a signed gain ("+6.0") and not a dash.
    const auto unitArea = [&] (int row)
    {
        const auto& cell = Access::gainCell (*editor, row);
        const int tw = juce::roundToInt (makeMonoFont (16.0f, juce::Font::bold).getStringWidthFloat (cell.getText()));
        return editor->getLocalArea (cell.getParentComponent(), cell.getBounds()).withTrimmedLeft (tw + 4).withWidth (22);
    };
    ASSERT_EQ (Access::gainCell (*editor, 0).getText(), "+6.0");
    EXPECT_GT (pixelsNear (image, unitArea (0), text, 40), 0);
    EXPECT_EQ (pixelsNear (image, unitArea (2), text, 40) + pixelsNear (image, unitArea (2), grey, 40), 0);

    // The learning row is tinted orange inside its outline, the others not at all.
    const auto inside = [&] (int row) { const auto r = Access::rowRect (*editor, row); return uitest::pixelAt (image, (float) r.getX() + 3.0f, (float) r.getCentreY()); };
    const auto tint = [] (juce::uint32 colour) { return uitest::blended (juce::Colour (panel), juce::Colour (colour).withAlpha ((juce::uint8) 0x1f)); };
    EXPECT_TRUE (uitest::coloursClose (inside (4), tint (orange)));
    EXPECT_TRUE (uitest::coloursClose (inside (0), juce::Colour (panel)));
    EXPECT_TRUE (uitest::coloursClose (inside (3), juce::Colour (panel)));

    // Without a learn the shown section D takes the teal badge and tint.
    p.linkSlot->vocalEntries[4].learning = false;
    p.displayedSection = 3;
    editor->timerCallback();
    editor->timerCallback();
    const auto idle = uitest::renderComponent (*editor);
    const auto b = Access::badge (*editor, 3);
    const auto r = Access::rowRect (*editor, 3);
    EXPECT_TRUE (uitest::coloursClose (uitest::pixelAt (idle, (float) b.getX() + 4.0f, (float) b.getCentreY()), juce::Colour (teal)));
    EXPECT_TRUE (uitest::coloursClose (uitest::pixelAt (idle, (float) r.getX() + 3.0f, (float) r.getCentreY()), tint (teal)));
}

TEST (EditorPaint, VocalPanelBadgeShowsTheShownSection)
{
    LinkedGroup group (1);
    auto& p = *group.vocalProcessors.front();
    learned (p, 1, -20.0f, -18.0f);
    p.displayedSection = 1;
    auto editor = group.open (p);
    const auto image = uitest::renderComponent (*editor);

    const auto badge = Access::vocalBadge (*editor);
    ASSERT_FALSE (badge.isEmpty());
    EXPECT_TRUE (uitest::coloursClose (uitest::pixelAt (image, (float) badge.getX() + 5.0f, (float) badge.getCentreY()), juce::Colour (teal)));
    EXPECT_GT (pixelsNear (image, badge, background, 8), 20); // the dark letter
}

// Three peer VOCALs, one hidden: two bars in the first two palette colours, each captioned,
// the window two bars wider; leaving the VOCAL role removes them.
TEST (EditorPaint, PartnerStripShowsEveryShownPeerWithItsColourAndCaption)
{
    LinkedGroup group (4);
    auto& own = *group.vocalProcessors[0];
    group.vocalProcessors[1]->setInstanceName (juce::String (juce::CharPointer_UTF8 ("\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\xa9\xe3\x82\xb9")));
    group.vocalProcessors[2]->setInstanceName ("Harmony");
    own.hiddenVocalMask = 1 << (group.vocalProcessors[2]->linkSlot->vocalNumber.load() - 1);

    for (size_t i = 1; i < 4; ++i)
    {
        auto& slot = *group.vocalProcessors[i]->linkSlot;
        slot.shortTermLufs = slot.momentaryLufs = slot.shortTermAfterGain = slot.momentaryAfterGain = -12.0f;
    }

    AppSettings::getInstance()->setMeterRange (-120.0f, 10.0f); // out of range: read back as -100..0

    auto editor = group.open (own, 3);
    ASSERT_EQ (Access::partnerCount (*editor), 2u);
    EXPECT_EQ (editor->getWidth(), 972 + 2 * (30 + 10));

    const auto image = uitest::renderComponent (*editor);
    uitest::saveArtefact (image, "EditorPaint-partner-strip");

    const juce::uint32 palette[] { 0xff5ab4f0, 0xfff5d54a };

    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE ("bar " + std::to_string (i));
        auto& bar = Access::partner (*editor, i);
        EXPECT_TRUE (bar.useCustomColour);
        EXPECT_EQ (bar.customColour.getARGB(), palette[i]);
        EXPECT_EQ (bar.barWidth, 30.0f);
        EXPECT_EQ (bar.rangeMin, -100.0f);
        EXPECT_EQ (bar.rangeMax, 0.0f);
        EXPECT_FALSE (bar.showScale);
        EXPECT_GT (pixelsNear (image, bar.getBounds(), palette[i], 40), 50); // the level in the bar's colour
        EXPECT_GT (pixelsNear (image, { bar.getX(), Access::captionTop (*editor), bar.getWidth(), 18 }, grey, 40), 5);
    }

    // The own meter and the INST meter are captioned too.
    EXPECT_GT (pixelsNear (image, { 0, Access::captionTop (*editor), editor->getWidth(), 18 }, grey, 40),
               pixelsNear (image, { Access::partner (*editor, 0).getX(), Access::captionTop (*editor), 2 * 40, 18 }, grey, 40));

    // Shift-click on a bar resets only the peer that bar shows: the hidden peer sits between
    // the two shown ones, so the second bar shows the third peer.
    const auto epochOf = [&] (size_t i) { return group.vocalProcessors[i]->linkSlot->meterResetEpoch.load(); };
    const int before[] = { epochOf (1), epochOf (2), epochOf (3) };
    auto& secondBar = Access::partner (*editor, 1);
    uitest::shiftClick (secondBar, secondBar.getLocalBounds().getCentre().toFloat());
    EXPECT_EQ (epochOf (1), before[0]);
    EXPECT_EQ (epochOf (2), before[1]);
    EXPECT_EQ (epochOf (3), before[2] + 1);

    setRole (own, inst);
    editor->timerCallback();
    EXPECT_EQ (Access::partnerCount (*editor), 0u);
    EXPECT_EQ (editor->getWidth(), 972);
}

// The guide of an instance without a role: title, three teal step dots on a rail and two yellow
// bullets in a column of at most 520 px centred in the window; Japanese lines stay inside it too.
TEST (EditorPaint, QuickStartGuideStaysInItsCentredColumn)
{
    for (const int language : { 0, 1 })
    {
        SCOPED_TRACE (language == 1 ? "Japanese" : "English");
        KestruneProcessor p;
        p.tooltipLang = language;
        auto editor = std::make_unique<KestruneEditor> (p);
        editor->timerCallback();
        const auto image = uitest::renderComponent (*editor);
        uitest::saveArtefact (image, language == 1 ? "EditorPaint-guide-ja" : "EditorPaint-guide-en");

        const int left = editor->getWidth() / 2 - 260;
        const juce::Rectangle<int> content (0, 46, editor->getWidth(), editor->getHeight() - 46 - 26);
        const auto bullets = content.withX (left).withWidth (14);
        const auto body = content.withX (left + 28).withWidth (520 - 28);

        EXPECT_GT (pixelsNear (image, bullets, teal, 8), 3 * 40);  // three dots of 9 px
        EXPECT_GT (pixelsNear (image, bullets, yellow, 8), 2 * 40); // two bullets of 9 px
        EXPECT_GT (pixelsNear (image, content.withX (left).withWidth (520), text, 24), 100); // the title
        EXPECT_GT (pixelsNear (image, body, muted, 24), 200);

        // Below the language toggles nothing of the guide reaches past the column on either side.
        const auto below = content.withTrimmedTop (60);
        EXPECT_EQ (pixelsNear (image, below.withWidth (left), muted, 24), 0);
        EXPECT_EQ (pixelsNear (image, below.withTrimmedLeft (left + 520), muted, 24), 0);
    }
}

// A second INST shows the conflict notice (red headline, grey ring); the first shows its status.
TEST (EditorPaint, SecondInstShowsTheConflictNotice)
{
    LinkedGroup group (1);
    KestruneProcessor second;
    setRole (second, inst);
    ASSERT_TRUE (second.roleConflict.load());

    auto conflicted = group.open (second);
    auto plain = group.open (group.instProcessor);
    const auto conflictImage = uitest::renderComponent (*conflicted);
    const auto plainImage = uitest::renderComponent (*plain);
    uitest::saveArtefact (conflictImage, "EditorPaint-conflict");

    const juce::Rectangle<int> content (0, 46, conflicted->getWidth(), conflicted->getHeight() - 46 - 26);
    const auto middle = content.withSizeKeepingCentre (520, content.getHeight());
    EXPECT_GT (pixelsNear (conflictImage, middle, red, 24), 50);
    EXPECT_GT (pixelsNear (conflictImage, content.withSizeKeepingCentre (30, content.getHeight()), grey, 24), 20); // the ring
    EXPECT_GT (pixelsNear (conflictImage, middle, muted, 24), 50);
    EXPECT_EQ (pixelsNear (plainImage, middle, red, 24), 0);
}

// The Japanese status text has no spaces to wrap at: it breaks between characters and fills
// each line. The headline keeps its highlight in teal wherever its lines break.
TEST (EditorPaint, JapaneseInstStatusFillsItsLines)
{
    KestruneProcessor p;
    setRole (p, inst);
    p.tooltipLang = 1;
    KestruneEditor editor (p);
    editor.timerCallback();

    for (const int width : { 972, 420 })
    {
        SCOPED_TRACE ("area width " + std::to_string (width));
        const auto textWidth = (float) std::min (520, width - 80);
        const auto layout = editor.layoutInstStatus ({ 0, 46, width, 540 });

        const auto& hint = layout.hintLayout;
        ASSERT_GE (hint.getNumLines(), 2);
        const auto glyph = makeJapaneseFont (15.5f).getHeight(); // about one character's width

        for (int i = 0; i < hint.getNumLines(); ++i)
        {
            const auto lineWidth = hint.getLine (i).getLineBoundsX().getLength();
            EXPECT_LE (lineWidth, textWidth) << "line " << i;

            if (i < hint.getNumLines() - 1)
                EXPECT_GT (lineWidth, textWidth - 2.0f * glyph) << "line " << i << " ends early";
        }

        // Every character of the headline is drawn in its piece's colour.
        juce::String headline;
        bool tealInst = false;

        for (int i = 0; i < layout.titleLayout.getNumLines(); ++i)
            for (auto* run : layout.titleLayout.getLine (i).runs)
                tealInst = tealInst || (run->colour == juce::Colour (teal) && run->glyphs.size() == 4);

        EXPECT_TRUE (tealInst) << "INST in the accent colour";
    }
}

TEST (EditorPaint, StatusParagraphHandsBreaksBackToItsPieces)
{
    const juce::Colour a (0xff111111), b (0xff222222);
    const juce::String lead (juce::CharPointer_UTF8 ("\xe3\x81\x93\xe3\x81\xae\xe3\x82\xa4\xe3\x83\xb3\xe3\x82\xb9\xe3\x82\xbf\xe3\x83\xb3\xe3\x82\xb9\xe3\x81\xaf "));
    const juce::String tail (juce::CharPointer_UTF8 (" \xe3\x81\xab\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x99"));
    const auto font = makeJapaneseBoldFont (18.0f);

    for (const float width : { 1000.0f, 200.0f, 90.0f, 40.0f })
    {
        SCOPED_TRACE (width);
        const auto paragraph = makeStatusParagraph ({ { lead, a }, { "INST", b }, { tail, a } }, font, width);

        juce::String joined;
        for (int i = 0; i < paragraph.getNumAttributes(); ++i)
        {
            const auto& attribute = paragraph.getAttribute (i);
            const auto piece = paragraph.getText().substring (attribute.range.getStart(), attribute.range.getEnd());
            joined += piece;
            EXPECT_EQ (attribute.colour, piece.contains ("INST") || piece.containsChar ('I') ? b : a) << piece;
        }

        // Breaks stand between characters or in place of spaces; nothing else changes.
        EXPECT_EQ (joined.removeCharacters ("\n "), (lead + "INST" + tail).removeCharacters (" "));
        EXPECT_EQ (width >= 1000.0f, ! joined.containsChar ('\n'));
    }
}

// All 16 sections do not fit the sidebar: the list scrolls, and its scroll bar runs beside
// the rows, never over their ends, at the top and at the end of the list.
TEST (EditorPaint, SectionListScrollBarRunsBesideTheRows)
{
    LinkedGroup group (1);
    auto& p = *group.vocalProcessors.front();
    ASSERT_EQ (p.numSections.load(), 16);
    auto editor = group.open (p);
    auto& list = Access::sectionList (*editor);
    const auto& bar = list.getVerticalScrollBar();
    ASSERT_TRUE (bar.isVisible());

    for (const bool atEnd : { false, true })
    {
        SCOPED_TRACE (atEnd ? "scrolled to the end" : "at the top");
        list.setViewPosition (0, atEnd ? list.getViewedComponent()->getHeight() : 0);
        const auto barArea = editor->getLocalArea (&list, bar.getBounds());
        int rowsShown = 0;

        for (int row = 0; row < 16; ++row)
        {
            const auto shown = Access::rowRect (*editor, row).getIntersection (list.getBounds());

            if (shown.isEmpty())
                continue;

            ++rowsShown;
            EXPECT_LE (shown.getRight(), barArea.getX() - 8) << "row " << row;
        }

        EXPECT_GE (rowsShown, 9);
    }
}
} // namespace
