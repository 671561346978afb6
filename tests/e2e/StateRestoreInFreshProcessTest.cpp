// A project saved with learned sections opens in a fresh host process exactly as it was:
// the re-saved state is the same byte for byte, every parameter has the same value, and
// the audio comes out the same, with the learned section gains applied from the first
// block although no INST instance exists in either process.
//
// The test binary plays both processes: run with "--restore-child <state> <result>" it
// restores the state, plays the programme and writes what it saw.

#include "host/BuiltBundle.h"
#include "host/Vst3Instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace vst3host;
using namespace Steinberg;

using Bytes = std::vector<std::uint8_t>;
using Channels = std::vector<std::vector<float>>;

// 96000 frames is two seconds at this rate.
constexpr double sampleRate = 48000.0;
constexpr int32 blockSize = 512;
constexpr int numFrames = 96000;
// 48100 falls in the block starting at 93 × 512 = 47616, at offset 484.
constexpr int switchFrame = 48000 + 100; // section B from here

// Gains the stored sections give: partner + offset − self.
constexpr double gainA = -18.0 + 1.5 - (-24.0);
// -26 - 2 + 20 = -8 dB, the gainDb of section 1 in the crafted state.
constexpr double gainB = -26.0 + (-2.0) - (-20.0);

//==============================================================================
// The framework's base-64 text form: the byte count, ".", then 6 bits per character,
// least significant bit first, from its own alphabet.
std::string encodeBlock (const Bytes& bytes)
{
    static const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    // The byte count in decimal comes first, so the decoder knows how many trailing bits are
    // padding.
    std::string text = std::to_string (bytes.size()) + ".";
    const size_t numBits = bytes.size() * 8;

    // Each character carries 6 bits; 3 bytes (24 bits) give exactly 4 characters, and a shorter
    // last group leaves its high bits zero.
    for (size_t first = 0; first < numBits; first += 6)
    {
        unsigned value = 0;
        // Bit n of the stream is bit n % 8 of byte n / 8, read least significant bit first.
        for (size_t bit = first; bit < first + 6 && bit < numBits; ++bit)
            if ((bytes[bit / 8] >> (bit % 8)) & 1u)
                value |= 1u << (bit - first);
        text += alphabet[value];
    }
    return text;
}

template <typename T>
void appendLittleEndian (Bytes& bytes, T value)
{
    std::uint8_t raw[sizeof (T)];
    std::memcpy (raw, &value, sizeof (T)); // the test machines are little-endian
    bytes.insert (bytes.end(), raw, raw + sizeof (T));
}

// Each energy becomes 8 raw bytes of a double.
std::string historyText (std::vector<double> energies)
{
    Bytes bytes;
    for (auto e : energies)
        appendLittleEndian (bytes, e);
    return encodeBlock (bytes);
}

std::string analysisFramesText (int numFrames, double sum)
{
    Bytes bytes;
    for (int i = 0; i < numFrames; ++i)
    {
        // Each frame is 36 bytes: a double that grows 1% per frame, 24 zero bytes, then a 32-bit
        // integer. Eight frames give 288 bytes.
        appendLittleEndian (bytes, sum * (1.0 + 0.01 * i));
        bytes.insert (bytes.end(), 24, 0);
        appendLittleEndian (bytes, (std::int32_t) 4800);
    }
    return encodeBlock (bytes);
}

// A VOCAL with two learned sections (with histories and frames), a bypassed section in a
// link group, an INST result, a name and a different set-up stored in slot B.
Bytes craftedState()
{
    // The ampersand in the instance name is written as an XML entity, so the parser must unescape
    // it on load.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<params>"
        "<PARAM id=\"role\" value=\"2\"/><PARAM id=\"section\" value=\"0\"/>"
        "<PARAM id=\"offset_A\" value=\"1.5\"/><PARAM id=\"offset_B\" value=\"-2\"/>"
        "<PARAM id=\"targetLufs\" value=\"-20\"/><PARAM id=\"instOffset\" value=\"0.5\"/>"
        "<applied linkOffsets=\"0\" numSections=\"16\" showTooltips=\"1\" tooltipLang=\"0\" meterDispMode=\"2\" "
        "measMode=\"0\" rmsTimeSec=\"2.5\" customSettingsGeneration=\"1\" hiddenVocalMask=\"3\" "
        "instanceName=\"Lead &amp; Double\" instFrozen=\"1\" instMatchGain=\"2.5\" instMeasuredLufs=\"-22.5\" "
        "instTrimStart=\"0.1\" instTrimEnd=\"0.9\" instAnalysisSeconds=\"30\" instTargetUiOpen=\"0\" "
        "instHistory=\"" + historyText ({ 0.01, 0.02, 0.015 }) + "\" currentAB=\"0\">"
        "<section idx=\"0\" frozen=\"1\" gainDb=\"7.5\" selfLufs=\"-24\" partnerLufs=\"-18\" seconds=\"10\" "
        "analysisSeconds=\"9.5\" trimStart=\"0\" trimEnd=\"1\" selfHistory=\"" + historyText ({ 0.004, 0.0041 }) + "\" "
        "partnerHistory=\"" + historyText ({ 0.016, 0.0159 }) + "\" selfFrames=\"" + analysisFramesText (8, 0.4) + "\" "
        "partnerFrames=\"" + analysisFramesText (8, 1.6) + "\"/>"
        "<section idx=\"1\" frozen=\"1\" gainDb=\"-8\" selfLufs=\"-20\" partnerLufs=\"-26\" seconds=\"8\" "
        "trimStart=\"0.25\" trimEnd=\"0.75\" selfHistory=\"" + historyText ({ 0.01 }) + "\"/>"
        "<section idx=\"2\" bypass=\"1\" linkGroup=\"1\"/>"
        "<abSlotB linkOffsets=\"1\" sectionIdx=\"2\" measMode=\"0\" rmsTime=\"4\" customSettingsGeneration=\"1\" "
        "targetLufs=\"-16\" instOffset=\"0\">"
        "<section idx=\"0\" frozen=\"1\" selfLufs=\"-30\" partnerLufs=\"-20\" gainDb=\"12\" offset=\"2\"/>"
        "</abSlotB>"
        "</applied></params>";

    // Laid out as a four-byte tag, the XML length as a little-endian 32-bit count, the XML bytes,
    // then a terminating zero.
    Bytes blob { 'V', 'C', '2', '!' };
    appendLittleEndian (blob, (std::uint32_t) xml.size());
    blob.insert (blob.end(), xml.begin(), xml.end());
    blob.push_back (0);
    return blob;
}

// Deterministic, so the unprocessed input can be regenerated later to measure the gain the audio
// received.
Channels makeProgramme()
{
    Channels channels (2, std::vector<float> ((size_t) numFrames));
    for (size_t c = 0; c < 2; ++c)
        for (size_t i = 0; i < (size_t) numFrames; ++i)
            channels[c][i] = (float) (0.1 * std::sin (2.0 * M_PI * (330.0 + 110.0 * (double) c) * (double) i / sampleRate));
    return channels;
}

//==============================================================================
struct Session
{
    Bytes savedState;
    std::vector<double> parameterValues;
    Channels output;
};

// Restores, saves at once, then plays the programme with the section switching from A to B.
Session restoreAndPlay (const Bytes& state)
{
    Session session;
    auto instance = Vst3Instance::create (builtModule());
    // In the child process the exception is never caught, so the process ends with a non-zero
    // status and the parent throws in turn.
    if (! instance->setComponentState (state))
        throw std::runtime_error ("setComponentState failed");
    // Saved right after restoring and before any audio, so the comparison covers restore followed
    // by save alone.
    session.savedState = instance->componentState();

    instance->startProcessing ({ sampleRate, blockSize });
    const auto section = instance->parameters().idOf ("Section");
    session.output = makeProgramme();

    Transport transport;
    transport.playing = true;

    for (int start = 0; start < numFrames; start += blockSize)
    {
        const auto size = std::min (blockSize, numFrames - start);
        ParameterChanges changes;
        // The first block selects section A explicitly, at normalised 0.
        if (start == 0)
            changes.add (section, 0, 0.0);
        // Adds the switch only in the block that contains switchFrame, at its offset within that
        // block (484 here).
        if (start <= switchFrame && switchFrame < start + size)
            changes.add (section, switchFrame - start, 1.0 / 15.0);

        if (instance->processInPlace (session.output, (size_t) start, size, transport, &changes) != kResultOk)
            throw std::runtime_error ("process failed");
        transport.advance (size);
    }
    instance->stopProcessing();

    // Values in the order the parameter list gives, bypass included, so both processes produce
    // comparable vectors.
    for (const auto& info : instance->parameters().list())
        session.parameterValues.push_back (instance->parameters().value (info.id));
    return session;
}

//==============================================================================
template <typename T>
void writeVector (std::ofstream& out, const std::vector<T>& values)
{
    // Each vector is written as a 64-bit element count followed by the elements' raw bytes, and
    // readVector reads the same layout back.
    const auto count = (std::uint64_t) values.size();
    out.write (reinterpret_cast<const char*> (&count), sizeof (count));
    out.write (reinterpret_cast<const char*> (values.data()), (std::streamsize) (values.size() * sizeof (T)));
}

template <typename T>
std::vector<T> readVector (std::ifstream& in)
{
    std::uint64_t count = 0;
    in.read (reinterpret_cast<char*> (&count), sizeof (count));
    std::vector<T> values ((size_t) count);
    in.read (reinterpret_cast<char*> (values.data()), (std::streamsize) (values.size() * sizeof (T)));
    return values;
}

void writeFile (const std::string& path, const Bytes& bytes)
{
    std::ofstream out (path, std::ios::binary);
    writeVector (out, bytes);
}

Bytes readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    return readVector<std::uint8_t> (in);
}

// Writes the saved state, the parameter values and then each channel, the order runInFreshProcess
// reads them in. Returns 0 only if every write succeeded.
int runChild (const std::string& statePath, const std::string& resultPath)
{
    const auto session = restoreAndPlay (readFile (statePath));
    std::ofstream out (resultPath, std::ios::binary);
    writeVector (out, session.savedState);
    writeVector (out, session.parameterValues);
    for (const auto& channel : session.output)
        writeVector (out, channel);
    return out.good() ? 0 : 1;
}

std::string ownExecutable()
{
    char path[4096] = {};
    // readlink does not terminate the string, so the returned length alone sets the string's size.
    // A failure gives an empty path.
    const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);
    return length > 0 ? std::string (path, (size_t) length) : std::string();
}

Session runInFreshProcess (const Bytes& state)
{
    const auto dir = ::testing::TempDir();
    // The process id in the file names keeps concurrent runs from sharing files.
    const auto statePath = dir + "kestrune-state-" + std::to_string (getpid()) + ".bin";
    const auto resultPath = dir + "kestrune-result-" + std::to_string (getpid()) + ".bin";
    writeFile (statePath, state);

    // Runs this same binary through the shell with the flag main checks, so the child starts from
    // a fresh process with no plug-in state loaded.
    const auto command = "'" + ownExecutable() + "' --restore-child '" + statePath + "' '" + resultPath + "'";
    // std::system waits for the child, and any non-zero status, such as the one left by an
    // uncaught exception, fails the test.
    const int status = std::system (command.c_str());
    if (status != 0)
        throw std::runtime_error ("the restoring process failed: " + std::to_string (status));

    Session session;
    std::ifstream in (resultPath, std::ios::binary);
    session.savedState = readVector<std::uint8_t> (in);
    session.parameterValues = readVector<double> (in);
    // Exactly two channels, matching the programme written by the child.
    for (int c = 0; c < 2; ++c)
        session.output.push_back (readVector<float> (in));

    std::remove (statePath.c_str());
    std::remove (resultPath.c_str());
    return session;
}

// Output-to-input energy ratio in dB over frames [from, to), summed over all channels. For
// example, doubling every sample gives 10·log10(4) ≈ 6.02.
double gainDbOver (const Channels& output, const Channels& input, int from, int to)
{
    double out = 0.0, in = 0.0;
    for (size_t c = 0; c < output.size(); ++c)
        for (int i = from; i < to; ++i)
        {
            out += (double) output[c][(size_t) i] * output[c][(size_t) i];
            in += (double) input[c][(size_t) i] * input[c][(size_t) i];
        }
    return 10.0 * std::log10 (out / in);
}

//==============================================================================
TEST (StateRestoreInFreshProcess, TheFrameworkBase64FormIsWrittenAsTheHostExpects)
{
    // Three bytes are 24 bits, so the text is the count "3." followed by exactly four characters.
    EXPECT_EQ (encodeBlock ({ 'a', 'b', 'c' }), "3.gI1X");
}

TEST (StateRestoreInFreshProcess, LearnedSessionIsIndistinguishableAfterReopening)
{
    // The crafted state is first restored here; the child then restores what this process
    // re-saved.
    const auto original = restoreAndPlay (craftedState());
    const auto reopened = runInFreshProcess (original.savedState);

    EXPECT_TRUE (reopened.savedState == original.savedState) << "the re-saved state differs";
    EXPECT_EQ (reopened.parameterValues, original.parameterValues);
    for (size_t c = 0; c < 2; ++c)
        EXPECT_TRUE (reopened.output[c] == original.output[c]) << "channel " << c;

    // The learned material travels in the saved state.
    const std::string saved (original.savedState.begin(), original.savedState.end());
    // The encoded texts must appear verbatim in the saved bytes, so the learned histories and
    // frames survive a save.
    EXPECT_NE (saved.find (analysisFramesText (8, 0.4)), std::string::npos);
    EXPECT_NE (saved.find (historyText ({ 0.016, 0.0159 })), std::string::npos);

    // The sections' stored gains are what the audio got, in both processes.
    const auto input = makeProgramme();
    // From 2048 to 44000 lies well after the start and well before the switch at 48100. From 60000
    // to the end lies well after it, so both windows measure one settled section.
    EXPECT_NEAR (gainDbOver (original.output, input, 2048, 44000), gainA, 0.05);
    EXPECT_NEAR (gainDbOver (original.output, input, 60000, numFrames), gainB, 0.05);
}

} // namespace

int main (int argc, char** argv)
{
    // Exactly three arguments after the program name, with the child flag first, select child mode
    // and skip gtest entirely.
    if (argc == 4 && std::string (argv[1]) == "--restore-child")
        return runChild (argv[2], argv[3]);

    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
