#pragma once

#include "host/Vst3Instance.h"
#include "host/Vst3Module.h"

#include <ostream>

// What a host shows of the plug-in: factory, classes and the generic parameter view.
void printIdentity (std::ostream& out, const vst3host::Vst3Module& module);
void printParameters (std::ostream& out, vst3host::Vst3Instance& instance);
