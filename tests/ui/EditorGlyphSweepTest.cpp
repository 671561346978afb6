// Every label and button the editor shows, in every language, role, measurement mode and learn
// state, is drawn in a face that has a glyph for each of its characters: the framework has no
// font fallback, so a Japanese text in a Latin face shows boxes.

#include "editor/KestruneEditor.h"
#include "support/ProcessorDriving.h"
#include "ui/Fonts.h"
#include "ui/TabLooks.h"
#include "uisupport/GlyphCheck.h"
#include "uisupport/ScopedTempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace processordriving;

// Built before any test runs, as a namespace-scope object, and kept for the whole process.
const uitest::ScopedTempHome home;

constexpr int none = KestruneProcessor::roleNone, inst = KestruneProcessor::roleInst, vocal = KestruneProcessor::roleVocal;

// Reads the bytes as UTF-8, so the escaped literals below become the multi-byte characters they
// encode rather than one character per byte.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// The font a button's text is drawn in, as its painting picks it.
juce::Font drawnFont (juce::Button& button)
{
    const auto text = button.getButtonText();
    const auto height = button.getHeight();

    // The checks run in order and the first match decides: a button drawn with the language
    // toggle's look-and-feel gets the toggle font whatever its class, and only buttons matching
    // none of the cases fall through to the 15-pt bold mono face at the end.
    if (dynamic_cast<LangToggleLF*> (&button.getLookAndFeel()) != nullptr)
        return LangToggleLF::toggleFont();

    // Tab text picks its face from the text itself and the button's height.
    if (dynamic_cast<RoleTabButton*> (&button) != nullptr)
        return RoleTabLF::tabFont (text, (float) height);

    if (dynamic_cast<ProgressButton*> (&button) != nullptr || dynamic_cast<PrimaryCtaButton*> (&button) != nullptr)
        return makeSansFont (15.0f, juce::Font::bold);

    // Remaining text buttons ask their look-and-feel, with the button's height, as their painting
    // does.
    if (auto* textButton = dynamic_cast<juce::TextButton*> (&button))
        return button.getLookAndFeel().getTextButtonFont (*textButton, height);

    return makeMonoFont (15.0f, juce::Font::bold);
}

// Walks from the component up to the editor, checking each step but not the editor itself; a
// hidden or zero-sized ancestor, or reaching a null parent because the component is not inside the
// editor, counts as not shown.
bool shownIn (const juce::Component& component, const juce::Component& editor)
{
    for (auto* c = &component; c != &editor; c = c->getParentComponent())
        if (c == nullptr || ! c->isVisible() || c->getWidth() <= 0 || c->getHeight() <= 0)
            return false;

    return true;
}

// "where: text" for every shown label or button whose face lacks one of its characters.
void collectBoxes (juce::Component& component, const juce::Component& editor, juce::StringArray& out)
{
    // Recurses into every child, shown or not; hidden subtrees add nothing because shownIn fails
    // for each descendant of a hidden parent.
    for (auto* child : component.getChildren())
    {
        if (shownIn (*child, editor))
        {
            // text is assigned inside the call, so the message names exactly the text that was
            // checked; children that are neither labels nor buttons leave missing empty and add
            // nothing.
            juce::String text, missing;

            if (auto* label = dynamic_cast<juce::Label*> (child))
                missing = uitest::missingGlyphs (label->getLookAndFeel().getLabelFont (*label), text = label->getText());
            else if (auto* button = dynamic_cast<juce::Button*> (child))
                missing = uitest::missingGlyphs (drawnFont (*button), text = button->getButtonText());

            if (missing.isNotEmpty())
                out.add (child->getName() + " \"" + text + "\" lacks " + missing);
        }

        collectBoxes (*child, editor, out);
    }
}

// One editor state: a trace name, the role given last to the shown processor, a setUp that edits
// the three processors directly, and which of them the editor is opened on.
struct State
{
    const char* what;
    int role;
    std::function<void (KestruneProcessor& inst, KestruneProcessor& vocal, KestruneProcessor& spare)> setUp;
    int shown; // 0 the INST, 1 the VOCAL, 2 the spare
};

TEST (EditorGlyphSweep, EveryShownTextHasItsGlyphsInEveryState)
{
    const State states[] {
        { "no role", none, [] (auto&, auto&, auto&) {}, 0 },
        { "INST status", inst, [] (auto&, auto&, auto&) {}, 0 },
        { "INST target panel", inst, [] (auto& i, auto&, auto&) { i.instTargetUiOpen = true; }, 0 },
        { "INST learning", inst, [] (auto& i, auto&, auto&) { i.instTargetUiOpen = true; i.instLearnRunning = true; }, 0 },
        { "INST learned", inst, [] (auto& i, auto&, auto&) { i.instTargetUiOpen = true; i.instFrozen = true; i.instMeasuredLufs = -16.0f; }, 0 },
        { "second INST", inst, [] (auto&, auto&, auto& spare) { setRole (spare, inst); }, 2 },
        { "VOCAL learned", vocal, [] (auto&, auto& v, auto&)
          {
              // A fully measured, frozen first section, so learned values are on screen.
              v.sections[0].selfLufs = -21.0f;
              v.sections[0].partnerLufs = -18.0f;
              v.sections[0].seconds = v.sections[0].analysisSeconds = 9.0f;
              v.sections[0].frozen = true;
          }, 1 },
        { "VOCAL learning", vocal, [] (auto&, auto& v, auto&) { v.linkSlot->vocalEntries[0].learning = true; }, 1 },
        { "VOCAL armed", vocal, [] (auto&, auto& v, auto&) { v.learnArmed = true; }, 1 },
        { "VOCAL to re-measure", vocal, [] (auto&, auto& v, auto&) { v.sections[0].needsRemeasure = true; }, 1 },
        { "VOCAL named in Japanese, with a peer", vocal, [] (auto&, auto& v, auto& spare)
          {
              // A second VOCAL peer, and instance names built from the escaped UTF-8 bytes for
              // both, so the name and peer texts need glyphs beyond a Latin face.
              setRole (spare, vocal);
              spare.setInstanceName (utf8 ("\xe3\x82\xb3\xe3\x83\xbc\xe3\x83\xa9\xe3\x82\xb9"));
              v.setInstanceName (utf8 ("\xe3\x83\xaa\xe3\x83\xbc\xe3\x83\x89"));
          }, 1 },
    };

    // Eleven states, two languages and three measurement modes: 66 editors, each on fresh
    // processors.
    for (const auto& state : states)
        for (int language : { 0, 1 })
            for (int mode : { 0, 1, 2 })
            {
                SCOPED_TRACE (juce::String (state.what) + ", language " + juce::String (language) + ", mode " + juce::String (mode));
                // New processors for every combination, so no state carries over from the previous
                // run.
                KestruneProcessor instProcessor, vocalProcessor, spare;
                setRole (instProcessor, inst);
                setRole (vocalProcessor, vocal);
                // setUp runs after both roles are set, and the shown processor's role is set again
                // afterwards, so it ends in state.role whatever setUp changed.
                state.setUp (instProcessor, vocalProcessor, spare);
                auto& shown = state.shown == 0 ? instProcessor : state.shown == 1 ? vocalProcessor : spare;
                setRole (shown, state.role);
                shown.tooltipLang = language;
                shown.measMode = mode;

                {
                    KestruneEditor editor (shown);
                    // Called directly, with no running timer or message loop, to bring the shown
                    // texts up to the processor's state before the sweep.
                    editor.timerCallback();
                    editor.timerCallback();

                    juce::StringArray boxes;
                    // The editor is both the root of the search and the stopping point of each
                    // ancestor walk.
                    collectBoxes (editor, editor, boxes);
                    EXPECT_TRUE (boxes.isEmpty()) << boxes.joinIntoString ("\n");
                }

                instProcessor.instLearnRunning = false; // no audio thread finishes it
            }
}
} // namespace
