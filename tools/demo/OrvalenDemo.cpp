// Loads the installed Orvalen bundle as a host does, shows what a host sees of it, plays a
// generated programme through it and reports the loudness of what came back.

#include "LinkedSession.h"
#include "LoudnessReadings.h"
#include "PlayThrough.h"
#include "PluginReport.h"
#include "TestProgramme.h"

#include "host/Vst3Error.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <string>

using namespace vst3host;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double programmeSeconds = 12.0;
constexpr int blockSize = 512;
// The Offset A value, in dB, given to the plug-in for the Vocal pass.
constexpr double vocalOffsetDb = -6.0;

// Falls back to the current directory when HOME is unset.
std::string defaultBundlePath()
{
    const char* home = std::getenv ("HOME");
    return std::string (home != nullptr ? home : ".") + "/.vst3/Orvalen.vst3";
}

void printLoudness (const char* label, const LoudnessReadings& readings)
{
    // The difference is the project meter's reading minus libebur128's.
    std::cout << std::fixed << std::setprecision (2) << "  " << label << ": LufsMeter " << readings.projectLufs
              << " LUFS, libebur128 " << readings.ebur128Lufs << " LUFS (difference "
              << std::setprecision (3) << readings.projectLufs - readings.ebur128Lufs << " LU)\n";
}

// Role Vocal with nothing learned: the section's offset is the gain.
ParameterChanges vocalWithOffset (ParameterView& parameters, double offsetDb)
{
    ParameterChanges changes;
    // Every change lands at sample offset 0 of the block it is sent with.
    changes.add (parameters.idOf ("Role"), 0, 1.0);
    changes.add (parameters.idOf ("Section"), 0, 0.0);
    // The plug-in's own parameter converts the offset's text to a normalised value; 0.5 is used
    // when that conversion yields nothing.
    changes.add (parameters.idOf ("Offset A"), 0, parameters.normalisedFromText (parameters.idOf ("Offset A"),
                                                                                 std::to_string (offsetDb)).value_or (0.5));
    return changes;
}

int run (const std::string& bundlePath)
{
    std::cout << "Loading " << bundlePath << "\n\n";
    auto module = Vst3Module::load (bundlePath);
    printIdentity (std::cout, *module);

    auto instance = Vst3Instance::create (module);
    std::cout << "\n";
    printParameters (std::cout, *instance);

    const auto programme = makeTestProgramme (sampleRate, programmeSeconds);
    std::cout << "\nTest programme: " << programmeSeconds << " s of stereo music at " << sampleRate << " Hz, "
              << blockSize << "-sample blocks\n";
    printLoudness ("programme          ", measureLoudness (programme, blockSize));

    // Both play-throughs below run on this one started instance, so the Vocal pass continues from
    // the state the first pass left.
    instance->startProcessing ({ sampleRate, blockSize, Steinberg::Vst::SpeakerArr::kStereo });
    // With no changes the plug-in keeps its default role, and the output must match the input bit
    // for bit.
    const auto passed = playThrough (*instance, programme, blockSize, {});
    printLoudness ("through, no role   ", measureLoudness (passed, blockSize));
    std::cout << "  audio unchanged without a role: " << (identical (passed, programme) ? "yes" : "NO") << "\n";

    const auto vocal = playThrough (*instance, programme, blockSize, vocalWithOffset (instance->parameters(), vocalOffsetDb));
    const auto vocalLoudness = measureLoudness (vocal, blockSize);
    printLoudness ("through, Vocal -6dB", vocalLoudness);

    // The hosted instance is released before the in-process linked session starts.
    instance.reset();
    const bool linkedMatched = runLinkedSession (std::cout);
    // Only the unchanged pass-through and the linked match decide the exit code; the Vocal pass is
    // only reported.
    return identical (passed, programme) && linkedMatched ? EXIT_SUCCESS : EXIT_FAILURE;
}
} // namespace

int main (int argc, char** argv)
{
    // A bundle path given on the command line replaces the default.
    const std::string bundlePath = argc > 1 ? argv[1] : defaultBundlePath();

    try
    {
        return run (bundlePath);
    }
    catch (const std::exception& e)
    {
        // Any exception from loading, processing or the linked session ends the run with a message
        // and a failure status.
        std::cerr << "orvalen-demo: " << e.what() << "\n";
        return EXIT_FAILURE;
    }
}
