/*
 * Keeps the user's preferences as a key/value map mirrored from one settings file shared between
 * processes. Reads go through readValue, which opens the file once and reloads it whenever its
 * modification time or size differs from what was last seen. Writes go through modify, which holds
 * a per-object critical section and an inter-process lock. It reloads the file, lets a Change edit
 * the map, and writes the map back only when something changed or the file was damaged. Typed
 * getters and setters bound and convert values on both paths, so a hand-edited file still yields
 * usable numbers. getInstance builds one process-wide object lazily, and the destructor clears
 * that pointer.
 */
#include "AppSettings.h"

#include "SettingsFileFormat.h"
#include "SettingsFileLocation.h"
#include "StoredValueParsing.h"
#include "UntrustedText.h"
#include "VersionText.h"
#include "WebAddressRules.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace
{
    namespace Keys
    {
        constexpr const char* lastFetchAttemptUnix = "lastFetchAttemptUnix";
        constexpr const char* lastFetchBodySnippet = "lastFetchBodySnippet";
        constexpr const char* lastFetchStatus = "lastFetchStatus";
        constexpr const char* latestSeenVersion = "latestSeenVersion";
        constexpr const char* latestSeenUrl = "latestSeenUrl";
        constexpr const char* lastUpdateCheckUnix = "lastUpdateCheckUnix";
        constexpr const char* editorZoom = "editorZoom";
        constexpr const char* zoomLinked = "zoomLinked";
        constexpr const char* updateChecksEnabled = "updateChecksEnabled";
        constexpr const char* learnRangeMin = "learnRangeMin";
        constexpr const char* learnRangeMax = "learnRangeMax";
        constexpr const char* meterRangeMin = "meterRangeMin";
        constexpr const char* meterRangeMax = "meterRangeMax";
        constexpr const char* sidebarVisible = "sidebarVisible";
        constexpr const char* customWeightedRmsPresets = "customWeightedRmsPresets";
    }

    // normaliseZoom applies these bounds on both the write and the read paths.
    constexpr float defaultZoom = 1.0f, minZoom = 0.5f, maxZoom = 2.0f;
    constexpr float defaultLearnMin = -30.0f, defaultLearnMax = -6.0f;
    constexpr float defaultMeterMin = -36.0f, defaultMeterMax = 0.0f;
    // The snippet is cut to this length before escaping, so the stored text may be longer.
    constexpr int maxBodySnippetLength = 200;

    // Function-local statics are created on first call, so the mutex exists before any
    // getInstance.
    std::mutex& instanceMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    AppSettings*& instancePointer()
    {
        static AppSettings* instance = nullptr;
        return instance;
    }

    // One lock per settings file, shared by every process that uses that file.
    juce::String lockNameFor (const juce::File& file)
    {
        // Objects on the same full path get the same lock name; different paths are told apart
        // only by their 64-bit hash.
        return "Kestrune-settings-" + juce::String::toHexString (file.getFullPathName().hashCode64());
    }

    float normaliseZoom (double zoom)
    {
        // 3.0 becomes 2.0, and NaN becomes 1.0.
        return std::isfinite (zoom) ? std::clamp ((float) zoom, minZoom, maxZoom) : defaultZoom;
    }

    double finiteOrZero (double value)
    {
        return std::isfinite (value) ? value : 0.0;
    }
}

// For example, (-1, -2) is swapped to (-2, -1); min is clamped to -3, and max, being below min + 3
// = 0, becomes 0. The result is -3..0. Because min is at most -3, max always ends at or below 0.
LufsRange normaliseLufsRange (float min, float max, float defaultMin, float defaultMax)
{
    if (! std::isfinite (min)) min = defaultMin;
    if (! std::isfinite (max)) max = defaultMax;

    if (min > max)
        std::swap (min, max);

    min = std::clamp (min, -100.0f, -3.0f);
    max = max < min + 3.0f ? min + 3.0f : std::min (max, 0.0f);
    return { min, max };
}

//==============================================================================
AppSettings* AppSettings::getInstance()
{
    // Holding the mutex means two first callers create only one object.
    const std::lock_guard<std::mutex> lock (instanceMutex());
    auto*& instance = instancePointer();

    if (instance == nullptr)
        instance = new AppSettings (getUserSettingsFile());

    return instance;
}

AppSettings::AppSettings (const juce::File& file)
    : settingsFile (file), processLock (lockNameFor (file))
{
}

AppSettings::~AppSettings()
{
    // The comparison keeps an object built directly on some file from clearing the process-wide
    // pointer.
    const std::lock_guard<std::mutex> lock (instanceMutex());
    if (instancePointer() == this)
        instancePointer() = nullptr;
}

//==============================================================================
// Writers replace the file through a rename, so a read sees a whole file without
// taking the inter-process lock.
void AppSettings::openFile()
{
    // opened is set even when the file is missing or damaged, so the first open is attempted once;
    // later changes on disk are picked up by reloadIfChangedOnDisk.
    if (! opened)
        loadFromDisk();
}

// Takes the file's values when it is readable; a missing or damaged file leaves the
// values as they were (the defaults, before anything was read), so nothing is lost.
// False when the file is damaged.
bool AppSettings::loadFromDisk()
{
    auto disk = settingsfile::read (settingsFile);
    // Recording the state before checking the result stops a damaged file from being re-read on
    // every access until it changes.
    rememberDiskState();
    opened = true;

    if (disk.state == settingsfile::FileState::readable)
        values = std::move (disk.values);

    return disk.state != settingsfile::FileState::damaged;
}

void AppSettings::rememberDiskState()
{
    lastSeenModification = settingsFile.getLastModificationTime();
    lastSeenSize = settingsFile.getSize();
}

// Another process may have saved since we last looked.
void AppSettings::reloadIfChangedOnDisk()
{
    if (settingsFile.getLastModificationTime() != lastSeenModification || settingsFile.getSize() != lastSeenSize)
        loadFromDisk();
}

juce::String AppSettings::readValue (const juce::String& key)
{
    const juce::ScopedLock sl (accessLock);
    openFile();
    reloadIfChangedOnDisk();
    // An absent key gives an empty string, which the typed getters turn into their defaults.
    return values.getValue (key, {});
}

// The whole read-modify-write holds the inter-process lock, and starts from the
// file as it is now, so a value another process saved meanwhile is kept.
bool AppSettings::modify (const Change& change)
{
    // Lock order is accessLock first, then processLock. readValue takes only accessLock, so it
    // never waits on another process.
    const juce::ScopedLock sl (accessLock);
    const juce::InterProcessLock::ScopedLockType crossProcess (processLock);

    // When the inter-process lock could not be taken, nothing is read or written and the change
    // reports failure.
    if (! crossProcess.isLocked())
        return false;

    // A damaged file may hold presets the user can still rescue by hand: it is kept
    // beside the new one, and nothing is written unless that succeeded.
    const bool damaged = ! loadFromDisk();
    if (damaged && ! keepDamagedFile())
        return false;

    // The copy lets a Change that edited the map and then returned false leave memory exactly as
    // it was.
    const auto before = values;

    if (! change (values))
    {
        values = before;
        return false;
    }

    // A damaged file is replaced even when the change matches what memory already held.
    if (! damaged && values == before)
        return true;

    const auto saved = settingsfile::write (settingsFile, values);
    // Recording the state after our own save keeps the next read from reloading what this object
    // just wrote; it runs even when the write failed.
    rememberDiskState();
    return saved;
}

// An earlier backup is never overwritten; the same damage is not copied twice.
bool AppSettings::keepDamagedFile()
{
    const auto folder = settingsFile.getParentDirectory();
    const auto name = settingsFile.getFileName();

    // Only files beside the settings file whose names start with its name and end in .damaged are
    // compared.
    for (const auto& backup : folder.findChildFiles (juce::File::findFiles, false, name + "*.damaged"))
        if (backup.hasIdenticalContentTo (settingsFile))
            return true;

    // getNonexistentSibling picks a name not yet taken, so earlier backups stay untouched.
    return settingsFile.copyFileTo (folder.getChildFile (name + ".damaged").getNonexistentSibling (false));
}

bool AppSettings::setValues (std::initializer_list<std::pair<const char*, juce::var>> changes)
{
    // Each value is stored as its var text. The Change always returns true, so whether anything is
    // written depends only on whether a value differed.
    return modify ([&changes] (juce::StringPairArray& stored)
    {
        for (const auto& [key, value] : changes)
            stored.set (key, value.toString());

        return true;
    });
}

//==============================================================================
void AppSettings::setLastFetchAttemptUnix (double secondsSince1970)
{
    // A non-finite time is stored as 0.
    setValues ({ { Keys::lastFetchAttemptUnix, finiteOrZero (secondsSince1970) } });
}

void AppSettings::setLastFetchBodySnippet (const juce::String& body)
{
    // The text is cut first and then escaped, so the escaping always sees whole characters of the
    // kept part.
    setValues ({ { Keys::lastFetchBodySnippet, untrustedtext::escapeMarkup (body.substring (0, maxBodySnippetLength)) } });
}

void AppSettings::setLastFetchStatus (const juce::String& status)
{
    setValues ({ { Keys::lastFetchStatus, status } });
}

void AppSettings::setLastUpdateCheckUnix (double secondsSince1970)
{
    setValues ({ { Keys::lastUpdateCheckUnix, finiteOrZero (secondsSince1970) } });
}

double AppSettings::getLastUpdateCheckUnix()
{
    return readStoredNumber (readValue (Keys::lastUpdateCheckUnix), 0.0);
}

void AppSettings::setLatestSeen (const juce::String& version, const juce::String& url)
{
    // Both keys go into one modify, so they are written together; a rejected version or address is
    // stored as an empty string while the other one is kept.
    setValues ({ { Keys::latestSeenVersion, versiontext::isVersionText (version) ? version : juce::String() },
                 { Keys::latestSeenUrl, webaddress::isSafeHttpsAddress (url) ? url : juce::String() } });
}

juce::String AppSettings::getLatestSeenVersion() { return readValue (Keys::latestSeenVersion); }
juce::String AppSettings::getLatestSeenUrl()     { return readValue (Keys::latestSeenUrl); }

//==============================================================================
void AppSettings::setEditorZoom (float zoom)
{
    setValues ({ { Keys::editorZoom, (double) normaliseZoom (zoom) } });
}

float AppSettings::getEditorZoom()
{
    // The stored zoom is bounded again on read, because the file may have been edited by hand.
    return normaliseZoom (readStoredNumber (readValue (Keys::editorZoom), defaultZoom));
}

void AppSettings::setZoomLinked (bool linked)          { setValues ({ { Keys::zoomLinked, linked } }); }
// These getters pass true as the fallback, so an absent or unreadable value reads as true.
bool AppSettings::getZoomLinked()                      { return readStoredBool (readValue (Keys::zoomLinked), true); }
void AppSettings::setUpdateChecksEnabled (bool enabled) { setValues ({ { Keys::updateChecksEnabled, enabled } }); }
bool AppSettings::getUpdateChecksEnabled()             { return readStoredBool (readValue (Keys::updateChecksEnabled), true); }
void AppSettings::setSidebarVisible (bool visible)     { setValues ({ { Keys::sidebarVisible, visible } }); }
bool AppSettings::getSidebarVisible()                  { return readStoredBool (readValue (Keys::sidebarVisible), true); }

void AppSettings::setLearnRange (float min, float max)
{
    const auto range = normaliseLufsRange (min, max, defaultLearnMin, defaultLearnMax);
    setValues ({ { Keys::learnRangeMin, (double) range.min }, { Keys::learnRangeMax, (double) range.max } });
}

LufsRange AppSettings::getLearnRange()
{
    // Both ends are read and then normalised together, so a hand-edited pair stored in the wrong
    // order comes back in order.
    return normaliseLufsRange ((float) readStoredNumber (readValue (Keys::learnRangeMin), defaultLearnMin),
                               (float) readStoredNumber (readValue (Keys::learnRangeMax), defaultLearnMax),
                               defaultLearnMin, defaultLearnMax);
}

void AppSettings::setMeterRange (float min, float max)
{
    const auto range = normaliseLufsRange (min, max, defaultMeterMin, defaultMeterMax);
    setValues ({ { Keys::meterRangeMin, (double) range.min }, { Keys::meterRangeMax, (double) range.max } });
}

LufsRange AppSettings::getMeterRange()
{
    return normaliseLufsRange ((float) readStoredNumber (readValue (Keys::meterRangeMin), defaultMeterMin),
                               (float) readStoredNumber (readValue (Keys::meterRangeMax), defaultMeterMax),
                               defaultMeterMin, defaultMeterMax);
}

//==============================================================================
std::vector<CustomRmsPreset> AppSettings::loadCustomRmsPresets()
{
    return presetsFromXml (readValue (Keys::customWeightedRmsPresets));
}

bool AppSettings::saveCustomRmsPreset (juce::String name, CustomWeightedRmsSettings settings)
{
    // The name is checked before any lock is taken, so a rejected name touches no file.
    const auto acceptedName = acceptPresetName (name);

    if (! acceptedName)
        return false;

    return modify ([&] (juce::StringPairArray& stored)
    {
        // The list is read from the values just reloaded inside modify, so presets saved meanwhile
        // by another process are kept.
        auto presets = presetsFromXml (stored.getValue (Keys::customWeightedRmsPresets, {}));
        storePreset (presets, *acceptedName, settings);
        stored.set (Keys::customWeightedRmsPresets, presetsToXml (presets));
        return true;
    });
}

bool AppSettings::deleteCustomRmsPreset (juce::String name)
{
    return modify ([&] (juce::StringPairArray& stored)
    {
        auto presets = presetsFromXml (stored.getValue (Keys::customWeightedRmsPresets, {}));

        // Returning false abandons the write, and modify restores the map.
        if (! removePresetsNamed (presets, name))
            return false;

        stored.set (Keys::customWeightedRmsPresets, presetsToXml (presets));
        return true;
    });
}

bool AppSettings::deleteCustomRmsPresetExactly (const CustomRmsPreset& preset)
{
    return modify ([&] (juce::StringPairArray& stored)
    {
        auto presets = presetsFromXml (stored.getValue (Keys::customWeightedRmsPresets, {}));

        // Returning false here has the same effect: the file is left untouched when the exact
        // preset is already gone.
        if (! removePresetExactly (presets, preset))
            return false;

        stored.set (Keys::customWeightedRmsPresets, presetsToXml (presets));
        return true;
    });
}
