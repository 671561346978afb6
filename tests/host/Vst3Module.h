#pragma once

#include "host/ClassId.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>

#include <memory>
#include <string>
#include <vector>

namespace vst3host
{

struct FactoryInfo
{
    std::string vendor, url, email;
    Steinberg::int32 flags = 0;
};

// One class the factory offers; the fields after `cardinality` come from IPluginFactory2.
struct ClassInfo
{
    ClassId cid;
    std::string category, name;
    Steinberg::int32 cardinality = 0;

    bool hasExtendedInfo = false;
    std::string subCategories, vendor, version, sdkVersion;
    Steinberg::uint32 classFlags = 0;
};

// A loaded VST3 bundle: its shared library, entry and exit calls, and its factory.
// Instances keep the module alive through a shared pointer, so any number can coexist.
class Vst3Module
{
public:
    // Accepts a bundle folder (Name.vst3) or the shared library inside it. Throws Vst3Error.
    static std::shared_ptr<Vst3Module> load (const std::string& bundleOrLibraryPath);

    ~Vst3Module();
    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

    const std::string& libraryPath() const { return library; }
    const FactoryInfo& factoryInfo() const { return factory; }
    const std::vector<ClassInfo>& classes() const { return classList; }

    // The first class of a category (e.g. kVstAudioEffectClass), or null.
    const ClassInfo* findClass (const std::string& category) const;

    Steinberg::IPluginFactory* pluginFactory() const { return pluginFactoryPtr.get(); }

private:
    Vst3Module() = default;
    void readFactory();

    std::string library;
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPtr<Steinberg::IPluginFactory> pluginFactoryPtr;
    FactoryInfo factory;
    std::vector<ClassInfo> classList;
};

// The library inside a bundle for this machine's architecture.
std::string findBundleLibrary (const std::string& bundlePath);

} // namespace vst3host
