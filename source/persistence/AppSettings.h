#pragma once

#include "CustomWeightingPresetStore.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

// A displayed loudness range in LUFS (or dB), min below max.
struct LufsRange
{
    float min = 0.0f;
    float max = 0.0f;
};

// Non-finite ends take the defaults, swapped ends are put in order, min is kept
// in -100..-3 and max in min + 3..0.
LufsRange normaliseLufsRange (float min, float max, float defaultMin, float defaultMax);

// The user's own preferences, shared by every instance in every host process
// through one settings file. Every change is a read-modify-write of the file's
// current content under an inter-process lock and is saved at once, so one
// process never overwrites what another has just stored. Usable from the
// message thread and the update-check thread at the same time.
//
// Text from outside (the update server's answer) is stored so that it can never be
// read as XML: the body snippet with its markup characters escaped, the version only
// when it is a version text, the release page only when it is a safe https address.
// A file that fails the plain-XML check is never parsed: this run uses what it
// already holds (the defaults at first), and the first change sets the file aside.
class AppSettings : public juce::DeletedAtShutdown
{
public:
    // The process-wide object, created on first use; it reads the user's file.
    static AppSettings* getInstance();

    // An object on a file of the caller's choosing (the process-wide one uses
    // getUserSettingsFile()). The file is opened by the first getter or setter.
    explicit AppSettings (const juce::File& settingsFile);
    ~AppSettings() override;

    // Update-check bookkeeping. The snippet is stored escaped (untrustedtext::escapeMarkup);
    // a version or address of another form is stored as "".
    void setLastFetchAttemptUnix (double secondsSince1970);
    void setLastFetchBodySnippet (const juce::String& body);
    void setLastFetchStatus (const juce::String& status);
    void setLastUpdateCheckUnix (double secondsSince1970);
    double getLastUpdateCheckUnix();
    void setLatestSeen (const juce::String& version, const juce::String& url);
    juce::String getLatestSeenVersion();
    juce::String getLatestSeenUrl();

    // Editor preferences.
    void setEditorZoom (float zoom);
    float getEditorZoom();
    void setZoomLinked (bool linked);
    bool getZoomLinked();
    void setUpdateChecksEnabled (bool enabled);
    bool getUpdateChecksEnabled();
    void setSidebarVisible (bool visible);
    bool getSidebarVisible();
    void setLearnRange (float min, float max);
    LufsRange getLearnRange();
    void setMeterRange (float min, float max);
    LufsRange getMeterRange();

    // Custom weighting presets. Saving returns false for a name that breaks the
    // rules (nothing is stored) or when the file could not be written; deleting
    // returns false when no preset had that name (the file is left untouched).
    std::vector<CustomRmsPreset> loadCustomRmsPresets();
    bool saveCustomRmsPreset (juce::String name, CustomWeightedRmsSettings settings);
    bool deleteCustomRmsPreset (juce::String name);
    // Deletes the one stored preset equal to this one (name in its letter case and
    // settings); false when the file no longer holds it.
    bool deleteCustomRmsPresetExactly (const CustomRmsPreset& preset);

private:
    // Changes the values in place and returns false to abandon the write.
    using Change = std::function<bool (juce::StringPairArray&)>;

    void openFile();
    bool loadFromDisk();
    juce::String readValue (const juce::String& key);
    bool modify (const Change& change);
    bool setValues (std::initializer_list<std::pair<const char*, juce::var>> changes);
    void reloadIfChangedOnDisk();
    bool keepDamagedFile();
    void rememberDiskState();

    const juce::File settingsFile;
    juce::InterProcessLock processLock;
    juce::CriticalSection accessLock;
    bool opened = false;
    juce::StringPairArray values { false }; // as last read or written; what a damaged file cannot replace
    juce::Time lastSeenModification;
    juce::int64 lastSeenSize = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppSettings)
};
