/*
 * Declares the host-side attribute list and message that createInstance hands to the plug-in. A
 * message owns one attribute list for its whole lifetime and returns it without adding a
 * reference, so a caller that keeps it past the message must addRef it. The message id is copied
 * into a std::string, with null stored as empty, so the plug-in's id text need not outlive the
 * call.
 */
#pragma once

#include "host/HostObject.h"

#include <pluginterfaces/vst/ivstattributes.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vst3host
{

// The attribute list a plug-in fills in a message it allocates through the host.
class HostAttributeList : public RefCountedObject<Steinberg::Vst::IAttributeList>
{
public:
    Steinberg::tresult PLUGIN_API setInt (AttrID id, Steinberg::int64 value) override;
    Steinberg::tresult PLUGIN_API getInt (AttrID id, Steinberg::int64& value) override;
    Steinberg::tresult PLUGIN_API setFloat (AttrID id, double value) override;
    Steinberg::tresult PLUGIN_API getFloat (AttrID id, double& value) override;
    Steinberg::tresult PLUGIN_API setString (AttrID id, const Steinberg::Vst::TChar* string) override;
    Steinberg::tresult PLUGIN_API getString (AttrID id, Steinberg::Vst::TChar* string, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API setBinary (AttrID id, const void* data, Steinberg::uint32 sizeInBytes) override;
    Steinberg::tresult PLUGIN_API getBinary (AttrID id, const void*& data, Steinberg::uint32& sizeInBytes) override;

private:
    using Value = std::variant<Steinberg::int64, double, std::u16string, std::vector<std::uint8_t>>;
    // Keyed by a copy of the id text, so the plug-in's id strings need not outlive the call; one
    // value per id, of whichever type was set last.
    std::map<std::string, Value> values;

    template <typename T>
    const T* get (AttrID id) const;
};

// A message between the plug-in's component and controller, allocated by the host.
class HostMessage : public RefCountedObject<Steinberg::Vst::IMessage>
{
public:
    HostMessage();

    // The returned pointer stays valid until the next setMessageID or until the message is freed.
    Steinberg::FIDString PLUGIN_API getMessageID() override { return messageId.c_str(); }
    void PLUGIN_API setMessageID (Steinberg::FIDString id) override { messageId = id != nullptr ? id : ""; }
    Steinberg::Vst::IAttributeList* PLUGIN_API getAttributes() override { return attributes; }

private:
    std::string messageId;
    // Holds the list's only host reference; it is released when the message is deleted.
    Steinberg::IPtr<HostAttributeList> attributes;
};

} // namespace vst3host
