/*
 * Loads a VST3 plug-in's shared library, either given directly or found inside a bundle folder,
 * runs its ModuleEntry, takes its plug-in factory and copies the factory and class descriptions
 * into plain strings. `load` fills the module step by step and throws at the first failure.
 * Because the module is already held by a shared pointer at that point, the destructor undoes only
 * what had succeeded: ModuleExit runs only after a successful ModuleEntry, and dlclose only after
 * a successful dlopen. The factory reference is dropped before either of those, so it is not
 * released into a library that has exited or been unloaded.
 */
#include "host/Vst3Module.h"

#include "host/Vst3Error.h"

#include <dlfcn.h>

#include <filesystem>

namespace vst3host
{

using namespace Steinberg;
namespace fs = std::filesystem;

namespace
{
// The name of the "<arch>-linux" folder this binary looks for first. On other targets it is empty,
// which gives the folder name "-linux", and the fallback scan decides.
constexpr const char* compiledArchitecture()
{
#if defined(__x86_64__)
    return "x86_64";
#elif defined(__aarch64__)
    return "aarch64";
#elif defined(__i386__)
    return "i386";
#elif defined(__arm__)
    return "armv7l";
#else
    return "";
#endif
}

// The factory's fixed-size char arrays need not end in a zero. This stops at the first zero or at
// `capacity`, so a full 64-char array with no zero gives 64 chars and nothing is read past it.
std::string text (const char8* chars, size_t capacity)
{
    size_t length = 0;

    while (length < capacity && chars[length] != 0)
        ++length;

    return std::string (chars, length);
}

// dlsym gives null for a missing symbol, so every caller checks the converted pointer before
// calling it.
template <typename Function>
Function symbol (void* handle, const char* name)
{
    return reinterpret_cast<Function> (dlsym (handle, name));
}
} // namespace

std::string findBundleLibrary (const std::string& bundlePath)
{
    const fs::path bundle (bundlePath);
    // The library is named after the bundle folder's stem: "Gain.vst3" gives "Gain.so".
    const auto libraryName = bundle.stem().string() + ".so";
    const auto contents = bundle / "Contents";
    const auto preferred = contents / (std::string (compiledArchitecture()) + "-linux") / libraryName;

    if (fs::exists (preferred))
        return preferred.string();

    std::error_code ignored;

    // Fallback: the first subfolder of Contents that holds the library, in directory order,
    // whatever its architecture. The error code turns a missing Contents folder into an empty scan
    // instead of an exception.
    for (auto& entry : fs::directory_iterator (contents, ignored))
    {
        const auto candidate = entry.path() / libraryName;

        if (entry.is_directory() && fs::exists (candidate))
            return candidate.string();
    }

    throw Vst3Error ("no library for this machine in " + bundlePath);
}

std::shared_ptr<Vst3Module> Vst3Module::load (const std::string& bundleOrLibraryPath)
{
    std::shared_ptr<Vst3Module> module (new Vst3Module());
    // A directory is treated as a bundle; any other path is taken as the library itself.
    module->library = fs::is_directory (bundleOrLibraryPath) ? findBundleLibrary (bundleOrLibraryPath)
                                                             : bundleOrLibraryPath;

    // RTLD_NOW resolves every symbol now, so an unresolved one fails here with dlerror's text.
    // RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    module->handle = dlopen (module->library.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (module->handle == nullptr)
        throw Vst3Error ("dlopen failed: " + std::string (dlerror()));

    using EntryFunction = bool (*) (void*);
    auto entry = symbol<EntryFunction> (module->handle, "ModuleEntry");

    if (entry == nullptr || ! entry (module->handle))
        throw Vst3Error ("ModuleEntry missing or failed in " + module->library);

    // Set only after ModuleEntry returned true, so the destructor pairs ModuleExit with a
    // successful entry.
    module->entered = true;

    using FactoryFunction = IPluginFactory* (*)();
    auto getFactory = symbol<FactoryFunction> (module->handle, "GetPluginFactory");
    IPluginFactory* factory = getFactory != nullptr ? getFactory() : nullptr;

    if (factory == nullptr)
        throw Vst3Error ("GetPluginFactory missing or null in " + module->library);

    // owned() adopts the reference GetPluginFactory returned without adding one, so the
    // destructor's release balances it.
    module->pluginFactoryPtr = owned (factory);
    module->readFactory();
    return module;
}

Vst3Module::~Vst3Module()
{
    pluginFactoryPtr = nullptr;

    if (entered)
        if (auto exit = symbol<bool (*)()> (handle, "ModuleExit"))
            exit();

    if (handle != nullptr)
        dlclose (handle);
}

void Vst3Module::readFactory()
{
    PFactoryInfo info {};

    if (pluginFactoryPtr->getFactoryInfo (&info) == kResultOk)
        factory = { text (info.vendor, sizeof (info.vendor)), text (info.url, sizeof (info.url)),
                    text (info.email, sizeof (info.email)), info.flags };

    // This is null when the factory does not offer IPluginFactory2, and then only the basic fields
    // of each class are filled.
    FUnknownPtr<IPluginFactory2> factory2 (pluginFactoryPtr);

    for (int32 i = 0; i < pluginFactoryPtr->countClasses(); ++i)
    {
        PClassInfo basic {};

        // A class whose info cannot be read is skipped, so indices in classList need not match the
        // factory's indices.
        if (pluginFactoryPtr->getClassInfo (i, &basic) != kResultOk)
            continue;

        ClassInfo entry;
        entry.cid = ClassId::fromTuid (basic.cid);
        entry.category = text (basic.category, sizeof (basic.category));
        entry.name = text (basic.name, sizeof (basic.name));
        entry.cardinality = basic.cardinality;

        PClassInfo2 extended {};

        if (factory2 && factory2->getClassInfo2 (i, &extended) == kResultOk)
        {
            entry.hasExtendedInfo = true;
            entry.subCategories = text (extended.subCategories, sizeof (extended.subCategories));
            entry.vendor = text (extended.vendor, sizeof (extended.vendor));
            entry.version = text (extended.version, sizeof (extended.version));
            entry.sdkVersion = text (extended.sdkVersion, sizeof (extended.sdkVersion));
            entry.classFlags = extended.classFlags;
        }

        classList.push_back (entry);
    }
}

// Linear search in factory order with an exact, case-sensitive match; when several classes share a
// category, the first one wins.
const ClassInfo* Vst3Module::findClass (const std::string& category) const
{
    for (auto& entry : classList)
        if (entry.category == category)
            return &entry;

    return nullptr;
}

} // namespace vst3host
