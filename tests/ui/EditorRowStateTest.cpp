// The display state the editor computes for one section row from the section record, the own
// link slot's learn entry and the shown section.

#include "editor/KestruneEditor.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// Built once at namespace scope, so it is in place before any test body runs and stays for all of
// them.
const uitest::ScopedTempHome home;

// Per-case input: the section record's fields, followed by the own link slot's learn flag and
// learn time.
struct Record
{
    bool frozen;
    float self, partner, seconds, analysed;
    bool learning;
    float learnSeconds;
};

// Per-case expected output of computeSectionRowState for one section index.
struct RowCase
{
    const char* what;
    int index;
    Record record;
    bool hasVocal, hasInst, complete, shown, learning;
    float seconds, displaySeconds;
};

TEST (EditorRowState, FieldsFollowRecordLearnEntryAndShownSection)
{
    KestruneProcessor processor;
    KestruneEditor editor (processor); // shows section A (index 0)

    // Worked rows: section A is shown, so an analysed length of 8 is displayed. Row 1 is not shown
    // and keeps the learn length of 10. A self level of -120 clears hasVocal. An analysed length
    // of 0.05 is too short, so the displayed value falls back to 9.
    const RowCase cases[] {
        { "learned, shown: the analysed length", 0, { true, -20.0f, -18.0f, 10.0f, 8.0f, false, 0.0f }, true, true, true, true, false, 10.0f, 8.0f },
        { "learned, not shown: the learn length", 1, { true, -20.0f, -18.0f, 10.0f, 8.0f, false, 0.0f }, true, true, true, false, false, 10.0f, 10.0f },
        { "not learned: levels do not count", 2, { false, -20.0f, -18.0f, 10.0f, 8.0f, false, 0.0f }, false, false, false, false, false, 10.0f, 0.0f },
        { "learning: the live learn time", 3, { false, -120.0f, -120.0f, 0.0f, 0.0f, true, 4.5f }, false, false, false, false, true, 4.5f, 4.5f },
        { "learned without a VOCAL level", 4, { true, -120.0f, -18.0f, 6.0f, 0.0f, false, 0.0f }, false, true, false, false, false, 6.0f, 6.0f },
        { "shown but analysed length too short", 0, { true, -20.0f, -18.0f, 9.0f, 0.05f, false, 0.0f }, true, true, true, true, false, 9.0f, 9.0f },
    };

    // Each case writes every field it uses, so reusing index 0 carries nothing over from the
    // earlier case.
    for (const auto& c : cases)
    {
        auto& section = processor.sections[(size_t) c.index];
        section.frozen = c.record.frozen;
        section.selfLufs = c.record.self;
        section.partnerLufs = c.record.partner;
        section.seconds = c.record.seconds;
        section.analysisSeconds = c.record.analysed;
        processor.linkSlot->vocalEntries[(size_t) c.index].learning = c.record.learning;
        processor.linkSlot->vocalEntries[(size_t) c.index].seconds = c.record.learnSeconds;

        const auto row = editor.computeSectionRowState (c.index);
        SCOPED_TRACE (c.what);
        EXPECT_EQ (row.index, c.index);
        EXPECT_EQ (row.hasVocal, c.hasVocal);
        EXPECT_EQ (row.hasInst, c.hasInst);
        EXPECT_EQ (row.complete, c.complete);
        EXPECT_EQ (row.shown, c.shown);
        EXPECT_EQ (row.learning, c.learning);
        EXPECT_FLOAT_EQ (row.seconds, c.seconds);
        EXPECT_FLOAT_EQ (row.displaySeconds, c.displaySeconds);
    }
}

TEST (EditorRowState, ChangedLevelsAreReportedOnceEachNaNIncluded)
{
    KestruneProcessor processor;
    KestruneEditor editor (processor);
    // The first refresh fills the cache; its result is not checked.
    editor.refreshSectionRows();
    EXPECT_FALSE (editor.refreshSectionRows()) << "nothing changed since the last refresh";

    processor.sections[5].selfLufs = -21.0f;
    // The change is reported on one refresh, and the one after it reports nothing.
    EXPECT_TRUE (editor.refreshSectionRows());
    EXPECT_FALSE (editor.refreshSectionRows());

    processor.sections[5].gainDb = std::numeric_limits<float>::quiet_NaN();
    // gainDb is NaN, which never compares equal to itself, so every refresh reports a change.
    EXPECT_TRUE (editor.refreshSectionRows());
    EXPECT_TRUE (editor.refreshSectionRows()) << "a NaN never equals its cached copy";
}
} // namespace
