// What a host learns about the plug-in before any audio flows: factory and class identity,
// the generic parameter view, the bus rule and the fixed processing answers.

#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace vst3host;
using namespace Steinberg;
namespace SpeakerArr = Steinberg::Vst::SpeakerArr;

// Classes derived from the manufacturer code "Tvrd" and the plug-in code "Krsn", each written
// big-endian after the framework's fixed prefix.
std::string classIdHex (const char* prefix)
{
    // Formats the value of a four-character code as eight uppercase hex digits. The buffer holds
    // those eight digits plus the terminator.
    auto fourCc = [] (const char (&code)[5])
    {
        char hex[9];
        std::snprintf (hex, sizeof (hex), "%08X", fourCharCode (code));
        return std::string (hex);
    };

    // 16 prefix digits plus two 8-digit groups make 32 hex digits, a full 16-byte class id.
    return std::string (prefix) + fourCc ("Tvrd") + fourCc ("Krsn");
}

TEST (PluginIdentity, FactoryOffersTheEffectAndItsController)
{
    auto module = builtModule();
    EXPECT_EQ (module->factoryInfo().vendor, "Tavrendel");

    auto* effect = module->findClass (kVstAudioEffectClass);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->name, "Orvalen");
    EXPECT_EQ (effect->cardinality, PClassInfo::kManyInstances);
    // The derived form and the literal are both checked, so a change to either the codes or the
    // prefix is caught.
    EXPECT_EQ (effect->cid.toHex(), classIdHex ("ABCDEF019182FAEB"));
    EXPECT_EQ (effect->cid.toHex(), "ABCDEF019182FAEB547672644B72736E");

    // Vendor, version and sub-categories come only from the extended class info, so its presence
    // is required first.
    ASSERT_TRUE (effect->hasExtendedInfo);
    EXPECT_EQ (effect->vendor, "Tavrendel");
    EXPECT_EQ (effect->version, "1.0.0");
    EXPECT_EQ (effect->subCategories, "Fx");

    auto* controller = module->findClass (kVstComponentControllerClass);
    ASSERT_NE (controller, nullptr);

    // Created from the same module whose factory was just inspected.
    auto instance = Vst3Instance::create (module);
    TUID named;
    // The component names its controller class; it must be the same class the factory lists as the
    // controller.
    ASSERT_EQ (instance->component().getControllerClassId (named), kResultOk);
    EXPECT_EQ (ClassId::fromTuid (named), controller->cid);
}

struct ParameterRow
{
    std::string title, units;
    int32 stepCount;
    double defaultNormalised;
    std::vector<std::pair<double, std::string>> texts; // normalised value -> shown text
};

std::vector<ParameterRow> expectedParameters()
{
    // Role has 2 steps, so its values are 0, 0.5 and 1. Section has 15 steps, so 16 values spaced
    // 1/15 apart, with 7/15 the eighth.
    std::vector<ParameterRow> rows {
        { "Role", "", 2, 0.0, { { 0.0, "\xE2\x80\x94" }, { 0.5, "Inst" }, { 1.0, "Vocal" } } },
        { "Section", "", 15, 0.0, { { 0.0, "A" }, { 7.0 / 15.0, "H" }, { 1.0, "P" } } },
    };

    // Sixteen offsets, one per letter A to P, map 0..1 linearly onto -12..+12 dB. At 0.5 + 0.26/24
    // the value is +0.26 dB, shown to one decimal as 0.3.
    for (char letter = 'A'; letter <= 'P'; ++letter)
        rows.push_back ({ std::string ("Offset ") + letter, "dB", 0, 0.5,
                          { { 0.0, "-12.0" }, { 0.5, "0.0" }, { 0.5 + 0.26 / 24.0, "0.3" }, { 1.0, "12.0" } } });

    // The range spans 30 LUFS from -36, so 0.6 gives -36 + 18 = -18.
    rows.push_back ({ "Target LUFS", "LUFS", 0, 0.6, { { 0.0, "-36.0" }, { 0.6, "-18.0" }, { 1.0, "-6.0" } } });
    // The range spans ±6 dB over 12 dB, so 0.5 + 0.04/12 is +0.04 dB, shown rounded as 0.0.
    rows.push_back ({ "Inst Offset", "dB", 0, 0.5, { { 0.0, "-6.0" }, { 0.5 + 0.04 / 12.0, "0.0" }, { 1.0, "6.0" } } });
    return rows;
}

TEST (PluginIdentity, GenericViewListsTheParametersInOrderThenBypass)
{
    auto instance = Vst3Instance::create (builtModule());
    const auto listed = instance->parameters().list();
    const auto expected = expectedParameters();

    // 2 + 16 + 2 = 20 expected rows, plus the bypass parameter, which must come last.
    ASSERT_EQ (listed.size(), expected.size() + 1);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        const auto& info = listed[i];
        SCOPED_TRACE (row.title);

        EXPECT_EQ (info.title, row.title);
        EXPECT_EQ (info.units, row.units);
        EXPECT_EQ (info.stepCount, row.stepCount);
        EXPECT_NEAR (info.defaultNormalised, row.defaultNormalised, 1e-6);
        EXPECT_TRUE (info.canAutomate());
        EXPECT_FALSE (info.isBypass());
        // A fresh instance's current values are the defaults.
        EXPECT_NEAR (instance->parameters().value (info.id), row.defaultNormalised, 1e-6);

        for (auto& [normalised, text] : row.texts)
            EXPECT_EQ (instance->parameters().text (info.id, normalised), text) << "at " << normalised;
    }

    // Bypass is a two-state switch: one step, off by default.
    EXPECT_TRUE (listed.back().isBypass());
    EXPECT_EQ (listed.back().stepCount, 1);
    EXPECT_EQ (listed.back().defaultNormalised, 0.0);
}

struct LayoutCase
{
    const char* name;
    std::vector<Vst::SpeakerArrangement> inputs, outputs;
    bool accepted;
};

void PrintTo (const LayoutCase& c, std::ostream* os) { *os << c.name; }

class PluginBusRule : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P (PluginBusRule, AcceptsOnlyMonoOrStereoWithTheInputEqualToTheOutput)
{
    const auto& layout = GetParam();
    auto instance = Vst3Instance::create (builtModule());

    // An accepted request returns kResultOk; any other result counts as a refusal.
    const auto result = instance->setBusArrangements (layout.inputs, layout.outputs);
    EXPECT_EQ (result == kResultOk, layout.accepted);

    // A refused request leaves the buses in the nearest layout the rule allows, never another one.
    const auto output = instance->busArrangement (Vst::kOutput, 0);
    // Whatever the outcome, the input matches the output and is mono or stereo; after an
    // acceptance it is exactly the requested layout.
    EXPECT_EQ (instance->busArrangement (Vst::kInput, 0), output);
    EXPECT_TRUE (output == SpeakerArr::kMono || output == SpeakerArr::kStereo) << output;

    if (layout.accepted)
        EXPECT_EQ (output, layout.outputs[0]);
}

// Only mono-to-mono and stereo-to-stereo are accepted. Mismatched, surround and disabled layouts
// are all refused.
INSTANTIATE_TEST_SUITE_P (
    Layouts, PluginBusRule,
    ::testing::Values (LayoutCase { "MonoMono", { SpeakerArr::kMono }, { SpeakerArr::kMono }, true },
                       LayoutCase { "StereoStereo", { SpeakerArr::kStereo }, { SpeakerArr::kStereo }, true },
                       LayoutCase { "MonoInStereoOut", { SpeakerArr::kMono }, { SpeakerArr::kStereo }, false },
                       LayoutCase { "StereoInMonoOut", { SpeakerArr::kStereo }, { SpeakerArr::kMono }, false },
                       LayoutCase { "FivePointOne", { SpeakerArr::k51 }, { SpeakerArr::k51 }, false },
                       LayoutCase { "StereoInFivePointOneOut", { SpeakerArr::kStereo }, { SpeakerArr::k51 }, false },
                       LayoutCase { "DisabledInStereoOut", { SpeakerArr::kEmpty }, { SpeakerArr::kStereo }, false },
                       LayoutCase { "DisabledBoth", { SpeakerArr::kEmpty }, { SpeakerArr::kEmpty }, false }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (PluginIdentity, OneStereoBusEachWayNoLatencyNoTail)
{
    auto instance = Vst3Instance::create (builtModule());

    for (auto direction : { Vst::kInput, Vst::kOutput })
    {
        const auto buses = instance->audioBuses (direction);
        ASSERT_EQ (buses.size(), 1u);
        EXPECT_EQ (buses[0].name, direction == Vst::kInput ? "Input" : "Output");
        EXPECT_EQ (buses[0].channelCount, 2);
        EXPECT_EQ (buses[0].busType, Vst::kMain);
        // A bit test on the flags: the default-active bit must be set.
        EXPECT_NE (buses[0].flags & Vst::BusInfo::kDefaultActive, 0u);
    }

    EXPECT_EQ (instance->component().getBusCount (Vst::kEvent, Vst::kInput), 0);
    // Only 32-bit samples are offered.
    EXPECT_EQ (instance->audioProcessor().canProcessSampleSize (Vst::kSample64), kResultFalse);

    for (auto rate : { 44100.0, 96000.0 })
    {
        // The same instance is restarted at each rate; latency and tail must stay zero at both.
        instance->startProcessing ({ rate, 512, SpeakerArr::kStereo });
        EXPECT_EQ (instance->latencySamples(), 0u);
        EXPECT_EQ (instance->tailSamples(), 0u);
    }
}

} // namespace
