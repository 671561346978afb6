/*
 * Stores typed attributes for messages the plug-in builds through the host. Each id maps to one
 * value in a variant, so setting an id replaces any earlier value of any type, and a getter
 * returns kResultFalse when the id is missing or holds another type. Strings are copied in and
 * out, cut to fit the caller's buffer. Binary data is copied in but handed back as a pointer into
 * the stored vector.
 */
#include "host/HostMessage.h"

#include <algorithm>
#include <cstring>

namespace vst3host
{

using namespace Steinberg;

template <typename T>
const T* HostAttributeList::get (AttrID id) const
{
    // A null id matches nothing; building the std::string key from a null pointer would be
    // undefined.
    if (id == nullptr)
        return nullptr;

    auto it = values.find (id);
    return it != values.end() ? std::get_if<T> (&it->second) : nullptr;
}

tresult PLUGIN_API HostAttributeList::setInt (AttrID id, int64 value)
{
    if (id == nullptr)
        return kInvalidArgument;

    values[id] = value;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getInt (AttrID id, int64& value)
{
    auto* stored = get<int64> (id);

    if (stored == nullptr)
        return kResultFalse;

    value = *stored;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setFloat (AttrID id, double value)
{
    if (id == nullptr)
        return kInvalidArgument;

    values[id] = value;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getFloat (AttrID id, double& value)
{
    auto* stored = get<double> (id);

    if (stored == nullptr)
        return kResultFalse;

    value = *stored;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setString (AttrID id, const Vst::TChar* string)
{
    if (id == nullptr || string == nullptr)
        return kInvalidArgument;

    values[id] = std::u16string (reinterpret_cast<const char16_t*> (string));
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getString (AttrID id, Vst::TChar* string, uint32 sizeInBytes)
{
    auto* stored = get<std::u16string> (id);
    // Capacity counts 16-bit units: 10 bytes gives room for 4 characters and the terminator.
    const auto capacity = sizeInBytes / sizeof (Vst::TChar);

    if (stored == nullptr || string == nullptr || capacity == 0)
        return kResultFalse;

    // Cuts to capacity - 1 so the terminator always fits: with capacity 5, a stored 8-character
    // string copies 4.
    const auto count = std::min<size_t> (stored->size(), capacity - 1);
    std::memcpy (string, stored->data(), count * sizeof (Vst::TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setBinary (AttrID id, const void* data, uint32 sizeInBytes)
{
    if (id == nullptr || (data == nullptr && sizeInBytes > 0))
        return kInvalidArgument;

    auto* first = static_cast<const std::uint8_t*> (data);
    // A null pointer with size 0 stores an empty vector.
    values[id] = std::vector<std::uint8_t> (first, first + sizeInBytes);
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::getBinary (AttrID id, const void*& data, uint32& sizeInBytes)
{
    auto* stored = get<std::vector<std::uint8_t>> (id);

    if (stored == nullptr)
        return kResultFalse;

    // The pointer stays valid until this id is set again or the list is freed.
    data = stored->data();
    sizeInBytes = static_cast<uint32> (stored->size());
    return kResultOk;
}

// Each message starts with its own empty list, held through the one reference owned takes.
HostMessage::HostMessage() : attributes (owned (new HostAttributeList())) {}

} // namespace vst3host
