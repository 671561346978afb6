#pragma once

#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <optional>
#include <string>
#include <vector>

namespace vst3host
{

struct ParameterInfo
{
    Steinberg::Vst::ParamID id = 0;
    std::string title, shortTitle, units;
    Steinberg::int32 stepCount = 0;
    double defaultNormalised = 0.0;
    Steinberg::Vst::UnitID unitId = 0;
    Steinberg::int32 flags = 0;

    bool isBypass() const { return (flags & Steinberg::Vst::ParameterInfo::kIsBypass) != 0; }
    bool canAutomate() const { return (flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0; }
};

// The parameters as a host's generic view sees them, read through the edit controller.
class ParameterView
{
public:
    explicit ParameterView (Steinberg::Vst::IEditController& controllerToUse) : controller (controllerToUse) {}

    std::vector<ParameterInfo> list() const;
    std::optional<ParameterInfo> findByTitle (const std::string& title) const;
    // Like findByTitle, but throws Vst3Error when the parameter does not exist.
    Steinberg::Vst::ParamID idOf (const std::string& title) const;

    std::string text (Steinberg::Vst::ParamID id, double normalised) const;
    std::optional<double> normalisedFromText (Steinberg::Vst::ParamID id, const std::string& text) const;
    double toPlain (Steinberg::Vst::ParamID id, double normalised) const;
    double toNormalised (Steinberg::Vst::ParamID id, double plain) const;

    // The controller's current value, and setting it as a host does (no edit is reported back).
    double value (Steinberg::Vst::ParamID id) const;
    bool setValue (Steinberg::Vst::ParamID id, double normalised);

private:
    Steinberg::Vst::IEditController& controller;
};

} // namespace vst3host
