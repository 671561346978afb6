/*
 * Runs the update checker on its own thread against a local HTTP server and checks what it records
 * in the user settings file, then drives editor links that share one checker. A sandbox points
 * HOME and XDG_CONFIG_HOME at a temporary folder once, and each case resets the settings object
 * and file before it starts. The server reply picks the path through the checker: a status, a body
 * to parse, silence or a slow body. The tests then read back the stored status, body snippet,
 * version, release address and times. Posted change messages arrive only when the test pumps the
 * message queue, so every check that depends on them pumps first.
 */
#include "persistence/AppSettings.h"
#include "persistence/EditorUpdateLink.h"
#include "persistence/UpdateChecker.h"
#include "support/LoopbackHttpServer.h"
#include "support/SettingsTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

using Reply = LoopbackHttpServer::Reply;
using settingstest::KeyValues;

namespace
{
    using Clock = std::chrono::steady_clock;

    // The user's settings file lives in a temporary folder for the whole program;
    // every test starts from an empty (or planted) file and a new settings object.
    class UserSettingsSandbox
    {
    public:
        // Set once, on the first call to sandbox(), so every settings file of the test program is
        // created under the temporary folder.
        UserSettingsSandbox()
        {
            ::setenv ("HOME", folder.get().getFullPathName().toRawUTF8(), 1);
            ::setenv ("XDG_CONFIG_HOME", folder.get().getFullPathName().toRawUTF8(), 1);
        }

        juce::File file() const { return folder.get().getChildFile ("Kestrune/Kestrune.settings"); }

        // Deletes the settings object before its file, so the next object starts from what is on
        // disk: either nothing, or the planted keys written into a freshly made folder.
        void reset (const KeyValues& planted = {})
        {
            delete AppSettings::getInstance();
            file().deleteFile();

            if (! planted.empty())
            {
                file().getParentDirectory().createDirectory();
                settingstest::writeSettingsFile (file(), planted);
            }
        }

        // Text stored under key in the settings file, or nullopt when the key is absent.
        std::optional<juce::String> stored (const char* key) const { return settingstest::storedText (file(), key); }

    private:
        settingstest::TempFolder folder;
    };

    // A function-local static, so the environment is changed on first use and the folder lives
    // until the program ends.
    UserSettingsSandbox& sandbox()
    {
        static UserSettingsSandbox instance;
        return instance;
    }

    juce::String describe (const std::optional<juce::String>& value)
    {
        return value.has_value() ? "\"" + *value + "\"" : juce::String ("(absent)");
    }

    // Lets the checker use plain http to reach the loopback server, with a 1 s connect timeout and
    // a 2 s overall deadline that cases may replace.
    UpdateCheckerConfig loopbackConfig (const juce::String& endpoint)
    {
        UpdateCheckerConfig config;
        config.endpoint = endpoint;
        config.allowLoopbackHttp = true;
        config.connectTimeoutMs = 1000;
        config.overallDeadlineMs = 2000;
        return config;
    }

    // Runs the message queue until `done` holds or the time is up.
    bool pumpUntil (const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds (5))
    {
        const auto end = Clock::now() + limit;

        // Drains every pending message, then sleeps 5 ms before testing `done` again; returns
        // false once the limit has passed without `done` holding.
        while (! done())
        {
            if (Clock::now() > end)
                return false;

            while (juce::dispatchNextMessageOnSystemQueue (true)) {}
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }

        return true;
    }

    void pumpPendingMessages()
    {
        // `done` never holds, so this runs the full 200 ms and delivers whatever is posted in that
        // time; the false result is ignored.
        pumpUntil ([] { return false; }, std::chrono::milliseconds (200));
    }

    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    };

    Reply replyWithVersion (const std::string& json) { return LoopbackHttpServer::answer (200, json); }

    // Ends when the connection closes, so the client learns the size only by reading.
    Reply unsizedReply (std::string body)
    {
        Reply r;
        r.head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        r.body = std::move (body);
        return r;
    }

    Reply silentReply()
    {
        Reply r;
        r.style = Reply::Style::silent;
        return r;
    }

    Reply trickleReply()
    {
        Reply r;
        r.style = Reply::Style::trickle;
        r.head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        // The JSON stops inside the pad string, so even a complete read gives no finished
        // document.
        r.body = "{\"version\":\"2.0.0\",\"pad\":\"xxxxxxxxxxxxxxxx";
        return r;
    }
}

//==============================================================================
TEST (UpdateServerThreaded, EveryAnswerGivesItsStatus)
{
    // Ten megabytes of padding inside an otherwise valid object that names a newer version.
    const std::string tenMegabytes = "{\"version\":\"9.0.0\",\"pad\":\"" + std::string (10 * 1024 * 1024, 'x') + "\"}";
    // Ten thousand nested arrays opened and then closed.
    const std::string deep = std::string (10000, '[') + std::string (10000, ']');
    const std::string errorPage = "<html>\r\n\t<body>Service Unavailable</body>\x1b[0m\x7f" + std::string (300, 'z');
    // Expected snippet: CR, LF, tab and the two control characters each become a space, and the
    // text stops at 200 characters, 46 before the z's plus 154 of them.
    const auto cleanedErrorPage = juce::String ("<html>   <body>Service Unavailable</body> [0m ") + juce::String::repeatedString ("z", 154);
    const std::string invalidUtf8 = "{\"version\":\"1.2.\xff\xfe\",\"url\":\"https://example.com/\xc0\xaf\"}";
    // U+FFFD. The expected snippet below shows \xff and \xfe each replaced by one, and the two
    // bytes \xc0\xaf replaced by a single one.
    const auto replacement = juce::String::charToString (0xfffd);
    // The framework's XML parser recurses on this until the stack is gone.
    const std::string entityDocument = "<!DOCTYPE r [<!ENTITY a \"&Xa;\">]><r>&a;</r>";
    const std::string entityAsVersion = "{\"version\": \"<!DOCTYPE r [<!ENTITY a \\\"&Xa;\\\">]><r>&a;</r>\"}";

    struct Case
    {
        const char* what;
        std::optional<Reply> reply;   // none: nothing listens (refused)
        juce::String path;            // "": the endpoint is empty
        bool loopbackAllowed;
        juce::String status;
        std::optional<juce::String> snippet, version, url;
        // True when the check counts as successful: lastUpdateCheckUnix is then stored, and
        // latestSeenUrl is present, empty when no address was kept.
        bool succeeded;
        // Requests the server must have seen; not checked when no server runs.
        int requests;
        int deadlineMs = 10000; // a generous one: sanitizer builds read slowly
    };

    // Spaces around the body, the version and the address are trimmed before they are stored, as
    // the first case expects.
    const auto newer = replyWithVersion (" {\"version\": \" 1.2.0 \", \"url\": \"  https://example.com/r/1.2.0  \", \"x\": [1]} ");
    const juce::String noText;

    // Where snippet is nullopt, the stored snippet is not looked at; noText requires an empty one.
    // The 10 MB body with a declared length leaves an empty snippet, while the unsized one keeps
    // its first 200 characters. A bare JSON string fails parsing, but an array parses and then
    // lacks the version field. A version of 65 characters, or a blank one, counts as missing.
    const Case cases[] = {
        { "200, newer version", newer, "/version.json", true, "ok 200",
          newer.body, "1.2.0", "https://example.com/r/1.2.0", true, 1 },
        { "200, same version", replyWithVersion ("{\"version\":\"1.0.0\"}"), "/version.json", true, "ok 200",
          "{\"version\":\"1.0.0\"}", "1.0.0", noText, true, 1 },
        { "200, older version", replyWithVersion ("{\"version\":\"0.9.9\",\"url\":\"https://example.com/old\"}"), "/version.json", true, "ok 200",
          std::nullopt, "0.9.9", "https://example.com/old", true, 1 },
        { "200, number version", replyWithVersion ("{\"version\":2}"), "/version.json", true, "ok 200",
          std::nullopt, "2", noText, true, 1 },
        { "200, unsafe release address is not kept", replyWithVersion ("{\"version\":\"1.3\",\"url\":\"https://example.com/$(id)\"}"),
          "/version.json", true, "ok 200", std::nullopt, "1.3", noText, true, 1 },
        { "404", LoopbackHttpServer::answer (404, "Not Found"), "/version.json", true, "http 404",
          "Not Found", std::nullopt, std::nullopt, false, 1 },
        { "503 with a long error page", LoopbackHttpServer::answer (503, errorPage), "/version.json", true, "http 503",
          cleanedErrorPage, std::nullopt, std::nullopt, false, 1 },
        { "302 to plain http is not followed",
          LoopbackHttpServer::answer (302, "", "Location: http://127.0.0.1:1/version.json\r\n"), "/version.json", true, "http 302",
          noText, std::nullopt, std::nullopt, false, 1 },
        { "refused", std::nullopt, "/version.json", true, "connect-fail",
          std::nullopt, std::nullopt, std::nullopt, false, 0 },
        { "never answers", silentReply(), "/version.json", true, "connect-fail",
          std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "trickle past the deadline", trickleReply(), "/version.json", true, "connect-fail",
          std::nullopt, std::nullopt, std::nullopt, false, 1, 2000 },
        { "10 MB body, declared", replyWithVersion (tenMegabytes), "/version.json", true, "parse-fail",
          noText, std::nullopt, std::nullopt, false, 1 },
        { "10 MB body without a declared length", unsizedReply (tenMegabytes), "/version.json", true, "parse-fail",
          juce::String (tenMegabytes.substr (0, 200)), std::nullopt, std::nullopt, false, 1 },
        { "10,000-deep nesting", replyWithVersion (deep), "/version.json", true, "parse-fail",
          juce::String (deep.substr (0, 200)), std::nullopt, std::nullopt, false, 1 },
        { "invalid UTF-8", replyWithVersion (invalidUtf8), "/version.json", true, "parse-fail",
          "{\"version\":\"1.2." + replacement + replacement + "\",\"url\":\"https://example.com/" + replacement + "\"}",
          std::nullopt, std::nullopt, false, 1 },
        { "200, entity document as the body", replyWithVersion (entityDocument), "/version.json", true, "parse-fail",
          juce::String (entityDocument), std::nullopt, std::nullopt, false, 1 },
        { "503, entity document as the body", LoopbackHttpServer::answer (503, entityDocument), "/version.json", true, "http 503",
          juce::String (entityDocument), std::nullopt, std::nullopt, false, 1 },
        { "200, entity document as the version", replyWithVersion (entityAsVersion), "/version.json", true, "no-version-field",
          juce::String (entityAsVersion), std::nullopt, std::nullopt, false, 1 },
        { "200, version with characters no version has", replyWithVersion ("{\"version\":\"1.2.0 beta\"}"), "/version.json", true,
          "no-version-field", std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "empty body", replyWithVersion (""), "/version.json", true, "empty",
          noText, std::nullopt, std::nullopt, false, 1 },
        { "not JSON", replyWithVersion ("version=1.2.0"), "/version.json", true, "parse-fail",
          "version=1.2.0", std::nullopt, std::nullopt, false, 1 },
        { "bare JSON string", replyWithVersion ("\"1.2.0\""), "/version.json", true, "parse-fail",
          std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "JSON array", replyWithVersion ("[\"1.2.0\"]"), "/version.json", true, "no-version-field",
          std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "url but no version", replyWithVersion ("{\"url\":\"https://example.com/\",\"version\":\"  \"}"), "/version.json", true,
          "no-version-field", std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "version text too long", replyWithVersion ("{\"version\":\"" + std::string (65, '1') + "\"}"), "/version.json", true,
          "no-version-field", std::nullopt, std::nullopt, std::nullopt, false, 1 },
        { "empty endpoint sends nothing", newer, "", true, "no-url",
          std::nullopt, std::nullopt, std::nullopt, false, 0 },
        { "plain http refused outside tests", newer, "/version.json", false, "no-url",
          std::nullopt, std::nullopt, std::nullopt, false, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        sandbox().reset();

        std::optional<LoopbackHttpServer> server;
        if (c.reply.has_value())
            server.emplace (*c.reply);

        // Without a server, the endpoint names a closed port, which gives the refused case; an
        // empty path leaves the endpoint empty.
        const auto port = server.has_value() ? server->port() : LoopbackHttpServer::closedPort();
        auto config = loopbackConfig (c.path.isEmpty() ? juce::String() : "http://127.0.0.1:" + juce::String (port) + c.path);
        config.allowLoopbackHttp = c.loopbackAllowed;
        config.overallDeadlineMs = c.deadlineMs;

        {
            // The checker lives only in this block, so its thread has finished and the object is
            // destroyed before the settings file is read.
            UpdateChecker checker (config);
            checker.startThread();
            ASSERT_TRUE (checker.waitForThreadToExit (20000));
        }

        const auto& s = sandbox();
        // An attempt time is stored in every case, even for no-url and refused.
        EXPECT_TRUE (s.stored ("lastFetchAttemptUnix").has_value());
        EXPECT_EQ (s.stored ("lastFetchStatus"), std::optional<juce::String> (c.status)) << describe (s.stored ("lastFetchStatus"));

        if (c.snippet.has_value())
        {
            const auto snippet = s.stored ("lastFetchBodySnippet");
            ASSERT_TRUE (snippet.has_value());
            EXPECT_EQ (settingstest::unescapeMarkup (*snippet), *c.snippet) << *snippet;
        }

        EXPECT_EQ (s.stored ("latestSeenVersion"), c.version);
        // A successful check stores the address, or an empty one when none was kept; a failed
        // check stores none.
        EXPECT_EQ (s.stored ("latestSeenUrl"), c.succeeded ? std::optional<juce::String> (c.url.value_or ("")) : std::nullopt);
        EXPECT_EQ (s.stored ("lastUpdateCheckUnix").has_value(), c.succeeded);

        if (server.has_value())
            EXPECT_EQ (server->requestCount(), c.requests);
    }
}

TEST (UpdateServerThreaded, RequestCarriesTheProductHeaders)
{
    sandbox().reset();
    LoopbackHttpServer server (replyWithVersion ("{\"version\":\"1.0.0\"}"));

    {
        UpdateChecker checker (loopbackConfig (server.url ("/version.json")));
        checker.startThread();
        ASSERT_TRUE (checker.waitForThreadToExit (10000));
    }

    const auto request = juce::String (server.lastRequest());
    EXPECT_TRUE (request.startsWith ("GET /version.json HTTP/1.1\r\n")) << request;
    // Each header is matched with CR LF on both sides, so it must be a whole line of its own.
    EXPECT_TRUE (request.contains ("\r\nUser-Agent: Kestrune/1.0.0\r\n")) << request;
    EXPECT_TRUE (request.contains ("\r\nAccept: application/json\r\n")) << request;
}

// A closing editor destroys the checker: the hanging request is cancelled and
// nothing is recorded after the attempt.
TEST (UpdateCheckerShutdownThreaded, DestroyingDuringAHangingRequestReturnsAtOnce)
{
    struct Case
    {
        const char* what;
        Reply reply;
        int waitAfterRequestMs;
    };

    const Case cases[] = {
        { "server never answers", silentReply(), 200 },
        { "server trickles the body", trickleReply(), 600 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        sandbox().reset();
        LoopbackHttpServer server (c.reply);

        auto config = loopbackConfig (server.url ("/version.json"));
        // Both timeouts lie far above the 1500 ms allowed for destruction, so only cancelling the
        // request can make the destructor return in time.
        config.connectTimeoutMs = 5000;
        config.overallDeadlineMs = 15000;

        auto checker = std::make_unique<UpdateChecker> (config);
        checker->startThread();

        const auto requestSeen = Clock::now() + std::chrono::seconds (5);
        // Polls every 5 ms, for up to 5 s, until the server has seen the request.
        while (server.requestCount() == 0 && Clock::now() < requestSeen)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        ASSERT_EQ (server.requestCount(), 1);
        // Gives the checker time to be blocked in its read: 200 ms for the silent server and 600
        // ms for the trickled body.
        std::this_thread::sleep_for (std::chrono::milliseconds (c.waitAfterRequestMs));

        const auto start = Clock::now();
        checker.reset();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (Clock::now() - start);

        EXPECT_LT (took.count(), 1500);
        // The attempt time is already stored, but no status may be written once the checker is
        // destroyed.
        EXPECT_TRUE (sandbox().stored ("lastFetchAttemptUnix").has_value());
        EXPECT_FALSE (sandbox().stored ("lastFetchStatus").has_value()) << describe (sandbox().stored ("lastFetchStatus"));
    }
}

//==============================================================================
// The editors' side: a check when an editor opens, none on relayout, a retry at
// the next opening after a failure, and the change message on the message thread.
TEST (EditorUpdateLinkThreaded, ChecksWhenAnEditorOpensNotWhenItLaysOut)
{
    using Event = EditorUpdateLink::EditorEvent;

    struct Step
    {
        int editor;        // which of three editors
        Event event;
        int requestsAfter; // requests the server has seen
        int notifiedAfter; // change messages that editor 0 has received
    };

    struct Case
    {
        const char* what;
        Reply reply;
        KeyValues planted;
        std::vector<Step> steps;
    };

    // Current Unix time in seconds as text, planted as the last successful check so that a day has
    // not yet passed.
    const auto now = juce::String (juce::Time::currentTimeMillis() / 1000);
    const auto failing = LoopbackHttpServer::answer (503, "busy");
    const auto newer = replyWithVersion ("{\"version\":\"1.1.0\",\"url\":\"https://example.com/r\"}");

    // In the first case, a second opening of editor 0 sends nothing, while the first opening of
    // editor 1 and of editor 2 each sends one more request; layout never sends one. In the success
    // case, the single request notifies editor 0, and each later opening of another editor
    // notifies it again, giving counts of 1, 2 and 3.
    const Case cases[] = {
        { "failures are retried at each opening, never on layout", failing, {},
          { { 0, Event::opened, 1, 0 }, { 0, Event::laidOut, 1, 0 }, { 0, Event::laidOut, 1, 0 },
            { 0, Event::opened, 1, 0 }, { 1, Event::laidOut, 1, 0 }, { 1, Event::opened, 2, 0 },
            { 1, Event::laidOut, 2, 0 }, { 2, Event::opened, 3, 0 } } },
        { "a success is not repeated within a day; openings announce it", newer, {},
          { { 0, Event::opened, 1, 1 }, { 0, Event::laidOut, 1, 1 }, { 1, Event::opened, 1, 2 }, { 2, Event::opened, 1, 3 } } },
        { "recent success with a known update: no request", newer,
          { { "lastUpdateCheckUnix", now }, { "latestSeenVersion", "1.0.1" } },
          { { 0, Event::opened, 0, 1 }, { 1, Event::opened, 0, 2 } } },
        { "checks off: no request, no announcement", newer,
          { { "updateChecksEnabled", "0" }, { "latestSeenVersion", "2.0.0" } },
          { { 0, Event::opened, 0, 0 }, { 1, Event::opened, 0, 0 } } },
        { "a stored success in the future does not stop checks", failing,
          { { "lastUpdateCheckUnix", "99999999999" } },
          { { 0, Event::opened, 1, 0 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        pumpPendingMessages(); // announcements posted by earlier checks
        // Planted keys are written before the links exist, so the first opening sees them.
        sandbox().reset (c.planted);
        LoopbackHttpServer server (c.reply);
        const auto config = loopbackConfig (server.url ("/version.json"));

        CountingListener editors[3];
        std::vector<std::unique_ptr<EditorUpdateLink>> links;
        for (auto& editor : editors)
            links.push_back (std::make_unique<EditorUpdateLink> (editor, [config] { return UpdateChecker::getShared (config); }));

        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            const auto& step = c.steps[i];
            SCOPED_TRACE ("step " + std::to_string (i));
            auto& link = *links[(size_t) step.editor];
            link.handleEditorEvent (step.event);

            // getChecker can be empty; the wait happens only when there is a checker.
            if (const auto& checker = link.getChecker())
                ASSERT_TRUE (checker->waitForThreadToExit (10000));

            // Waits up to 5 s for the expected count, then pumps 200 ms more, so an extra
            // notification would show as a count above it.
            pumpUntil ([&] { return editors[0].calls >= step.notifiedAfter; });
            pumpPendingMessages();

            EXPECT_EQ (server.requestCount(), step.requestsAfter);
            EXPECT_EQ (editors[0].calls, step.notifiedAfter);
        }

        links.clear(); // the last hold goes: the shared checker is destroyed here
        // getShared with a default config must hand out a new object held by nothing else, so the
        // only owner is the returned pointer.
        EXPECT_EQ (UpdateChecker::getShared (UpdateCheckerConfig {}).use_count(), 1) << "a fresh instance, not a leftover";
    }
}

TEST (EditorUpdateLinkThreaded, ChangeMessageAfterTheCheckerIsGoneReachesNoOne)
{
    pumpPendingMessages();
    sandbox().reset();
    LoopbackHttpServer server (replyWithVersion ("{\"version\":\"1.1.0\"}"));
    CountingListener editor;

    {
        EditorUpdateLink link (editor, [&] { return UpdateChecker::getShared (loopbackConfig (server.url ("/version.json"))); });
        link.handleEditorEvent (EditorUpdateLink::EditorEvent::opened);
        // The check finishes while the link still exists, so its notification is already posted
        // when the link is destroyed.
        ASSERT_TRUE (link.getChecker()->waitForThreadToExit (10000));
    } // the editor closes before the message thread runs the posted notification

    pumpPendingMessages();
    // Nothing reaches the closed editor, yet the result was stored: status ok 200, an update
    // known, and an empty release address because the reply has none.
    EXPECT_EQ (editor.calls, 0);
    EXPECT_EQ (sandbox().stored ("lastFetchStatus"), std::optional<juce::String> ("ok 200"));
    EXPECT_TRUE (UpdateChecker::isUpdateAvailable());
    EXPECT_EQ (UpdateChecker::getLatestSeenUrl(), "");
}
