#pragma once

#include "host/Vst3Module.h"

#include <memory>
#include <string>

namespace vst3host
{

// The bundle this build produced.
std::string builtBundlePath();

// The built bundle, loaded once per process and kept loaded, as a host keeps a plug-in library
// while any project uses it. Throws Vst3Error when it cannot be loaded.
std::shared_ptr<Vst3Module> builtModule();

} // namespace vst3host
