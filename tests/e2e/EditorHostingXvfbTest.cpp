// The editor opened, resized, zoomed and closed the way a Linux host does it: through the
// built bundle's IPlugView, embedded into a real X11 window of the host, with the host's run
// loop driving the plug-in's message loop. Needs an X display (run under xvfb-run).

#include "host/BuiltBundle.h"
#include "host/EditorWindow.h"
#include "host/HostRunLoop.h"
#include "host/Vst3Instance.h"
#include "host/X11HostWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

using namespace vst3host;
using namespace Steinberg;
using namespace std::chrono_literals;

constexpr int baseWidth = 972, baseHeight = 612;
constexpr int32 blockSize = 512;

int widthOf (const ViewRect& r) { return r.right - r.left; }
int heightOf (const ViewRect& r) { return r.bottom - r.top; }

// The plug-in's per-user settings live in a folder of this test process only.
std::string settingsFolder()
{
    static const std::string folder = []
    {
        const auto path = std::string ("/tmp/kestrune-editor-hosting-") + std::to_string (::getpid());
        std::system (("mkdir -p '" + path + "/Kestrune'").c_str());
        ::setenv ("XDG_CONFIG_HOME", path.c_str(), 1);
        return path;
    }();
    return folder;
}

void storeSettings (const std::string& values)
{
    std::ofstream (settingsFolder() + "/Kestrune/Kestrune.settings")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n" << values << "</PROPERTIES>\n";
}

std::string zoomSetting (double zoom, bool linked = true)
{
    return "  <VALUE name=\"editorZoom\" val=\"" + std::to_string (zoom) + "\"/>\n"
           "  <VALUE name=\"zoomLinked\" val=\"" + std::string (linked ? "1" : "0") + "\"/>\n";
}

// Audio for an instance on a host audio thread of its own, until stopped.
class AudioThread
{
public:
    AudioThread (Vst3Instance& instanceToPlay, double roleValue)
        : instance (instanceToPlay), role (roleValue)
    {
        instance.startProcessing();
        worker = std::thread ([this] { run(); });
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        if (! worker.joinable())
            return;

        keepGoing = false;
        worker.join();
        instance.stopProcessing();
    }

    int blocksPlayed() const { return blocks.load(); }

private:
    void run()
    {
        std::vector<std::vector<float>> channels (2, std::vector<float> (blockSize));
        Transport transport;
        transport.playing = true;
        double phase = 0.0;

        while (keepGoing)
        {
            for (int i = 0; i < blockSize; ++i, phase += 2.0 * M_PI * 220.0 / 48000.0)
                channels[0][(size_t) i] = channels[1][(size_t) i] = static_cast<float> (0.3 * std::sin (phase));

            ParameterChanges changes;
            changes.add (instance.parameters().idOf ("Role"), 0, role);
            instance.processInPlace (channels, 0, blockSize, transport, &changes);
            transport.advance (blockSize);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::microseconds (2000));
        }
    }

    Vst3Instance& instance;
    const double role;
    std::atomic<bool> keepGoing { true };
    std::atomic<int> blocks { 0 };
    std::thread worker;
};

// A role set the way a host's automation sets it: one block with the value.
void setRole (Vst3Instance& instance, double normalised)
{
    std::vector<std::vector<float>> channels (2, std::vector<float> (blockSize));
    ParameterChanges changes;
    changes.add (instance.parameters().idOf ("Role"), 0, normalised);
    instance.startProcessing();
    instance.processInPlace (channels, 0, blockSize, Transport {}, &changes);
    instance.stopProcessing();
}

class EditorHosting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (X11HostWindow::displayAvailable()) << "needs an X display: run under xvfb-run -a";
        storeSettings (zoomSetting (1.0));
        X11HostWindow::takeErrors();
    }

    void TearDown() override
    {
        for (const auto& error : X11HostWindow::takeErrors())
            ADD_FAILURE() << "X error: " << error;
    }

    std::unique_ptr<Vst3Instance> makeInstance() { return Vst3Instance::create (builtModule()); }

    std::unique_ptr<EditorWindow> open (Vst3Instance& instance)
    {
        auto window = std::make_unique<EditorWindow> (instance.editController(), loop);
        loop.runFor (50ms);
        return window;
    }

    // Opens an editor of `instance` until its window is `width` wide, at most 10 s (instances
    // link on the plug-in's own message thread), and closes it again.
    bool openedWidthBecomes (Vst3Instance& instance, int width)
    {
        auto editor = open (instance);

        for (const auto end = std::chrono::steady_clock::now() + 10s;
             std::chrono::steady_clock::now() < end && editor->window().size().width != width;)
            loop.runFor (20ms);

        return editor->window().size().width == width;
    }

    // The editor's size in pixels for a transform scale; the wrapper rounds a fractional size
    // up to the pixel container of the transformed bounds.
    static void expectScaledSize (const ViewRect& size, double scale)
    {
        const double slack = scale == std::floor (scale * 2.0) / 2.0 ? 0.5 : 3.0;
        EXPECT_NEAR (widthOf (size), baseWidth * scale, slack);
        EXPECT_NEAR (heightOf (size), baseHeight * scale, slack);
    }

    HostRunLoop loop;
};

TEST_F (EditorHosting, OpensInTheHostWindowWithTheHostsRunLoop)
{
    auto instance = makeInstance();
    auto editor = open (*instance);

    expectScaledSize (editor->viewSize(), 1.0);
    EXPECT_GT (loop.eventHandlerCount(), 0u) << "the plug-in runs its message loop on the host's loop";

    const auto callbacksBefore = loop.fdCallbackCount();
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end && loop.fdCallbackCount() == callbacksBefore;)
        loop.runFor (50ms);
    EXPECT_GT (loop.fdCallbackCount(), callbacksBefore) << "the editor's timer is served by the host's loop";

    const auto window = editor->window().size();
    EXPECT_EQ (window.width, baseWidth);
    EXPECT_EQ (window.height, baseHeight);

    editor.reset();
    EXPECT_EQ (loop.eventHandlerCount(), 0u) << "nothing stays registered after the view is released";
}

// The editor's timer runs on the host's loop: with audio playing the VOCAL meters move on
// screen, without it the picture stays.
TEST_F (EditorHosting, MetersRepaintLiveWhileAudioPlays)
{
    auto vocal = makeInstance();
    setRole (*vocal, 1.0);
    auto editor = open (*vocal);
    loop.runFor (300ms);

    // The VOCAL meter with its scale, in window pixels at zoom 1.
    const auto meterArea = [&editor] { return editor->window().capture (835, 112, 98, 466); };

    // Without audio the picture settles and stays.
    auto quiet = meterArea();
    bool settled = false;
    for (int tries = 0; tries < 20 && ! settled; ++tries)
    {
        loop.runFor (150ms);
        const auto again = meterArea();
        settled = again == quiet;
        quiet = again;
    }
    ASSERT_TRUE (settled) << "nothing moves without audio";
    EXPECT_GT (std::set<std::uint32_t> (quiet.begin(), quiet.end()).size(), 2u) << "the editor is painted into the host window";

    AudioThread audio (*vocal, 1.0);
    bool moved = false;
    for (int tries = 0; tries < 100 && ! moved; ++tries)
    {
        loop.runFor (100ms);
        moved = meterArea() != quiet;
    }
    EXPECT_TRUE (moved) << "the meters follow the audio while it plays";
    audio.stop();
}

struct RoleAndZoom
{
    double roleValue; // normalised "role": 0 none, 0.5 INST, 1 VOCAL
    double storedZoom;
    double shownZoom;
};

std::string roleAndZoomName (const ::testing::TestParamInfo<RoleAndZoom>& info)
{
    const char* roles[] { "None", "Inst", "Vocal" };
    return std::string (roles[(int) (info.param.roleValue * 2.0)]) + "StoredZoom"
           + std::to_string ((int) std::lround (info.param.storedZoom * 100.0));
}

class EditorSizePerRoleAndZoom : public EditorHosting, public ::testing::WithParamInterface<RoleAndZoom>
{
};

TEST_P (EditorSizePerRoleAndZoom, ViewIsTheWindowSizeTimesTheStoredZoom)
{
    storeSettings (zoomSetting (GetParam().storedZoom));
    auto instance = makeInstance();
    setRole (*instance, GetParam().roleValue);

    auto editor = open (*instance);

    expectScaledSize (editor->viewSize(), GetParam().shownZoom);
    const auto window = editor->window().size();
    EXPECT_EQ (window.width, widthOf (editor->viewSize()));
    EXPECT_EQ (window.height, heightOf (editor->viewSize()));
}

INSTANTIATE_TEST_SUITE_P (RolesAndZooms, EditorSizePerRoleAndZoom,
                          ::testing::Values (RoleAndZoom { 0.0, 1.0, 1.0 }, RoleAndZoom { 0.5, 1.0, 1.0 }, RoleAndZoom { 1.0, 1.0, 1.0 },
                                             RoleAndZoom { 0.0, 0.5, 0.5 }, RoleAndZoom { 0.5, 0.5, 0.5 }, RoleAndZoom { 1.0, 0.5, 0.5 },
                                             RoleAndZoom { 0.0, 2.0, 2.0 }, RoleAndZoom { 0.5, 2.0, 2.0 }, RoleAndZoom { 1.0, 2.0, 2.0 },
                                             // out of range in the file: clamped on reading
                                             RoleAndZoom { 1.0, 0.3, 0.5 }, RoleAndZoom { 1.0, 3.0, 2.0 }),
                          roleAndZoomName);

TEST_F (EditorHosting, HostContentScaleMultipliesTheUserZoom)
{
    storeSettings (zoomSetting (1.2));
    auto instance = makeInstance();
    auto editor = open (*instance);
    expectScaledSize (editor->viewSize(), 1.2);

    const auto requestsBefore = editor->resizeRequestCount();
    EXPECT_EQ (editor->setContentScale (1.5f), kResultTrue);
    loop.runFor (50ms);

    expectScaledSize (editor->viewSize(), 1.8);
    EXPECT_GT (editor->resizeRequestCount(), requestsBefore) << "the view asks the host for its new size";
    EXPECT_EQ (editor->window().size().width, widthOf (editor->viewSize()));

    // Back to 1: the user's zoom stays.
    editor->setContentScale (1.0f);
    loop.runFor (50ms);
    expectScaledSize (editor->viewSize(), 1.2);
}

TEST_F (EditorHosting, ContentScaleThatIsNotAPositiveNumberIsIgnored)
{
    auto instance = makeInstance();
    auto editor = open (*instance);
    editor->setContentScale (1.5f);
    loop.runFor (50ms);

    for (float bad : { 0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        editor->setContentScale (bad);
        loop.runFor (30ms);
        expectScaledSize (editor->viewSize(), 1.5);
    }
}

TEST_F (EditorHosting, HostResizeCannotChangeTheEditorsSize)
{
    auto instance = makeInstance();
    auto editor = open (*instance);

    EXPECT_NE (editor->view().canResize(), kResultTrue);

    const auto applied = editor->resizeFromHost (500, 300);
    loop.runFor (50ms);

    expectScaledSize (applied, 1.0);
    expectScaledSize (editor->viewSize(), 1.0);
    EXPECT_EQ (editor->window().size().width, baseWidth);
}

// A VOCAL with a linked peer opens at its full width. Before the host attaches the view, the
// framework serves the editor's timer on a thread of its own; a peer joining then must not
// make the editor resize the host's window from that thread. The size it asked for is applied
// on the host's thread once attached.
TEST_F (EditorHosting, VocalWithAPeerOpensAtFullWidthAndResizesOnlyOnTheHostThread)
{
    constexpr int onePeerWidth = baseWidth + 30 + 10, twoPeersWidth = baseWidth + 2 * (30 + 10);
    auto inst = makeInstance();
    auto vocal = makeInstance();
    auto peer = makeInstance();
    setRole (*inst, 0.5);
    setRole (*vocal, 1.0);
    setRole (*peer, 1.0);
    ASSERT_TRUE (openedWidthBecomes (*peer, onePeerWidth)) << "the VOCALs link";

    std::unique_ptr<Vst3Instance> latePeer;
    int widthBeforeAttach = 0;
    EditorWindow editor (vocal->editController(), loop, [&] (IPlugView& view)
    {
        ViewRect size {};
        view.getSize (&size);
        widthBeforeAttach = widthOf (size);

        // A host slow to attach: meanwhile another VOCAL joins, and the editor's timer ticks
        // on the framework's thread while the host keeps asking the view's size.
        latePeer = makeInstance();
        setRole (*latePeer, 1.0);

        for (const auto end = std::chrono::steady_clock::now() + 500ms; std::chrono::steady_clock::now() < end;)
        {
            view.getSize (&size);
            std::this_thread::sleep_for (5ms);
        }
    });

    EXPECT_EQ (widthBeforeAttach, onePeerWidth) << "the first size holds the strip for the peer already there";

    for (const auto end = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < end && editor.window().size().width != twoPeersWidth;)
        loop.runFor (20ms);

    EXPECT_EQ (widthOf (editor.viewSize()), twoPeersWidth);
    EXPECT_EQ (editor.window().size().width, twoPeersWidth) << "the held size reaches the host once attached";
    EXPECT_EQ (editor.window().size().height, baseHeight);
    EXPECT_EQ (editor.resizeRequestsFromOtherThreads(), 0) << "every resizeView comes on the host's thread";
}

// An INST and a VOCAL linked and playing on their own audio threads; their editors are opened
// and closed over and over, and at the end closed while the audio runs on.
TEST_F (EditorHosting, LinkedEditorsOpenAndCloseRepeatedlyWhileAudioPlays)
{
    auto inst = makeInstance();
    auto vocal = makeInstance();
    AudioThread instAudio (*inst, 0.5);
    AudioThread vocalAudio (*vocal, 1.0);
    loop.runFor (100ms);

    for (int round = 0; round < 20; ++round)
    {
        auto instEditor = open (*inst);
        auto vocalEditor = open (*vocal);
        loop.runFor (20ms);

        const auto closeStarted = std::chrono::steady_clock::now();
        (round % 2 == 0 ? instEditor : vocalEditor).reset();
        instEditor.reset();
        vocalEditor.reset();
        // Waiting on anything (the audio threads, the update check's 5 s connect time-out)
        // would show as seconds; two busy cores under AddressSanitizer can take over 600 ms.
        EXPECT_LT (std::chrono::steady_clock::now() - closeStarted, 2s) << "closing is prompt";
        EXPECT_EQ (loop.eventHandlerCount(), 0u);
    }

    auto instEditor = open (*inst);
    auto vocalEditor = open (*vocal);
    loop.runFor (200ms);
    const auto blocksBefore = vocalAudio.blocksPlayed();
    vocalEditor.reset();
    instEditor.reset();
    std::this_thread::sleep_for (50ms);
    EXPECT_GT (vocalAudio.blocksPlayed(), blocksBefore) << "the audio runs on through the close";

    instAudio.stop();
    vocalAudio.stop();
}

} // namespace
