/*
 * Gives the bundle path fixed at build time and one module loaded from it, shared by every caller.
 */
#include "host/BuiltBundle.h"

namespace vst3host
{

std::string builtBundlePath()
{
    return KESTRUNE_VST3_BUNDLE_PATH;
}

std::shared_ptr<Vst3Module> builtModule()
{
    static const auto module = Vst3Module::load (builtBundlePath());
    return module;
}

} // namespace vst3host
