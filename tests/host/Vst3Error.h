#pragma once

#include <stdexcept>
#include <string>

namespace vst3host
{

// Raised when a bundle cannot be loaded or an instance cannot be brought up.
class Vst3Error : public std::runtime_error
{
public:
    explicit Vst3Error (const std::string& what) : std::runtime_error (what) {}
};

} // namespace vst3host
