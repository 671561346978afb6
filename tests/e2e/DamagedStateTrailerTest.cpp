// A project file can carry any bytes. The framework's trailer at the end of the state
// holds its own size; a size that does not fit must not make the plug-in read outside
// the state: the instance keeps its state and keeps working.
#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace vst3host;
using namespace Steinberg;

std::vector<std::uint8_t> withTrailerSize (std::vector<std::uint8_t> state, std::uint64_t size)
{
    const std::string magic = "JUCEPrivateData";
    const auto sizeAt = state.size() - magic.size() - sizeof (std::uint64_t);
    std::memcpy (state.data() + sizeAt, &size, sizeof (size));
    return state;
}

TEST (DamagedStateTrailer, OversizedTrailerChangesNothing)
{
    auto instance = Vst3Instance::create (builtModule());
    auto& params = instance->parameters();
    const auto role = params.idOf ("Role");
    ParameterChanges toVocal;
    toVocal.add (role, 0, 1.0);
    instance->startProcessing();
    std::vector<std::vector<float>> audio (2, std::vector<float> (256, 0.25f));
    Transport transport;
    ASSERT_EQ (instance->processInPlace (audio, 0, 256, transport, &toVocal), kResultOk);
    instance->stopProcessing();

    const auto saved = instance->componentState();
    ASSERT_GT (saved.size(), 40u);

    const std::uint64_t hostileSizes[] = { saved.size(), saved.size() * 4, 0x7fffffffu, ~std::uint64_t {}, std::uint64_t { 1 } << 62 };
    for (auto size : hostileSizes)
    {
        instance->setComponentState (withTrailerSize (saved, size));
        EXPECT_EQ (instance->componentState(), saved) << size;
    }

    const std::vector<std::uint8_t> justTheTrailer (saved.end() - 23, saved.end());
    instance->setComponentState (justTheTrailer);
    EXPECT_EQ (instance->componentState(), saved);

    instance->startProcessing();
    ASSERT_EQ (instance->processInPlace (audio, 0, 256, transport), kResultOk);
}
} // namespace
