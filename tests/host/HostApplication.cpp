/*
 * Answers the plug-in's host-context queries: a fixed name, and a new message or attribute list
 * for the two class ids it knows; any other id gets kResultFalse.
 */
#include "host/HostApplication.h"

#include "host/HostMessage.h"

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

tresult PLUGIN_API HostApplication::getName (Vst::String128 name)
{
    static constexpr char16_t hostName[] = u"Kestrune Test Host";
    // Copies all 19 units including the terminator, well within String128.
    std::copy (std::begin (hostName), std::end (hostName), name);
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance (TUID cid, TUID requested, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    *obj = nullptr;
    IPtr<FUnknown> created;

    if (FUnknownPrivate::iidEqual (cid, Vst::IMessage::iid))
        created = owned (static_cast<Vst::IMessage*> (new HostMessage()));
    else if (FUnknownPrivate::iidEqual (cid, Vst::IAttributeList::iid))
        created = owned (static_cast<Vst::IAttributeList*> (new HostAttributeList()));
    else
        return kResultFalse;

    // created drops its own reference on return, so the object survives only if queryInterface
    // added one for the caller.
    return created->queryInterface (requested, obj);
}

} // namespace vst3host
