#pragma once

#include "RequestCancelSwitch.h"

#include <juce_events/juce_events.h>

#include <memory>

// Where and how the update check asks. The address is a build setting, empty
// unless the build names one: an empty address sends no request ("no-url").
struct UpdateCheckerConfig
{
    juce::String endpoint;
    bool allowLoopbackHttp = false; // tests talk to a server of their own on 127.0.0.1
    int connectTimeoutMs = 5000;
    int overallDeadlineMs = 15000;

    static UpdateCheckerConfig fromBuild();
};

// The one background check for a newer version, shared by the open editors. Each
// start runs one request on the thread "KESTR Update Check", stores the outcome
// in the user's settings and tells the listening editors on the message thread.
// Destroying it cancels a running request and waits for the thread.
class UpdateChecker : public juce::Thread,
                      public juce::ChangeBroadcaster
{
public:
    explicit UpdateChecker (UpdateCheckerConfig config = UpdateCheckerConfig::fromBuild());
    ~UpdateChecker() override;

    // Message thread: the instance the editors share, made with the build's
    // settings (or `configForNewInstance`) when none is alive.
    static std::shared_ptr<UpdateChecker> getShared();
    static std::shared_ptr<UpdateChecker> getShared (const UpdateCheckerConfig& configForNewInstance);

    // Message thread: starts a request when one is due, else announces an update
    // that is already known; nothing when checks are turned off.
    void checkIfDue();

    // A stored version newer than this build.
    static bool isUpdateAvailable();
    static juce::String getLatestSeenUrl();

    // Any thread: a change message from the shared instance, if one is still alive
    // when the message thread gets to it. The lookup happens on the message thread,
    // so the update thread never holds (and never destroys) the shared instance.
    static void notifyAsync();

    void run() override;

private:
    void recordFetch();

    const UpdateCheckerConfig config;
    RequestCancelSwitch requestCancel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateChecker)
};
