/*
 * Prints what a host shows of a plug-in: the module's library path, vendor and each class with its
 * id, then one column-aligned row per parameter of a live instance. padded keeps those columns
 * straight when titles or value texts hold multi-byte UTF-8.
 */
#include "PluginReport.h"

#include <iomanip>

using namespace vst3host;

namespace
{
// Pads to a width in characters; the texts are UTF-8 ("—" is three bytes, one character).
std::string padded (const std::string& text, size_t width, bool alignRight = false)
{
    size_t characters = 0;

    // Only bytes of the form 10xxxxxx continue a character, so every other byte starts one: "—"
    // adds 1 here, not 3.
    for (char byte : text)
        characters += (static_cast<unsigned char> (byte) & 0xC0) != 0x80 ? 1 : 0;

    // Text at or past the width gets no fill and is never cut, so an over-long title pushes that
    // row's later columns right.
    const std::string fill (width > characters ? width - characters : 0, ' ');
    return alignRight ? fill + text : text + fill;
}
} // namespace

void printIdentity (std::ostream& out, const Vst3Module& module)
{
    out << "Library      " << module.libraryPath() << "\n"
        << "Vendor       " << module.factoryInfo().vendor << "\n";

    for (auto& info : module.classes())
    {
        out << "Class        " << info.name << " [" << info.category << "]\n"
            << "  id         " << info.cid.toHex() << "\n";

        // The vendor, version, sub-category and SDK fields are printed only when the class carries
        // extended info.
        if (info.hasExtendedInfo)
            out << "  vendor     " << info.vendor << ", version " << info.version
                << ", sub-categories \"" << info.subCategories << "\", " << info.sdkVersion << "\n";
    }
}

void printParameters (std::ostream& out, Vst3Instance& instance)
{
    auto& parameters = instance.parameters();
    const auto list = parameters.list();
    out << list.size() << " parameters:\n";

    for (size_t i = 0; i < list.size(); ++i)
    {
        const auto& info = list[i];
        // Default and range ends are the instance's own texts for those normalised values;
        // stepCount counts steps, so 2 steps prints "3 values".
        out << "  " << std::setw (2) << i << "  " << padded (info.title, 12)
            << " default " << padded (parameters.text (info.id, info.defaultNormalised), 6, true)
            << " " << padded (info.units, 5)
            << " range " << parameters.text (info.id, 0.0) << " .. " << parameters.text (info.id, 1.0)
            << (info.stepCount > 0 ? ", " + std::to_string (info.stepCount + 1) + " values" : std::string())
            << (info.isBypass() ? ", bypass" : "") << "\n";
    }
}
