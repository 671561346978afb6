// A host saves a project and opens it again: the parameter values the session ended with come
// back in a fresh instance, on the processor side and in the controller the host shows.

#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace vst3host;
using namespace Steinberg;

struct SavedValue
{
    std::string title;
    double normalised;
    std::string text;
};

const std::vector<SavedValue> sessionValues {
    { "Role", 1.0, "Vocal" },
    { "Section", 7.0 / 15.0, "H" },
    { "Offset C", 0.5 + 3.0 / 24.0, "3.0" },
    { "Target LUFS", 0.2, "-30.0" },
    { "Inst Offset", 0.25, "-3.0" },
};

TEST (HostStateRoundTrip, ParameterValuesSurviveSaveAndReopen)
{
    auto session = Vst3Instance::create (builtModule());
    session->startProcessing();

    ParameterChanges automation;

    for (auto& value : sessionValues)
        automation.add (session->parameters().idOf (value.title), 0, value.normalised);

    std::vector<std::vector<float>> audio (2, std::vector<float> (256, 0.0f));
    ASSERT_EQ (session->processInPlace (audio, 0, 256, Transport {}, &automation), kResultOk);
    session->stopProcessing();

    const auto componentState = session->componentState();
    const auto controllerState = session->controllerState();
    ASSERT_FALSE (componentState.empty());
    session.reset();

    auto reopened = Vst3Instance::create (builtModule());
    ASSERT_TRUE (reopened->setComponentState (componentState));
    EXPECT_TRUE (reopened->setControllerState (controllerState));

    for (auto& value : sessionValues)
    {
        SCOPED_TRACE (value.title);
        const auto id = reopened->parameters().idOf (value.title);
        EXPECT_EQ (reopened->parameters().text (id, reopened->parameters().value (id)), value.text);
    }

    // And the reopened instance saves what it restored.
    auto again = Vst3Instance::create (builtModule());
    ASSERT_TRUE (again->setComponentState (reopened->componentState()));
    const auto role = again->parameters().idOf ("Role");
    EXPECT_EQ (again->parameters().text (role, again->parameters().value (role)), "Vocal");
}

} // namespace
