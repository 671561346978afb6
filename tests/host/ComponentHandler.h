#pragma once

#include "host/HostObject.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <mutex>
#include <vector>

namespace vst3host
{

// Receives the controller's edits and restart requests and keeps them for inspection.
// The plug-in may call it from any of its threads.
class ComponentHandler : public RefCountedObject<Steinberg::Vst::IComponentHandler>
{
public:
    enum class EditKind { begin, perform, end };

    struct Edit
    {
        EditKind kind;
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value; // meaningful for `perform`
    };

    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32 flags) override;

    std::vector<Edit> edits() const;
    std::vector<Steinberg::int32> restartRequests() const;
    void clear();

    // The values performed since the last call, which a host sends on to the processor.
    std::vector<Edit> takePendingPerforms();

private:
    void record (Edit edit);

    mutable std::mutex lock;
    std::vector<Edit> editLog;
    std::vector<Edit> pendingPerforms;
    std::vector<Steinberg::int32> restartLog;
};

} // namespace vst3host
