/*
 * Tests the custom weighting preset store: saving and deleting through AppSettings under the name
 * rules, parsing preset XML into bands with defaults and clamping, and writing XML that reads back
 * equal. The name-rule table saves into a fresh temporary settings file for each case, then
 * reopens the file to compare the stored list. The last test starts two child processes of this
 * same executable that save into one shared file at the same time, and checks that every preset
 * from both survives.
 */
#include "persistence/AppSettings.h"
#include "persistence/CustomWeightingPresetStore.h"
#include "support/SettingsTestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using settingstest::TempFolder;

namespace
{
    // A recognisable preset: Flat with band 3 as a bell of the given gain.
    CustomWeightedRmsSettings bellWithGain (double gainDb)
    {
        // Only band 3's gain varies, and describe prints it, so the gain shows which save a stored
        // preset came from.
        auto s = makeFlatCustomWeighting();
        s.bands[3].enabled = true;
        s.bands[3].gainDb = gainDb;
        return s;
    }

    // Formats presets as name:gain of band 3, comma-joined in stored order, for example
    // "Alpha:2,beta:1".
    juce::String describe (const std::vector<CustomRmsPreset>& presets)
    {
        juce::StringArray items;
        for (const auto& p : presets)
            items.add (p.name + ":" + juce::String (p.settings.bands[3].gainDb));
        return items.joinIntoString (",");
    }

    CustomWeightedRmsBand band (bool enabled, int type, double frequencyHz, double gainDb, double q, double slope)
    {
        CustomWeightedRmsBand b;
        b.enabled = enabled;
        b.type = type;
        b.frequencyHz = frequencyHz;
        b.gainDb = gainDb;
        b.q = q;
        b.slopeDbPerOct = slope;
        return b;
    }

    // Wraps preset elements in the XML declaration and the customWeightedRmsPresets root element.
    juce::String presetText (const juce::String& presets)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<customWeightedRmsPresets>" + presets + "</customWeightedRmsPresets>";
    }

    // 48 copies of one character each. The next line's character takes four UTF-8 bytes, so the
    // table checks the 48 limit in code points rather than in bytes or UTF-16 units.
    const juce::String japanese48 = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe5\xa3\xb0"), 48);        // 声
    const juce::String supplementary48 = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xf0\xa0\xae\xb7"), 48); // 𠮷
}

//==============================================================================
TEST (CustomRmsPresetStore, NameRulesAndOrdering)
{
    enum class Op { save, remove };

    struct Step
    {
        Op op;
        juce::String name;
        double gainDb;
        bool expectedResult;
    };

    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        // An empty string means no preset was read back.
        juce::String expected;   // the stored list, read back from the file
        // False when every step is refused; the settings file must then not exist at all.
        bool fileWritten;
    };

    // 48 ASCII letters, exactly at the limit.
    const auto a48 = juce::String::repeatedString ("a", 48);

    // Case-folding row traced: " BRIGHT " replaces "bright", and the stored name takes the new
    // spelling with the blanks trimmed, so the list reads BRIGHT:2.
    const Case cases[] = {
        { "blanks around a name are trimmed", { { Op::save, "  Warm vocal \t", 1, true } }, "Warm vocal:1", true },
        { "other letter case replaces and takes the new spelling",
          { { Op::save, "bright", 1, true }, { Op::save, " BRIGHT ", 2, true } }, "BRIGHT:2", true },
        { "factory names in any letter case are refused",
          { { Op::save, "standard k", 1, false }, { Op::save, "FLAT", 1, false }, { Op::save, " Flat ", 1, false },
            { Op::save, "sTaNdArD K", 1, false } }, "", false },
        { "empty and blank names are refused", { { Op::save, "", 1, false }, { Op::save, " \t ", 1, false } }, "", false },
        { "48 code points fit, 49 do not",
          { { Op::save, a48 + "a", 1, false }, { Op::save, a48, 2, true },
            { Op::save, japanese48 + japanese48.substring (0, 1), 3, false }, { Op::save, " " + japanese48 + " ", 4, true },
            { Op::save, supplementary48, 5, true } },
          a48 + ":2," + japanese48 + ":4," + supplementary48 + ":5", true },
        { "sorted by name ignoring case",
          { { Op::save, "beta", 1, true }, { Op::save, "Alpha", 2, true }, { Op::save, "gamma", 3, true } },
          "Alpha:2,beta:1,gamma:3", true },
        { "deleting matches ignoring case and blanks",
          { { Op::save, "Alpha", 1, true }, { Op::save, "beta", 2, true }, { Op::remove, " ALPHA ", 0, true },
            { Op::remove, "alpha", 0, false } }, "beta:2", true },
        { "deleting an unknown name changes nothing", { { Op::remove, "zeta", 0, false } }, "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new folder for each case, so no case sees another case's file.
        TempFolder folder;

        {
            // The inner scope ends this AppSettings before the file is checked and reopened, so
            // the reopened instance sees only what was written to the file.
            AppSettings settings (folder.settingsFile());

            for (const auto& step : c.steps)
            {
                // Save reports whether the name was accepted, and delete whether a preset of that
                // name was found.
                const auto result = step.op == Op::save ? settings.saveCustomRmsPreset (step.name, bellWithGain (step.gainDb))
                                                        : settings.deleteCustomRmsPreset (step.name);
                EXPECT_EQ (result, step.expectedResult) << step.name;
            }
        }

        EXPECT_EQ (folder.settingsFile().exists(), c.fileWritten);
        // Reading through a second instance shows that the list was persisted to the file.
        AppSettings reopened (folder.settingsFile());
        EXPECT_EQ (describe (reopened.loadCustomRmsPresets()), c.expected);
    }
}

TEST (CustomRmsPresetText, ReadingTakesDefaultsForWhatIsMissingOrBad)
{
    const auto flat = makeFlatCustomWeighting();
    const auto name60 = juce::String::repeatedString ("n", 60);

    struct Case
    {
        const char* what;
        juce::String text;
        juce::String expectedNames;
        // -1 skips the band comparison, for cases about names or unreadable text.
        int bandIndex;                   // -1: no band to check
        CustomWeightedRmsBand expectedBand;
    };

    // Out-of-range row traced: type 9 becomes 5, 5 Hz becomes 20, 99 dB becomes 24, q 0 becomes
    // 0.1, and a slope of 12.34 becomes 12.3. Text where numbers belong leaves the band at the
    // defaults: disabled, type 2, 1000 Hz, 0 dB, q 0.70710678 and slope 12.
    const Case cases[] = {
        { "a slot without q takes the default q",
          presetText ("<preset name=\"A\"><slot index=\"3\" enabled=\"1\" type=\"2\" frequencyHz=\"500\" gainDb=\"3\" slopeDbPerOct=\"12\"/></preset>"),
          "A", 3, band (true, 2, 500, 3, 0.70710678, 12) },
        { "a missing slot stays as in Flat", presetText ("<preset name=\"A\"/>"), "A", 0, flat.bands[0] },
        { "text where numbers belong takes the defaults",
          presetText ("<preset name=\"A\"><slot index=\"1\" enabled=\"yes\" type=\"bell\" frequencyHz=\"loud\" gainDb=\"nan\" "
                      "q=\"abc\" slopeDbPerOct=\"\"/></preset>"),
          "A", 1, band (false, 2, 1000, 0, 0.70710678, 12) },
        { "values out of range are brought into range",
          presetText ("<preset name=\"A\"><slot index=\"4\" enabled=\"1\" type=\"9\" frequencyHz=\"5\" gainDb=\"99\" q=\"0\" "
                      "slopeDbPerOct=\"12.34\"/></preset>"),
          "A", 4, band (true, 5, 20, 24, 0.1, 12.3) },
        { "a later slot of the same index wins; bad indices are ignored",
          presetText ("<preset name=\"A\"><slot index=\"2\" gainDb=\"1\"/><slot index=\"2\" gainDb=\"2\"/>"
                      "<slot index=\"6\" gainDb=\"7\"/><slot index=\"-1\" gainDb=\"7\"/><slot index=\"1.5\" gainDb=\"7\"/>"
                      "<slot gainDb=\"7\"/><band index=\"1\" gainDb=\"7\"/></preset>"),
          "A", 2, band (false, 2, 1000, 2, 0.70710678, 12) },
        { "bad indices leave the other bands as in Flat",
          presetText ("<preset name=\"A\"><slot index=\"6\" gainDb=\"7\"/><slot index=\"1.5\" gainDb=\"7\"/></preset>"),
          "A", 1, flat.bands[1] },
        { "unnamed presets are dropped, factory names kept, long names cut",
          presetText ("<preset/><preset name=\" \"/><preset name=\"Flat\"/><other name=\"B\"/><preset name=\"" + name60 + "\"/>"),
          "Flat," + name60.substring (0, 48), -1, {} },
        { "empty text", "", "", -1, {} },
        { "not XML", "<<customWeightedRmsPresets", "", -1, {} },
        { "another root element", "<presets><preset name=\"A\"/></presets>", "", -1, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Reading applies fewer name rules than saving: a factory name such as Flat is kept, while
        // unnamed or blank presets are dropped and long names are cut to 48.
        const auto presets = presetsFromXml (c.text);

        juce::StringArray names;
        for (const auto& p : presets)
            names.add (p.name);
        EXPECT_EQ (names.joinIntoString (","), c.expectedNames);

        // The empty check keeps front() from being called on an empty result when parsing yields
        // nothing.
        if (c.bandIndex >= 0 && ! presets.empty())
        {
            EXPECT_TRUE (presets.front().settings.bands[(size_t) c.bandIndex] == c.expectedBand);
        }
    }
}

TEST (CustomRmsPresetText, WritingSanitisesAndReadsBackEqual)
{
    // Gain 40, 50000 Hz and slope 12.34 are all out of range. The expected read-back is these same
    // values passed through sanitizeCustomWeighting.
    auto wild = bellWithGain (40.0);
    wild.bands[0].frequencyHz = 50000.0;
    wild.bands[5].slopeDbPerOct = 12.34;

    // The blanks around the first name must be gone on read-back, giving "Standard copy".
    const std::vector<CustomRmsPreset> presets { { "  Standard copy ", makeStandardKCustomWeighting() }, { "Wild", wild } };
    const auto text = presetsToXml (presets);

    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // The band attributes appear in their fixed order.
    const auto firstSlot = text.fromFirstOccurrenceOf ("<slot", false, false).upToFirstOccurrenceOf ("/>", false, false);
    // Each attribute must appear after the previous one. indexOf gives -1 for a missing attribute,
    // which also fails the check because previous starts at -1.
    int previous = -1;
    for (auto* attribute : { "index=", "enabled=", "type=", "frequencyHz=", "gainDb=", "q=", "slopeDbPerOct=" })
    {
        const auto at = firstSlot.indexOf (attribute);
        EXPECT_GT (at, previous) << attribute;
        previous = at;
    }

    auto expectedWild = wild;
    sanitizeCustomWeighting (expectedWild);

    const auto readBack = presetsFromXml (text);
    ASSERT_EQ (readBack.size(), 2u);
    EXPECT_EQ (readBack[0].name, "Standard copy");
    EXPECT_TRUE (readBack[0].settings == makeStandardKCustomWeighting());
    EXPECT_EQ (readBack[1].name, "Wild");
    EXPECT_TRUE (readBack[1].settings == expectedWild);
}

//==============================================================================
// Two processes share one settings file. Each runs the worker below on its own
// names; neither may overwrite what the other saved meanwhile.
namespace
{
    // Carries "file|tag" to a child process; its presence marks that process as a worker.
    constexpr const char* workerVariable = "KESTRUNE_PRESET_WORKER";
    constexpr int presetsPerWorker = 30;

    // Zero-padding to two digits, as in left-07, keeps text order equal to number order for 0 to
    // 29.
    juce::String workerPresetName (const juce::String& tag, int i)
    {
        return tag + "-" + juce::String (i).paddedLeft ('0', 2);
    }

    // Both workers start saving together, so their writes really interleave.
    void waitForOtherWorker (const juce::File& folder, const juce::String& tag)
    {
        // Each worker leaves a ready-tag marker in the shared folder and waits until two markers
        // exist.
        folder.getChildFile ("ready-" + tag).create();

        // Gives up after 10000 polls of at least 1 ms each and saves anyway, so a worker that
        // never sees its partner still finishes.
        for (int i = 0; i < 10000; ++i)
        {
            if (folder.findChildFiles (juce::File::findFiles, false, "ready-*").size() >= 2)
                return;
            juce::Thread::sleep (1);
        }
    }
}

TEST (PresetStoreProcesses, DISABLED_SaveWorker)
{
    // The variable is split at "|" into the file path and the tag.
    const auto arguments = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable (workerVariable, {}), "|", {});

    // Run directly, with the variable missing or malformed, the test is skipped; the DISABLED_
    // prefix also keeps it out of normal runs.
    if (arguments.size() != 2)
        GTEST_SKIP() << "runs only as the helper process of the test below";

    const juce::File file (arguments[0]);
    const auto tag = arguments[1];
    waitForOtherWorker (file.getParentDirectory(), tag);

    AppSettings settings (file);

    for (int i = 0; i < presetsPerWorker; ++i)
    {
        // Gains cycle through 0 to 19, so left-07 stores 7.
        EXPECT_TRUE (settings.saveCustomRmsPreset (workerPresetName (tag, i), bellWithGain (i % 20)));

        // Saves 0, 10 and 20 also write another setting, so unrelated writes to the same file are
        // mixed in with the preset saves.
        if (i % 10 == 0)
            settings.setLastFetchStatus (tag);

        // The framework's cross-process lock polls every 10 ms: pausing outside it
        // lets the other process in, so the two really take turns.
        juce::Thread::sleep (1 + (i * 7) % 12);
    }
}

TEST (PresetStoreProcesses, TwoProcessesSavingAtOnceKeepEveryPreset)
{
    TempFolder folder;
    const auto file = folder.settingsFile();
    // The children run this same executable.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const juce::StringArray tags { "left", "right" };

    juce::OwnedArray<juce::ChildProcess> workers;

    for (const auto& tag : tags)
    {
        ::setenv (workerVariable, (file.getFullPathName() + "|" + tag).toRawUTF8(), 1);
        // The variable is set just before each start, so each child inherits its own tag.
        auto* worker = workers.add (new juce::ChildProcess());
        // --gtest_also_run_disabled_tests together with the filter runs only the worker test in
        // the child.
        ASSERT_TRUE (worker->start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                        "--gtest_filter=PresetStoreProcesses.DISABLED_SaveWorker" }));
    }

    ::unsetenv (workerVariable);

    for (auto* worker : workers)
    {
        // Each worker gets up to 120000 ms. One that has not finished is killed before the
        // assertion, so it does not outlive the test.
        const auto finished = worker->waitForProcessToFinish (120000);
        if (! finished)
            worker->kill();
        ASSERT_TRUE (finished);
        // Exit code 0 means the child's gtest run passed; its output is printed otherwise.
        EXPECT_EQ (worker->getExitCode(), 0u) << worker->readAllProcessOutput();
    }

    AppSettings reopened (file);
    const auto presets = reopened.loadCustomRmsPresets();

    juce::StringArray expected, actual;
    // The expected order is all left names, then all right names, since the store sorts names
    // ignoring case and "left" comes before "right".
    for (const auto& tag : tags)
        for (int i = 0; i < presetsPerWorker; ++i)
            expected.add (workerPresetName (tag, i));
    for (const auto& p : presets)
        actual.add (p.name);

    EXPECT_EQ (actual.joinIntoString (","), expected.joinIntoString (","));
    ASSERT_EQ (presets.size(), (size_t) (2 * presetsPerWorker));
    // Index 7 is left-07, saved with gain 7 % 20 = 7, so its settings came through intact.
    EXPECT_EQ (presets[7].settings.bands[3].gainDb, 7.0);
}
