#pragma once

#include <pluginterfaces/base/funknown.h>

#include <atomic>

namespace vst3host
{

// Interface lookup shared by every object the host hands to a plug-in.
template <typename First, typename... Rest>
class InterfaceSet : public First, public Rest...
{
protected:
    Steinberg::tresult lookUp (const Steinberg::TUID requested, void** obj)
    {
        if (obj == nullptr)
            return Steinberg::kInvalidArgument;

        *obj = nullptr;

        if (Steinberg::FUnknownPrivate::iidEqual (requested, Steinberg::FUnknown::iid))
            *obj = static_cast<Steinberg::FUnknown*> (static_cast<First*> (this));
        else
            (void) (match<First> (requested, obj) || (match<Rest> (requested, obj) || ...));

        if (*obj == nullptr)
            return Steinberg::kNoInterface;

        static_cast<First*> (this)->addRef();
        return Steinberg::kResultOk;
    }

private:
    template <typename Interface>
    bool match (const Steinberg::TUID requested, void** obj)
    {
        if (! Steinberg::FUnknownPrivate::iidEqual (requested, Interface::iid))
            return false;

        *obj = static_cast<Interface*> (this);
        return true;
    }
};

// A heap object whose lifetime the plug-in may share: deleted when the last reference goes.
// Create with `Steinberg::owned (new T (...))`.
template <typename... Interfaces>
class RefCountedObject : public InterfaceSet<Interfaces...>
{
public:
    virtual ~RefCountedObject() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
    {
        return this->lookUp (requested, obj);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto remaining = --refCount;

        if (remaining == 0)
            delete this;

        return remaining;
    }

private:
    std::atomic<Steinberg::uint32> refCount { 1 };
};

// An object the host owns outright and only lends to the plug-in for the length of a call
// (parameter changes, streams); reference counts are accepted but never free it.
template <typename... Interfaces>
class LentObject : public InterfaceSet<Interfaces...>
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requested, void** obj) override
    {
        return this->lookUp (requested, obj);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

} // namespace vst3host
