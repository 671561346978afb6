#pragma once

#include "host/HostObject.h"

#include <pluginterfaces/vst/ivsthostapplication.h>

namespace vst3host
{

// The host context handed to the component and the controller: a name, and messages on request.
class HostApplication : public RefCountedObject<Steinberg::Vst::IHostApplication>
{
public:
    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID requested, void** obj) override;
};

} // namespace vst3host
