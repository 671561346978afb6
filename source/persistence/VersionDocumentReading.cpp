/*
 * Interprets one received answer by checking, in order, the status code, the body's bytes, the
 * JSON and the two fields. The first check that fails decides the status.
 */
#include "VersionDocumentReading.h"

#include "UntrustedText.h"
#include "VersionText.h"
#include "WebAddressRules.h"

namespace versiondocument
{
    namespace
    {
        VersionDocumentOutcome withStatus (VersionDocumentOutcome outcome, const juce::String& status)
        {
            outcome.status = status;
            return outcome;
        }
    }

    VersionDocumentOutcome read (int httpStatus, const juce::MemoryBlock& body)
    {
        VersionDocumentOutcome outcome;
        // Built before any check, so every returned outcome carries the snippet.
        outcome.snippet = untrustedtext::cleanForDisplay (body.getData(), body.getSize(), snippetLength);

        if (httpStatus != 200)
            return withStatus (outcome, "http " + juce::String (httpStatus));

        if (body.isEmpty())
            return withStatus (outcome, "empty");

        const auto text = untrustedtext::decodeStrictUtf8 (body.getData(), body.getSize());

        // The parser recurses per level: a deep body must never reach it.
        if (! text.has_value() || ! untrustedtext::jsonNestingWithin (*text, maxJsonDepth))
            return withStatus (outcome, "parse-fail");

        juce::var json;

        if (juce::JSON::parse (*text, json).failed() || ! json.isObject())
            return withStatus (outcome, "parse-fail");

        const auto version = json["version"].toString().trim();
        const auto url = json["url"].toString().trim();

        if (! versiontext::isVersionText (version))
            return withStatus (outcome, "no-version-field");

        outcome.version = version;
        outcome.url = webaddress::isSafeHttpsAddress (url) ? url : juce::String();
        outcome.succeeded = true;
        return withStatus (outcome, "ok 200");
    }
}
