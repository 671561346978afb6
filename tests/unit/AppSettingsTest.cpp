/*
 * Tests the settings file behind AppSettings: defaults and clamping of each stored value, where
 * the file lives, the shared instance, recovery from damaged or planted files, compatibility with
 * juce::PropertiesFile, outside text that must never be parsed as markup, and writes from two
 * threads. Most tests run a table of cases, each in its own TempFolder. They change values through
 * one AppSettings object, read the raw file through settingstest::storedText, then check a second
 * object opened on the same file, so only what reached disk counts.
 */
#include "persistence/AppSettings.h"
#include "persistence/SettingsFileLocation.h"
#include "support/SettingsTestFiles.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using settingstest::KeyValues;
using settingstest::TempFolder;

namespace
{
    // Prints with three decimals, then drops trailing zeros and a trailing dot: 1.25 gives "1.250"
    // and then "1.25", 2 gives "2", and -30 gives "-30". The dot check keeps "100" whole. Flags
    // arrive as 1 or 0.
    juce::String num (double value)
    {
        auto text = juce::String (value, 3);
        while (text.containsChar ('.') && (text.endsWithChar ('0') || text.endsWithChar ('.')))
            text = text.dropLastCharacters (1);
        return text;
    }

    juce::String rangeText (LufsRange r) { return num (r.min) + ".." + num (r.max); }

    // Names in the order the settings return them, comma-joined; an empty list gives an empty
    // string.
    juce::String presetNames (AppSettings& s)
    {
        juce::StringArray names;
        for (const auto& preset : s.loadCustomRmsPresets())
            names.add (preset.name);
        return names.joinIntoString (",");
    }

    // Every getter at once, so a table row can state the whole visible state.
    juce::String describeAll (AppSettings& s)
    {
        // The seen version and address are joined by "|", so both unset show as "seen=|".
        return "zoom=" + num (s.getEditorZoom())
             + " linked=" + num (s.getZoomLinked())
             + " updates=" + num (s.getUpdateChecksEnabled())
             + " sidebar=" + num (s.getSidebarVisible())
             + " learn=" + rangeText (s.getLearnRange())
             + " meter=" + rangeText (s.getMeterRange())
             + " lastCheck=" + num (s.getLastUpdateCheckUnix())
             + " seen=" + s.getLatestSeenVersion() + "|" + s.getLatestSeenUrl()
             + " presets=" + presetNames (s);
    }

    // What describeAll gives for a settings object that found no file.
    const juce::String defaults = "zoom=1 linked=1 updates=1 sidebar=1 learn=-30..-6 meter=-36..0 "
                                  "lastCheck=0 seen=| presets=";

    // Numbers compare by value ("2" and "2.0" are the same stored number).
    bool sameStoredValue (const juce::String& actual, const juce::String& expected)
    {
        // Values that look numeric on both sides compare as doubles, so "2.0" matches "2";
        // anything else compares as text.
        const auto a = actual.trim(), e = expected.trim();
        if (a.containsOnly ("-+.0123456789e") && e.containsOnly ("-+.0123456789e") && e.isNotEmpty())
            return a.getDoubleValue() == e.getDoubleValue();
        return a == e;
    }

    void setEnv (const char* name, const char* value)
    {
        // nullptr removes the variable. An empty string sets it empty, which the config-folder
        // test treats as a separate case.
        if (value == nullptr)
            ::unsetenv (name);
        else
            ::setenv (name, value, 1);
    }

    // Puts the variables that locate the user's folders back as they were.
    class ScopedFolderVariables
    {
    public:
        // Restores values captured when the object was made, so a test can set either variable
        // freely after declaring one.
        ~ScopedFolderVariables()
        {
            restore ("HOME", home);
            restore ("XDG_CONFIG_HOME", configHome);
        }

    private:
        static std::optional<std::string> current (const char* name)
        {
            if (const auto* value = std::getenv (name))
                return std::string (value);
            return std::nullopt;
        }

        static void restore (const char* name, const std::optional<std::string>& value)
        {
            setEnv (name, value ? value->c_str() : nullptr);
        }

        // An empty optional means the variable was unset, and restore removes it again.
        std::optional<std::string> home = current ("HOME"), configHome = current ("XDG_CONFIG_HOME");
    };
}

//==============================================================================
TEST (AppSettingsFile, KeysDefaultsAndNormalisation)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto longBody = juce::String::repeatedString ("x", 250);

    // One row holds the file before, a change, the keys that must be on disk right after that
    // change, and a value read through a reopened object.
    struct Case
    {
        const char* what;
        KeyValues storedBefore;                     // empty: no file
        std::function<void (AppSettings&)> change;  // may be empty
        KeyValues storedAfter;                      // checked in the file right after the change
        std::function<juce::String (AppSettings&)> read;
        juce::String expected;                      // read on a fresh object
    };

    // Rows expect stored values to be brought into range. Zoom goes into 0.5..2, and a reversed
    // range is swapped. A NaN end takes its default (-30). Range ends are pushed into -100..0 and
    // held at least 3 apart, growing up from the minimum (-20..-19 to -20..-17) or down from 0 at
    // the top (-1..5 to -3..0).
    const Case cases[] = {
        { "no file gives every default", {}, {}, {}, describeAll, defaults },
        { "zoom above range", { { "editorZoom", "3.5" } }, {}, {}, [] (auto& s) { return num (s.getEditorZoom()); }, "2" },
        { "zoom below range", { { "editorZoom", "0.1" } }, {}, {}, [] (auto& s) { return num (s.getEditorZoom()); }, "0.5" },
        { "stored learn range too narrow", { { "learnRangeMin", "-20" }, { "learnRangeMax", "-19" } }, {}, {},
          [] (auto& s) { return rangeText (s.getLearnRange()); }, "-20..-17" },
        { "stored meter range reversed", { { "meterRangeMin", "-6" }, { "meterRangeMax", "-40" } }, {}, {},
          [] (auto& s) { return rangeText (s.getMeterRange()); }, "-40..-6" },

        { "meter range reversed", {}, [] (auto& s) { s.setMeterRange (-10.0f, -50.0f); },
          { { "meterRangeMin", "-50" }, { "meterRangeMax", "-10" } }, [] (auto& s) { return rangeText (s.getMeterRange()); }, "-50..-10" },
        { "meter range above the top", {}, [] (auto& s) { s.setMeterRange (-1.0f, 5.0f); },
          { { "meterRangeMin", "-3" }, { "meterRangeMax", "0" } }, [] (auto& s) { return rangeText (s.getMeterRange()); }, "-3..0" },
        { "meter range below the bottom", {}, [] (auto& s) { s.setMeterRange (-200.0f, -199.0f); },
          { { "meterRangeMin", "-100" }, { "meterRangeMax", "-97" } }, [] (auto& s) { return rangeText (s.getMeterRange()); }, "-100..-97" },
        { "learn range with NaN", {}, [=] (auto& s) { s.setLearnRange (nan, -20.0f); },
          { { "learnRangeMin", "-30" }, { "learnRangeMax", "-20" } }, [] (auto& s) { return rangeText (s.getLearnRange()); }, "-30..-20" },
        { "zoom", {}, [] (auto& s) { s.setEditorZoom (1.25f); },
          { { "editorZoom", "1.25" } }, [] (auto& s) { return num (s.getEditorZoom()); }, "1.25" },
        { "zoom out of range is kept in range", {}, [] (auto& s) { s.setEditorZoom (9.0f); },
          { { "editorZoom", "2" } }, [] (auto& s) { return num (s.getEditorZoom()); }, "2" },
        { "flags", {}, [] (auto& s) { s.setZoomLinked (false); s.setUpdateChecksEnabled (false); s.setSidebarVisible (false); },
          { { "zoomLinked", "0" }, { "updateChecksEnabled", "0" }, { "sidebarVisible", "0" } },
          [] (auto& s) { return num (s.getZoomLinked()) + num (s.getUpdateChecksEnabled()) + num (s.getSidebarVisible()); }, "000" },
        { "latest seen version", {}, [] (auto& s) { s.setLatestSeen ("1.2.0", "https://example.com/r"); },
          { { "latestSeenVersion", "1.2.0" }, { "latestSeenUrl", "https://example.com/r" } },
          [] (auto& s) { return s.getLatestSeenVersion() + " " + s.getLatestSeenUrl(); }, "1.2.0 https://example.com/r" },
        { "update bookkeeping", {},
          [=] (auto& s) { s.setLastFetchAttemptUnix (1700000000.0); s.setLastFetchStatus ("http 404");
                          // A 250-character body snippet is expected on disk as its first 200
                          // characters.
                          s.setLastFetchBodySnippet (longBody); s.setLastUpdateCheckUnix (1700000123.0); },
          { { "lastFetchAttemptUnix", "1700000000" }, { "lastFetchStatus", "http 404" },
            { "lastFetchBodySnippet", juce::String::repeatedString ("x", 200) }, { "lastUpdateCheckUnix", "1700000123" } },
          [] (auto& s) { return num (s.getLastUpdateCheckUnix()); }, "1700000123" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        const auto file = folder.settingsFile();

        // An empty storedBefore writes nothing, so AppSettings starts with no file at all.
        if (! c.storedBefore.empty())
            settingstest::writeSettingsFile (file, c.storedBefore);

        {
            AppSettings settings (file);
            if (c.change)
                c.change (settings);

            for (const auto& [key, expected] : c.storedAfter)
            {
                // The file is read directly, so each change must already be saved here, not only
                // at destruction.
                const auto stored = settingstest::storedText (file, key);
                ASSERT_TRUE (stored.has_value()) << key;
                EXPECT_TRUE (sameStoredValue (*stored, expected)) << key << " = " << *stored;
            }
        }

        AppSettings reopened (file);
        EXPECT_EQ (c.read (reopened), c.expected);
    }
}

// XDG_CONFIG_HOME is used only when it is set, non-empty and absolute. Otherwise the file goes
// under HOME/.config, in a Kestrune folder both times.
TEST (AppSettingsFile, LivesInTheUserConfigFolder)
{
    struct Case
    {
        const char* xdgConfigHome; // nullptr: unset
        const char* home;
        const char* expected;
    };

    // Declared before any setEnv, so its destructor puts the real variables back even when an
    // assertion leaves the test early.
    const ScopedFolderVariables restoreAfterwards;
    const Case cases[] = {
        { "/srv/cfg",     "/srv/home", "/srv/cfg/Kestrune/Kestrune.settings" },
        { nullptr,        "/srv/home", "/srv/home/.config/Kestrune/Kestrune.settings" },
        { "",             "/srv/home", "/srv/home/.config/Kestrune/Kestrune.settings" },
        { "relative/cfg", "/srv/home", "/srv/home/.config/Kestrune/Kestrune.settings" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        setEnv ("XDG_CONFIG_HOME", c.xdgConfigHome);
        setEnv ("HOME", c.home);
        EXPECT_EQ (getUserSettingsFile().getFullPathName(), juce::String (c.expected));
    }
}

// getInstance returns one shared object until it is deleted; the next call builds a fresh one that
// reads the user file again.
TEST (AppSettingsInstance, IsCreatedOnFirstUseAndWritesTheUserFile)
{
    const ScopedFolderVariables restoreAfterwards;
    TempFolder folder;
    // Both variables point into the temp folder before the first getInstance, so the instance
    // resolves its file there and not in the real user folder.
    setEnv ("HOME", folder.get().getFullPathName().toRawUTF8());
    setEnv ("XDG_CONFIG_HOME", folder.get().getChildFile ("config").getFullPathName().toRawUTF8());

    auto* first = AppSettings::getInstance();
    ASSERT_EQ (first, AppSettings::getInstance());
    first->setSidebarVisible (false);

    const auto expectedFile = folder.get().getChildFile ("config/Kestrune/Kestrune.settings");
    // The change is on disk at once, in the Kestrune folder under the directory XDG_CONFIG_HOME
    // names.
    EXPECT_EQ (settingstest::storedText (expectedFile, "sidebarVisible"), juce::String ("0"));

    delete first; // as at shut-down: a later use starts afresh from the file
    auto* second = AppSettings::getInstance();
    EXPECT_FALSE (second->getSidebarVisible());
    delete second;
}

// What the user had in a file that no longer parses (presets typed by hand, a file cut
// off by a crash) stays on disk beside the file the next change writes.
TEST (AppSettingsFile, ADamagedFileIsKeptBesideTheNewOne)
{
    TempFolder folder;
    const auto file = folder.settingsFile();
    // Contents of every *.damaged file beside the settings, sorted so the comparison does not
    // depend on how the backups are named.
    const auto backups = [&folder]
    {
        juce::StringArray texts;
        for (const auto& f : folder.get().findChildFiles (juce::File::findFiles, false, "*.damaged"))
            texts.add (f.loadFileAsString());
        texts.sort (false);
        return texts;
    };

    settingstest::writeSettingsFile (file, { { "editorZoom", "1.25" } });
    AppSettings settings (file);
    settings.setSidebarVisible (false);
    // A change to an intact file rewrites it in place with no backup.
    EXPECT_TRUE (backups().isEmpty()) << "an intact file needs no backup";

    // Two damaged texts: a properties document cut off inside a tag, and text that is not markup
    // at all.
    const juce::String damaged[] = {
        "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"customWeightedRmsPresets\"><customWeightedRmsPresets>"
        "<preset name=\"My vocal\"><slot index=\"0\" enabled=\"1\"/></preset></customWeightedRmsPresets></VALUE><VAL",
        "zoom: large\n",
    };

    for (const auto& text : damaged)
    {
        // The damaged text replaces the file under the open object, as a crash or a hand edit
        // would.
        ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
        // The damaged text therefore survives until setEditorZoom, whose write sets it aside and
        // leaves a file holding the new zoom.
        EXPECT_FALSE (settings.deleteCustomRmsPreset ("none such")); // writes nothing, keeps the file
        settings.setEditorZoom (1.5f);
        EXPECT_EQ (settingstest::storedText (file, "editorZoom"), juce::String ("1.5"));
    }

    // Expects one backup per round, each holding its damaged text unchanged.
    juce::StringArray expected (damaged, 2);
    expected.sort (false);
    EXPECT_EQ (backups().joinIntoString ("|"), expected.joinIntoString ("|"));
}

TEST (AppSettingsFile, DamagedFileKeepsWhatIsReadable)
{
    // Four presets, of which only "Keep" and "flat" have usable names; one has no name attribute
    // and one has only spaces.
    const juce::String presets =
        "<customWeightedRmsPresets><preset name=\"Keep\"/><preset/><preset name=\"  \"/><preset name=\"flat\"/>"
        "</customWeightedRmsPresets>";

    struct Case
    {
        const char* what;
        juce::String fileText;
        juce::String expected;
    };

    auto propertiesFile = [] (const juce::String& values) { return "<?xml version=\"1.0\"?>\n<PROPERTIES>" + values + "</PROPERTIES>"; };
    // Escapes the four markup characters so any text, even markup, reaches the parser as a plain
    // attribute value.
    auto value = [] (const char* key, const juce::String& text)
    {
        const auto escaped = text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
        return "<VALUE name=\"" + juce::String (key) + "\" val=\"" + escaped + "\"/>";
    };

    // Dropping 14 characters removes "</PROPERTIES>" and the ">" that closes the VALUE tag. Each
    // unreadable value falls back to its own default while readable neighbours are kept:
    // learnRangeMax -12 pairs with the default minimum -30. The text "false" clears a flag, but
    // "maybe" and an empty value leave it on.
    const Case cases[] = {
        { "not XML at all", "zoom: large\nsidebar: off\n", defaults },
        { "cut off part-way", propertiesFile (value ("editorZoom", "1.5")).dropLastCharacters (14), defaults },
        { "another root element", "<OTHER>" + value ("editorZoom", "1.5") + "</OTHER>", defaults },
        { "text where numbers belong",
          propertiesFile (value ("editorZoom", "large") + value ("learnRangeMin", "low") + value ("learnRangeMax", "-12")
                          + value ("lastUpdateCheckUnix", "yesterday") + value ("sidebarVisible", "0")),
          "zoom=1 linked=1 updates=1 sidebar=0 learn=-30..-12 meter=-36..0 lastCheck=0 seen=| presets=" },
        { "NaN and infinity",
          propertiesFile (value ("editorZoom", "nan") + value ("meterRangeMin", "-inf") + value ("meterRangeMax", "inf")
                          + value ("lastUpdateCheckUnix", "nan") + value ("zoomLinked", "0")),
          "zoom=1 linked=0 updates=1 sidebar=1 learn=-30..-6 meter=-36..0 lastCheck=0 seen=| presets=" },
        { "numbers out of range",
          propertiesFile (value ("editorZoom", "1e300") + value ("learnRangeMin", "-500") + value ("learnRangeMax", "40")
                          + value ("meterRangeMin", "-1") + value ("meterRangeMax", "-2")),
          "zoom=2 linked=1 updates=1 sidebar=1 learn=-100..0 meter=-3..0 lastCheck=0 seen=| presets=" },
        { "words where flags belong",
          propertiesFile (value ("zoomLinked", "maybe") + value ("updateChecksEnabled", "false") + value ("sidebarVisible", "")
                          + value ("latestSeenVersion", "2.0.0")),
          "zoom=1 linked=1 updates=0 sidebar=1 learn=-30..-6 meter=-36..0 lastCheck=0 seen=2.0.0| presets=" },
        { "presets that are not XML",
          propertiesFile (value ("customWeightedRmsPresets", "<<broken") + value ("editorZoom", "1.5")),
          "zoom=1.5 linked=1 updates=1 sidebar=1 learn=-30..-6 meter=-36..0 lastCheck=0 seen=| presets=" },
        { "presets without names",
          propertiesFile ("<VALUE name=\"customWeightedRmsPresets\">" + presets + "</VALUE>" + value ("editorZoom", "0.75")),
          "zoom=0.75 linked=1 updates=1 sidebar=1 learn=-30..-6 meter=-36..0 lastCheck=0 seen=| presets=Keep,flat" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TempFolder folder;
        const auto file = folder.settingsFile();
        ASSERT_TRUE (file.replaceWithText (c.fileText));

        {
            AppSettings settings (file);
            EXPECT_EQ (describeAll (settings), c.expected);
            // The status write rewrites the file. The reopened object must show the same line, so
            // what was read is written back unchanged.
            settings.setLastFetchStatus ("ok 200"); // a write must not lose what was readable
        }

        AppSettings reopened (file);
        EXPECT_EQ (describeAll (reopened), c.expected);
        EXPECT_EQ (settingstest::storedText (file, "lastFetchStatus"), juce::String ("ok 200"));
    }
}

// Files earlier builds wrote with the framework's PropertiesFile read the same, and a file
// written now is read back the same by the framework.
TEST (AppSettingsFile, FilesTheFrameworkWritesAndReadsStayTheSame)
{
    // A file written by juce::PropertiesFile in XML form loads with the same values, and a file
    // AppSettings writes loads back in PropertiesFile. The ampersands and angle brackets in the
    // names and address check escaping in both directions.
    TempFolder folder;
    const auto file = folder.settingsFile();

    // A flat weighting with band 2 switched on at -4.5 dB, so the preset round trip is checked on
    // a value that is not flat.
    auto bell = makeFlatCustomWeighting();
    bell.bands[2].enabled = true;
    bell.bands[2].gainDb = -4.5;
    const auto presets = presetsToXml ({ { "Lead & doubles", bell }, { "Quiet <intro>", makeFlatCustomWeighting() } });

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;

    {
        juce::PropertiesFile earlier (file, options);
        earlier.setValue ("editorZoom", 1.25);
        earlier.setValue ("meterRangeMin", -48.0);
        earlier.setValue ("sidebarVisible", false);
        earlier.setValue ("latestSeenVersion", "1.2.0");
        earlier.setValue ("latestSeenUrl", "https://example.com/r?a=1&b=2");
        earlier.setValue ("lastFetchBodySnippet", "{\"version\":\"1.2.0\"}");
        earlier.setValue ("customWeightedRmsPresets", presets);
        ASSERT_TRUE (earlier.save());
    }

    const juce::String expected = "zoom=1.25 linked=1 updates=1 sidebar=0 learn=-30..-6 meter=-48..0 lastCheck=0 "
                                  "seen=1.2.0|https://example.com/r?a=1&b=2 presets=Lead & doubles,Quiet <intro>";
    {
        AppSettings settings (file);
        EXPECT_EQ (describeAll (settings), expected);
        EXPECT_EQ (settings.loadCustomRmsPresets()[0].settings, bell);
        settings.setZoomLinked (false);
    }

    juce::PropertiesFile later (file, options);
    EXPECT_EQ (later.getValue ("editorZoom"), "1.25");
    EXPECT_EQ (later.getValue ("latestSeenUrl"), "https://example.com/r?a=1&b=2");
    EXPECT_EQ (later.getValue ("lastFetchBodySnippet"), "{\"version\":\"1.2.0\"}");
    EXPECT_EQ (later.getValue ("zoomLinked"), "0");
    // The preset list AppSettings wrote back still parses into both presets.
    EXPECT_EQ (presetsFromXml (later.getValue ("customWeightedRmsPresets")).size(), 2u);
}

//==============================================================================
// Texts a hostile server, a damaged disk or a user's typing may bring. The framework's XML
// parser recurses without end on the first and expands the second without limit.
namespace hostiletext
{
    const juce::String selfReferencingEntity = "<!DOCTYPE r [<!ENTITY a \"&Xa;\">]><r>&a;</r>";
    const juce::String externalDoctype = "<!DOCTYPE r SYSTEM \"/etc/passwd\"><r>&e;</r>";
    const juce::String markupInPlainText = "1 < 2 && 3 > 2; 100% sure";

    // Ten entities, each holding ten references to the one before, so one &lol9; would expand to
    // 10^9 copies of "lol".
    juce::String billionLaughs()
    {
        juce::String doc = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
        for (int i = 1; i <= 9; ++i)
            doc << "<!ENTITY lol" << i << " \"" << juce::String::repeatedString ("&lol" + juce::String (i - 1) + ";", 10) << "\">";
        return doc + "]><lolz>&lol9;</lolz>";
    }
}

// Every row puts one text into the fetched body snippet, the seen version, the seen address and a
// preset name. The flags say which of the last three the settings keep; a field that is not kept
// reads back empty.
TEST (AppSettingsOutsideText, StoredSoThatItIsNeverReadAsXml)
{
    struct Row
    {
        const char* what;
        juce::String snippet, version, address, presetName;
        bool versionKept, addressKept, nameKept;
    };

    const auto laughs = hostiletext::billionLaughs();
    const Row rows[] = {
        { "self-referencing entity", hostiletext::selfReferencingEntity, hostiletext::selfReferencingEntity,
          hostiletext::selfReferencingEntity, hostiletext::selfReferencingEntity, false, false, true },
        { "billion laughs", laughs, laughs, laughs, laughs, false, false, false },
        { "DOCTYPE with an external reference", hostiletext::externalDoctype, hostiletext::externalDoctype,
          hostiletext::externalDoctype, hostiletext::externalDoctype, false, false, true },
        { "markup characters in plain text", hostiletext::markupInPlainText, hostiletext::markupInPlainText,
          hostiletext::markupInPlainText, hostiletext::markupInPlainText, false, false, true },
        { "valid values", "{\"version\": \"1.2.0\", \"url\": \"https://example.com/r?a=1&b=2\"}", "1.2.0-beta+7",
          "https://example.com/r?a=1&b=2", "My vocal", true, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TempFolder folder;
        const auto file = folder.settingsFile();
        const auto expectedVersion = row.versionKept ? row.version : juce::String();
        const auto expectedAddress = row.addressKept ? row.address : juce::String();
        const auto expectedNames = row.nameKept ? row.presetName : juce::String();

        // These checks run on both the writing object and a reopened one. An ASSERT inside the
        // lambda returns only from the lambda.
        const auto readBack = [&] (AppSettings& s)
        {
            const auto snippet = settingstest::storedText (file, "lastFetchBodySnippet");
            ASSERT_TRUE (snippet.has_value()) << "the file must stay a plain properties document";
            // The stored snippet may hold no "<", so the file stays a properties document whatever
            // the server sent. Unescaping gives back at most the first 200 characters.
            EXPECT_FALSE (snippet->containsChar ('<')) << *snippet;
            EXPECT_EQ (settingstest::unescapeMarkup (*snippet), row.snippet.substring (0, 200));
            EXPECT_EQ (s.getLatestSeenVersion(), expectedVersion);
            EXPECT_EQ (s.getLatestSeenUrl(), expectedAddress);
            EXPECT_EQ (presetNames (s), expectedNames);
            EXPECT_FLOAT_EQ (s.getEditorZoom(), 1.25f) << "nothing else is lost";
        };

        {
            AppSettings settings (file);
            settings.setEditorZoom (1.25f);
            settings.setLastFetchBodySnippet (row.snippet);
            settings.setLatestSeen (row.version, row.address);
            // saveCustomRmsPreset reports whether the name was accepted; a refused name leaves the
            // preset list empty.
            EXPECT_EQ (settings.saveCustomRmsPreset (row.presetName, makeFlatCustomWeighting()), row.nameKept);
            settings.setLastFetchStatus ("ok 200"); // one more save with every value in place
            readBack (settings);
        }

        AppSettings reopened (file);
        readBack (reopened);
    }
}

// Planted, hand-edited or damaged files: one that is not a plain properties document is never
// parsed (this run keeps the defaults, the file stays as it is until the first change sets it
// aside); one that is plain but holds hostile text in its values is read, and that text is
// harmless to the preset list and to later saves.
TEST (AppSettingsOutsideText, APlantedFileLoadsWithoutHarmAndIsKept)
{
    const auto escaped = [] (const juce::String& text)
    {
        return text.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
    };
    // Builds a properties file whose editorZoom value is the entity reference &a;, with the given
    // DOCTYPE declared ahead of the root.
    const auto propertiesWithDoctype = [] (const juce::String& doctype)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + doctype
             + "\n<PROPERTIES>\n  <VALUE name=\"editorZoom\" val=\"&a;\"/>\n  <VALUE name=\"sidebarVisible\" val=\"0\"/>\n</PROPERTIES>\n";
    };
    const auto laughs = hostiletext::billionLaughs();
    // Cuts the DOCTYPE out of the billion-laughs text and renames its root to PROPERTIES and its
    // top entity to a, so &a; in editorZoom would refer to it.
    const auto laughsDoctype = laughs.upToFirstOccurrenceOf ("]>", true, false).fromFirstOccurrenceOf ("?>", false, false)
                                     .replace ("lolz", "PROPERTIES").replace ("lol9", "a");

    struct Row
    {
        const char* what;
        juce::String fileText;
        bool damaged;
        juce::String expected; // describeAll, before and after a change of the sidebar
    };

    // The first three rows carry a DOCTYPE and count as damaged. The last is a plain properties
    // file whose values hold whole entity documents as text, which must read back as ordinary
    // strings.
    const Row rows[] = {
        { "self-referencing entity in the file", propertiesWithDoctype ("<!DOCTYPE PROPERTIES [<!ENTITY a \"&Xa;\">]>"), true, defaults },
        { "billion laughs in the file", propertiesWithDoctype (laughsDoctype), true, defaults },
        { "external DTD", propertiesWithDoctype ("<!DOCTYPE PROPERTIES SYSTEM \"/etc/passwd\">"), true, defaults },
        { "entity documents as stored values",
          "<PROPERTIES><VALUE name=\"customWeightedRmsPresets\" val=\"" + escaped (hostiletext::selfReferencingEntity) + "\"/>"
            "<VALUE name=\"lastFetchBodySnippet\" val=\"" + escaped (laughs) + "\"/>"
            "<VALUE name=\"latestSeenUrl\" val=\"" + escaped (hostiletext::externalDoctype) + "\"/>"
            "<VALUE name=\"editorZoom\" val=\"1.5\"/></PROPERTIES>",
          false, "zoom=1.5 linked=1 updates=1 sidebar=1 learn=-30..-6 meter=-36..0 lastCheck=0 seen=|"
                 + hostiletext::externalDoctype + " presets=" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        TempFolder folder;
        const auto file = folder.settingsFile();
        ASSERT_TRUE (file.replaceWithText (row.fileText, false, false, nullptr));

        {
            AppSettings settings (file);
            EXPECT_EQ (describeAll (settings), row.expected);
            EXPECT_EQ (file.loadFileAsString(), row.fileText) << "reading changes nothing on disk";
            // The first change is the moment a damaged file is set aside and a new one written.
            settings.setMeterRange (-40.0f, -3.0f);
        }

        // Only the meter range differs after the change; every other value, defaults included,
        // must survive the rewrite.
        const auto expectedAfter = row.expected.replace ("meter=-36..0", "meter=-40..-3");
        AppSettings reopened (file);
        EXPECT_EQ (describeAll (reopened), expectedAfter);

        const auto backups = folder.get().findChildFiles (juce::File::findFiles, false, "*.damaged");
        // Expects exactly one backup for a damaged file and none for the plain one.
        ASSERT_EQ (backups.size(), row.damaged ? 1 : 0);
        if (row.damaged)
            EXPECT_EQ (backups[0].loadFileAsString(), row.fileText) << "set aside as it was";
        else
            EXPECT_EQ (settingstest::storedText (file, "customWeightedRmsPresets"), hostiletext::selfReferencingEntity)
                << "a value is kept as the text it was";
    }
}

// One thread writes the update bookkeeping while the message thread changes the meter range.
// Neither thread's writes may overwrite the other's values in the file.
TEST (AppSettingsThreaded, MessageAndUpdateThreadsWriteWithoutLosingValues)
{
    TempFolder folder;
    AppSettings settings (folder.settingsFile());
    constexpr int rounds = 40;

    std::thread updateThread ([&]
    {
        for (int i = 1; i <= rounds; ++i)
        {
            settings.setLastFetchStatus ("ok " + juce::String (i));
            settings.setLastUpdateCheckUnix ((double) i);
        }
    });

    for (int i = 1; i <= rounds; ++i)
    {
        settings.setMeterRange (-40.0f - (float) i, -3.0f);
        // Each set is visible at once through the getter, whatever the other thread is doing.
        EXPECT_EQ (settings.getMeterRange().min, -40.0f - (float) i);
    }

    updateThread.join();

    AppSettings reopened (folder.settingsFile());
    // The last value of each series must be on disk: with rounds = 40 that is lastCheck 40, meter
    // -80..-3 and status "ok 40".
    EXPECT_EQ (reopened.getLastUpdateCheckUnix(), (double) rounds);
    EXPECT_EQ (rangeText (reopened.getMeterRange()), "-" + juce::String (40 + rounds) + "..-3");
    EXPECT_EQ (settingstest::storedText (folder.settingsFile(), "lastFetchStatus"), "ok " + juce::String (rounds));
}
