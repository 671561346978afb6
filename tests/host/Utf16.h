#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <string>

namespace vst3host
{

// Conversions between the plug-in's UTF-16 strings and the host's UTF-8 strings.
std::string toUtf8 (const Steinberg::Vst::TChar* text);
std::u16string toUtf16 (const std::string& utf8);

} // namespace vst3host
