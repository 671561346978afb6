/*
 * Runs the update check across two threads. On the message thread, checkIfDue gathers facts from
 * the app settings and lets decideUpdateCheck choose an action. startThread leads to run and
 * recordFetch on the background thread, which write results into the settings before notifyAsync
 * wakes listeners on the message thread. The settings object is the only state the two threads
 * share. The editors' shared pointers keep the checker alive, while a weak pointer serves for
 * lookup.
 */
#include "UpdateChecker.h"

#include "AppSettings.h"
#include "UpdateCheckDecision.h"
#include "UpdateEndpoint.h"
#include "VersionDocumentFetch.h"
#include "VersionDocumentReading.h"
#include "VersionText.h"
#include "WebAddressRules.h"

namespace
{
    // Message thread only.
    std::weak_ptr<UpdateChecker>& sharedInstance()
    {
        // A weak pointer, so the checker is destroyed when the last editor lets go of it, and the
        // next getShared makes a fresh one.
        static std::weak_ptr<UpdateChecker> instance;
        return instance;
    }

    juce::int64 nowUnixSeconds()
    {
        return juce::Time::currentTimeMillis() / 1000;
    }

    bool isUsableEndpoint (const UpdateCheckerConfig& config)
    {
        return webaddress::isSafeHttpsAddress (config.endpoint)
            || (config.allowLoopbackHttp && webaddress::isLoopbackHttpAddress (config.endpoint));
    }
}

UpdateCheckerConfig UpdateCheckerConfig::fromBuild()
{
    UpdateCheckerConfig config;
    config.endpoint = kestr::updateEndpoint;
    return config;
}

//==============================================================================
UpdateChecker::UpdateChecker (UpdateCheckerConfig configToUse)
    : juce::Thread ("KESTR Update Check"), config (std::move (configToUse))
{
}

UpdateChecker::~UpdateChecker()
{
    // Order matters: the exit flag and the cancel switch stop a request in progress, and only then
    // does stopThread wait, with no timeout, for run to return.
    signalThreadShouldExit();
    requestCancel.cancel();
    stopThread (-1);
}

std::shared_ptr<UpdateChecker> UpdateChecker::getShared()
{
    return getShared (UpdateCheckerConfig::fromBuild());
}

std::shared_ptr<UpdateChecker> UpdateChecker::getShared (const UpdateCheckerConfig& configForNewInstance)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto existing = sharedInstance().lock())
        return existing;

    // The config is used only here; when an instance is already alive, the argument is ignored.
    auto created = std::make_shared<UpdateChecker> (configForNewInstance);
    sharedInstance() = created;
    return created;
}

void UpdateChecker::checkIfDue()
{
    auto& settings = *AppSettings::getInstance();

    UpdateCheckFacts facts;
    facts.checksEnabled = settings.getUpdateChecksEnabled();
    facts.nowUnix = nowUnixSeconds();
    facts.lastSuccessUnix = settings.getLastUpdateCheckUnix();
    facts.requestRunning = isThreadRunning();
    // A known update is looked up only when checks are on.
    facts.updateKnown = facts.checksEnabled && isUpdateAvailable();

    switch (decideUpdateCheck (facts))
    {
        case UpdateCheckAction::startRequest:        startThread(); break;
        case UpdateCheckAction::announceKnownUpdate: notifyAsync(); break;
        case UpdateCheckAction::nothing:             break;
    }
}

bool UpdateChecker::isUpdateAvailable()
{
    const auto version = AppSettings::getInstance()->getLatestSeenVersion();
    return version.isNotEmpty() && versiontext::isNewerVersion (version, versiontext::currentVersion);
}

juce::String UpdateChecker::getLatestSeenUrl()
{
    return AppSettings::getInstance()->getLatestSeenUrl();
}

void UpdateChecker::notifyAsync()
{
    juce::MessageManager::callAsync ([]
    {
        if (auto checker = sharedInstance().lock())
            checker->sendChangeMessage();
    });
}

//==============================================================================
void UpdateChecker::run()
{
    auto& settings = *AppSettings::getInstance();
    // The attempt time is recorded first, even when no request can be sent.
    settings.setLastFetchAttemptUnix ((double) nowUnixSeconds());

    if (! isUsableEndpoint (config))
    {
        settings.setLastFetchStatus ("no-url");
        return;
    }

    recordFetch();
}

void UpdateChecker::recordFetch()
{
    VersionFetchSettings fetchSettings;
    fetchSettings.address = config.endpoint;
    fetchSettings.connectTimeoutMs = config.connectTimeoutMs;
    fetchSettings.overallDeadlineMs = config.overallDeadlineMs;

    const auto fetched = fetchVersionDocument (fetchSettings, requestCancel);
    auto& settings = *AppSettings::getInstance();

    using Kind = VersionFetchResult::Kind;

    // After a cancel or shutdown nothing is written, so the settings keep the previous outcome.
    if (fetched.kind == Kind::cancelled || threadShouldExit())
        return;

    if (fetched.kind == Kind::connectFailed)
    {
        settings.setLastFetchStatus ("connect-fail");
        return;
    }

    const auto outcome = versiondocument::read (fetched.status, fetched.body);
    // The snippet is stored for every answer that arrived, oversized ones included.
    settings.setLastFetchBodySnippet (outcome.snippet);

    // A version document is small: an oversized one is not read at all.
    if (fetched.kind == Kind::tooLarge && fetched.status == 200)
    {
        settings.setLastFetchStatus ("parse-fail");
        return;
    }

    // An oversized answer with a status other than 200 keeps read's "http <code>" status.
    settings.setLastFetchStatus (outcome.status);

    if (! outcome.succeeded)
        return;

    // Only a success moves the last-check time, so after any failure the next checkIfDue finds a
    // request due. The notification comes after the writes, so listeners read the new version.
    settings.setLastUpdateCheckUnix ((double) nowUnixSeconds());
    settings.setLatestSeen (outcome.version, outcome.url);
    notifyAsync();
}
