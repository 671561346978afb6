/*
 * Drives the custom weighting overlay's preset strip through its real widgets and checks what
 * reaches the user settings file. Each fixture test starts from a new AppSettings instance and a
 * temporary home. It types names into nameEditor and clicks buttons and chips at their centres. It
 * then reads the file back through a separate AppSettings, so the checks see what was written
 * rather than the overlay's own state. The tests cover name rules, save, load, highlight, the
 * overwrite and delete confirmations, glyph coverage and strip layout. The last pair runs this
 * executable twice as child processes that save into one settings file at the same time, then
 * checks that every preset from both remains.
 */
#include <gtest/gtest.h>

#include "customweighting/CustomWeightedRmsEditor.h"
#include "engine/processor/KestruneProcessor.h"
#include "persistence/AppSettings.h"
#include "persistence/SettingsFileLocation.h"
#include "support/SettingsTestFiles.h"
#include "uisupport/GlyphCheck.h"
#include "uisupport/MessagePump.h"
#include "uisupport/MouseEvents.h"
#include "uisupport/ScopedTempHome.h"

#include <cstdlib>

namespace
{
    // Builds the String from UTF-8 bytes, so non-ASCII names written in the source arrive as those
    // characters.
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // The next AppSettings::getInstance builds a new object, so no state from an earlier test or
    // worker carries over.
    void forgetSettingsObject() { delete AppSettings::getInstance(); }

    // A flat weighting with band 2 made an enabled 1000 Hz bell at the given gain. Different gains
    // give settings that compare unequal, which is how the tests tell stored presets apart.
    CustomWeightedRmsSettings bellWithGain (double gainDb)
    {
        auto s = makeFlatCustomWeighting();
        s.bands[2] = { true, CustomWeightedRmsBand::bell, 1000.0, gainDb, 1.0, 12.0 };
        return s;
    }

    // Reads the file through its own AppSettings, so the names are those in the file, in the order
    // it returns them.
    juce::StringArray storedNames()
    {
        AppSettings reader (getUserSettingsFile());
        juce::StringArray names;
        for (const auto& p : reader.loadCustomRmsPresets())
            names.add (p.name);
        return names;
    }

    struct PresetFixture : ::testing::Test
    {
        PresetFixture()
        {
            forgetSettingsObject();
            processor.tooltipLang = 0;
            window.setSize (960, 640);
            window.addChildComponent (overlay);
        }

        ~PresetFixture() override
        {
            uitest::pumpMessages();
            forgetSettingsObject();
        }

        void open() { overlay.open (window.getLocalBounds()); }

        void typeName (const juce::String& text)
        {
            overlay.nameEditor.clear();
            overlay.nameEditor.insertTextAtCaret (text);
            uitest::pumpMessages(); // the editor reports text changes through a posted message
        }

        // Clicks at the component's centre.
        static void press (juce::Component& c) { uitest::click (c, c.getLocalBounds().getCentre().toFloat()); }

        // Matches the chip's text exactly. With no match it records a failure and returns
        // saveButton, so the caller still has a component to press.
        juce::TextButton& userChip (const juce::String& name)
        {
            for (auto& chip : overlay.userPresetChips)
                if (chip->getButtonText() == name)
                    return *chip;
            ADD_FAILURE() << "no chip " << name;
            return overlay.saveButton;
        }

        uitest::ScopedTempHome home;
        KestruneProcessor processor;
        juce::Component window;
        CustomWeightedRmsEditor overlay { processor };
    };

    using OverlayPresets = PresetFixture;
}

// The rows trace the rule: "standard k", "FLAT" and a blank name are refused; 48 repeats of one
// Japanese character pass and 49 fail; surrounding spaces do not make a name invalid.
TEST_F (OverlayPresets, NameRulesEnableSave)
{
    open();
    struct Row { juce::String name; bool valid; };
    const Row rows[] {
        { "standard k", false }, { "FLAT", false }, { "   ", false }, { "Flat 2", true },
        { utf8 ("フラット"), true }, { juce::String::repeatedString (utf8 ("音"), 48), true },
        { juce::String::repeatedString (utf8 ("音"), 49), false }, { "  Warm  ", true },
    };
    for (const auto& r : rows)
    {
        typeName (r.name);
        EXPECT_EQ (overlay.saveButton.isEnabled(), r.valid) << r.name;
    }
}

TEST_F (OverlayPresets, SaveLoadAndTheHighlightFollowTheStore)
{
    open();
    // With no user presets, the strip's content has zero width and the caption counts 0.
    EXPECT_EQ (overlay.userPresetContent.getWidth(), 0);
    EXPECT_EQ (overlay.captions[1].note, "0 saved");

    // workingSettings is set directly, so refreshFromSettings must run for the widgets to follow
    // it.
    overlay.workingSettings = bellWithGain (6.0);
    overlay.refreshFromSettings();
    typeName ("  Warm ");
    press (overlay.saveButton);

    // The typed "  Warm " is stored trimmed as "Warm". A successful save then empties the field,
    // which disables Save again, and highlights the new chip.
    EXPECT_EQ (storedNames().joinIntoString (","), "Warm");
    EXPECT_TRUE (overlay.nameEditor.isEmpty());
    EXPECT_FALSE (overlay.saveButton.isEnabled());
    EXPECT_TRUE (userChip ("Warm").getToggleState());
    EXPECT_TRUE (overlay.deleteButton.isEnabled());
    EXPECT_EQ (overlay.captions[1].note, "1 saved");

    // Factory chip 1 loads flat settings. The user chip loses its highlight and Delete is
    // disabled, since Delete works only on a user preset.
    press (overlay.factoryChips[1]);
    EXPECT_EQ (overlay.workingSettings, makeFlatCustomWeighting());
    EXPECT_FALSE (userChip ("Warm").getToggleState());
    EXPECT_FALSE (overlay.deleteButton.isEnabled());

    press (userChip ("Warm"));
    EXPECT_EQ (overlay.workingSettings, bellWithGain (6.0));
    EXPECT_EQ (overlay.presetHighlight, 100);

    // Reopening compares: the processor's settings equal "Warm" after Apply.
    press (overlay.applyButton);
    open();
    EXPECT_EQ (overlay.presetHighlight, 100);
}

// Another window (or process) saved "Warm" after this overlay read the store.
TEST_F (OverlayPresets, OverwriteAsksEvenForAPresetSavedMeanwhileElsewhere)
{
    // The other writer saves and closes its scope after the overlay opened but before the overlay
    // saves.
    open();
    {
        AppSettings otherWindow (getUserSettingsFile());
        ASSERT_TRUE (otherWindow.saveCustomRmsPreset ("Warm", bellWithGain (3.0)));
    }

    overlay.workingSettings = bellWithGain (-9.0);
    overlay.refreshFromSettings();
    // Lower-case "warm" still collides with the stored "Warm", so Save asks first. After
    // confirming, one preset remains, carrying the new name and the -9 dB settings.
    typeName ("warm");
    press (overlay.saveButton);

    ASSERT_TRUE (overlay.confirmDialog.isVisible());
    EXPECT_EQ (overlay.confirmDialog.titleLabel.getText(), "Overwrite preset?");
    EXPECT_EQ (overlay.confirmDialog.messageLabel.getText(), "A preset with this name already exists.");
    {
        AppSettings reader (getUserSettingsFile());
        EXPECT_EQ (reader.loadCustomRmsPresets().at (0).settings, bellWithGain (3.0)) << "not written before the answer";
    }

    press (overlay.confirmDialog.confirmButton);
    AppSettings reader (getUserSettingsFile());
    const auto stored = reader.loadCustomRmsPresets();
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored[0].name, "warm");
    EXPECT_EQ (stored[0].settings, bellWithGain (-9.0));
    EXPECT_TRUE (userChip ("warm").getToggleState());
}

// A file holding two presets whose names differ only in letter case (written by hand or
// by an older version): Delete removes the highlighted one only.
TEST_F (OverlayPresets, DeleteRemovesExactlyTheHighlightedPreset)
{
    // Two names that differ only in case are written straight into the file with presetsToXml,
    // bypassing the save path that would ask before overwriting.
    const std::vector<CustomRmsPreset> planted { { "Bright", bellWithGain (4.0) }, { "BRIGHT", bellWithGain (8.0) } };
    // The settings folder must exist before the file can be written into it.
    ASSERT_TRUE (getUserSettingsFile().getParentDirectory().createDirectory());
    settingstest::writeSettingsFile (getUserSettingsFile(), { { "customWeightedRmsPresets", presetsToXml (planted) } });

    open();
    // Pressing "BRIGHT" loads the 8 dB preset, not the 4 dB one, so chips match names exactly.
    press (userChip ("BRIGHT"));
    EXPECT_EQ (overlay.workingSettings, bellWithGain (8.0));
    press (overlay.deleteButton);
    ASSERT_TRUE (overlay.confirmDialog.isVisible());
    EXPECT_EQ (overlay.confirmDialog.titleLabel.getText(), "Delete preset?");
    EXPECT_EQ (overlay.confirmDialog.messageLabel.getText(), "BRIGHT");

    press (overlay.confirmDialog.confirmButton);
    // Only "Bright" remains. The working settings keep the deleted preset's values, but nothing is
    // highlighted and one chip is left.
    EXPECT_EQ (storedNames().joinIntoString (","), "Bright");
    EXPECT_EQ (overlay.workingSettings, bellWithGain (8.0)) << "the working copy stays";
    EXPECT_EQ (overlay.presetHighlight, 0);
    EXPECT_FALSE (overlay.deleteButton.isEnabled());
    ASSERT_EQ (overlay.userPresetChips.size(), 1u);
}

TEST_F (OverlayPresets, AJapanesePresetNameInAnEnglishConfirmationHasItsGlyphs)
{
    const auto name = utf8 ("ボーカル明瞭");
    {
        AppSettings store (getUserSettingsFile());
        ASSERT_TRUE (store.saveCustomRmsPreset (name, bellWithGain (2.0)));
    }
    open();
    press (userChip (name));
    press (overlay.deleteButton);
    ASSERT_TRUE (overlay.confirmDialog.isVisible());
    EXPECT_EQ (overlay.confirmDialog.messageLabel.getText(), name);
    // missingGlyphs returns an empty string when the label's font has a glyph for every character
    // of the name.
    EXPECT_EQ (uitest::missingGlyphs (overlay.confirmDialog.messageLabel.getFont(), name), juce::String());
    press (overlay.confirmDialog.cancelButton);
    EXPECT_EQ (storedNames().joinIntoString (","), name) << "cancelling keeps the preset";
}

TEST_F (OverlayPresets, ManyPresetsScrollInAStripThatLeavesRoomForTheNameField)
{
    {
        AppSettings store (getUserSettingsFile());
        for (int i = 0; i < 30; ++i)
            ASSERT_TRUE (store.saveCustomRmsPreset ("Preset number " + juce::String (i), bellWithGain (i % 20)));
    }
    open();
    const auto box = overlay.captions[1].area;
    // With, say, a 700-wide caption box the strip is 700 - 24 - 256 = 420 wide. Its content is
    // wider than that, so it scrolls, and the name field starts at least 8 past the strip.
    EXPECT_EQ (overlay.userPresetViewport.getWidth(), box.getWidth() - 24 - 256);
    EXPECT_GT (overlay.userPresetContent.getWidth(), overlay.userPresetViewport.getWidth());
    EXPECT_GE (overlay.nameEditor.getX(), overlay.userPresetViewport.getRight() + 8);
    EXPECT_LE (overlay.deleteButton.getRight(), box.getRight() - 12);
    EXPECT_EQ (overlay.userPresetChips.front()->getHeight(), overlay.userPresetViewport.getMaximumVisibleHeight());
}

//==============================================================================
namespace
{
    // The parent passes each worker its config folder and tag here, joined by "|".
    constexpr const char* workerVariable = "KESTRUNE_OVERLAY_SAVE_WORKER";
    constexpr int presetsPerWorker = 12;

    // Pads the index to two digits, for example "left 03", so the text order of names matches
    // their index order, which the final comparison relies on.
    juce::String workerPresetName (const juce::String& tag, int i)
    {
        return tag + " " + juce::String (i).paddedLeft ('0', 2);
    }
}

// Helper process: saves presets through its own overlay into the shared settings file.
TEST (OverlayPresetProcesses, DISABLED_SaveWorker)
{
    // Anything but exactly two parts means the test was not started by the parent, so it skips.
    // The DISABLED_ prefix keeps it out of normal runs.
    const auto arguments = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable (workerVariable, {}), "|", {});
    if (arguments.size() != 2)
        GTEST_SKIP() << "runs only as the helper process of the test below";

    ::setenv ("XDG_CONFIG_HOME", arguments[0].toRawUTF8(), 1);
    // Dropped after XDG_CONFIG_HOME changes, so the settings object is built anew from this point.
    forgetSettingsObject();
    const auto tag = arguments[1];

    KestruneProcessor processor;
    processor.tooltipLang = 0;
    juce::Component window;
    window.setSize (900, 600);
    CustomWeightedRmsEditor overlay (processor);
    window.addChildComponent (overlay);
    overlay.open (window.getLocalBounds());

    // Each name is new, so every save should complete without the overwrite dialog and leave the
    // field empty.
    for (int i = 0; i < presetsPerWorker; ++i)
    {
        overlay.workingSettings = bellWithGain (i % 20);
        overlay.refreshFromSettings();
        overlay.nameEditor.insertTextAtCaret (workerPresetName (tag, i));
        uitest::pumpMessages();
        uitest::click (overlay.saveButton, { 5.0f, 5.0f });
        EXPECT_FALSE (overlay.confirmDialog.isVisible());
        EXPECT_TRUE (overlay.nameEditor.isEmpty()) << "saved";
        // Sleeps 1 + (i*7) % 12 ms: 1, 8, 3, … for i = 0, 1, 2. This shifts when each worker's
        // saves land against the other's.
        juce::Thread::sleep (1 + (i * 7) % 12);
    }
    forgetSettingsObject();
}

TEST (OverlayPresetProcesses, TwoOverlaysInTwoProcessesSavingAtOnceKeepEveryPreset)
{
    uitest::ScopedTempHome home;
    forgetSettingsObject();
    // Both workers run this same executable, filtered down to the disabled worker test.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    const juce::StringArray tags { "left", "right" };

    juce::OwnedArray<juce::ChildProcess> workers;
    for (const auto& tag : tags)
    {
        ::setenv (workerVariable, (home.configFolder().getFullPathName() + "|" + tag).toRawUTF8(), 1);
        // A child inherits the environment at start, so resetting the variable before each start
        // gives each worker its own tag.
        auto* worker = workers.add (new juce::ChildProcess());
        ASSERT_TRUE (worker->start (juce::StringArray { self, "--gtest_also_run_disabled_tests",
                                                        "--gtest_filter=OverlayPresetProcesses.DISABLED_SaveWorker" }));
    }
    ::unsetenv (workerVariable);

    for (auto* worker : workers)
    {
        // Two minutes at most. A worker that has not finished is killed before the assertion
        // fails, so no process is left running.
        const auto finished = worker->waitForProcessToFinish (120000);
        if (! finished)
            worker->kill();
        ASSERT_TRUE (finished);
        const auto output = worker->readAllProcessOutput();
        EXPECT_EQ (worker->getExitCode(), 0u) << output;
        // A skipped worker also exits with 0, so the summary line must show that the worker test
        // really passed.
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    }

    juce::StringArray expected;
    for (const auto& tag : tags)
        for (int i = 0; i < presetsPerWorker; ++i)
            expected.add (workerPresetName (tag, i));
    // 24 names are expected, each worker's in index order, "left" before "right".
    EXPECT_EQ (storedNames().joinIntoString (","), expected.joinIntoString (","));
    forgetSettingsObject();
}
