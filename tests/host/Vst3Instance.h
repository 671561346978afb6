#pragma once

#include "host/ComponentHandler.h"
#include "host/HostApplication.h"
#include "host/ParameterChanges.h"
#include "host/ParameterView.h"
#include "host/Transport.h"
#include "host/Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vst3host
{

struct ProcessSetup
{
    double sampleRate = 48000.0;
    Steinberg::int32 maxBlockSize = 1024;
    // Given to every audio input and output bus.
    Steinberg::Vst::SpeakerArrangement arrangement = Steinberg::Vst::SpeakerArr::kStereo;
    Steinberg::int32 processMode = Steinberg::Vst::kRealtime;
};

struct BusInfo
{
    std::string name;
    Steinberg::int32 channelCount = 0;
    Steinberg::int32 busType = 0;
    Steinberg::uint32 flags = 0;
};

// Channel pointers of the main buses for one process call; outputs may be the inputs (in place).
struct AudioBlock
{
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    Steinberg::int32 numSamples = 0;
};

// One plug-in instance, brought up the way a host does it: component and controller created,
// initialised with a host context, connected both ways and synchronised; torn down in reverse.
// All calls come from the thread that created it, which plays both the host's UI and audio thread.
class Vst3Instance
{
public:
    // Creates the class `cid` of the module, or its first audio effect class. Throws Vst3Error.
    static std::unique_ptr<Vst3Instance> create (std::shared_ptr<Vst3Module> module);
    static std::unique_ptr<Vst3Instance> create (std::shared_ptr<Vst3Module> module, const ClassId& cid);

    ~Vst3Instance();
    Vst3Instance (const Vst3Instance&) = delete;
    Vst3Instance& operator= (const Vst3Instance&) = delete;

    // Buses and their arrangements (only while not processing).
    std::vector<BusInfo> audioBuses (Steinberg::Vst::BusDirection direction) const;
    Steinberg::tresult setBusArrangements (std::vector<Steinberg::Vst::SpeakerArrangement> inputs,
                                           std::vector<Steinberg::Vst::SpeakerArrangement> outputs);
    Steinberg::Vst::SpeakerArrangement busArrangement (Steinberg::Vst::BusDirection direction, Steinberg::int32 index) const;

    // Arrangements, bus activation, setupProcessing, setActive and setProcessing. Throws Vst3Error.
    void startProcessing (const ProcessSetup& setup = {});
    void stopProcessing();
    bool isProcessing() const { return processing; }
    const ProcessSetup& setup() const { return currentSetup; }

    // One block. Values the controller performed since the last block are sent along at offset 0,
    // as a host does, unless `forwardControllerEdits` is off; `inputChanges` win at the same offset.
    Steinberg::tresult process (const AudioBlock& block, const Transport& transport,
                                const ParameterChanges* inputChanges = nullptr);
    // `numSamples` frames of `channels` from `start`, processed in place.
    Steinberg::tresult processInPlace (std::vector<std::vector<float>>& channels, std::size_t start,
                                       Steinberg::int32 numSamples, const Transport& transport,
                                       const ParameterChanges* inputChanges = nullptr);
    const ParameterChanges& lastOutputChanges() const { return outputChanges; }
    bool forwardControllerEdits = true;

    Steinberg::uint32 latencySamples() const;
    Steinberg::uint32 tailSamples() const;

    // State as a host keeps it in a project. Setting the component state also hands it to the
    // controller (setComponentState), as a host does when it restores a project.
    std::vector<std::uint8_t> componentState() const;
    bool setComponentState (const std::vector<std::uint8_t>& state);
    // A controller without state of its own gives an empty one, and restoring that does nothing.
    std::vector<std::uint8_t> controllerState() const;
    bool setControllerState (const std::vector<std::uint8_t>& state);

    ParameterView& parameters() { return *parameterView; }
    ComponentHandler& componentHandler() { return *handler; }

    Steinberg::Vst::IComponent& component() const { return *componentPtr; }
    Steinberg::Vst::IAudioProcessor& audioProcessor() const { return *processorPtr; }
    Steinberg::Vst::IEditController& editController() const { return *controllerPtr; }

private:
    explicit Vst3Instance (std::shared_ptr<Vst3Module> module);
    void createComponent (const ClassId& cid);
    void createController();
    void connect();
    void synchroniseController();
    void activateAudioBuses (bool active);
    void addForwardedEdits (ParameterChanges& changes);
    void tearDown();

    std::shared_ptr<Vst3Module> module; // outlives every interface below
    Steinberg::IPtr<HostApplication> host;
    Steinberg::IPtr<ComponentHandler> handler;

    Steinberg::IPtr<Steinberg::Vst::IComponent> componentPtr;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processorPtr;
    Steinberg::IPtr<Steinberg::Vst::IEditController> controllerPtr;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> componentConnection, controllerConnection;
    bool componentInitialised = false, controllerInitialised = false, controllerIsComponent = false;
    std::unique_ptr<ParameterView> parameterView;

    ProcessSetup currentSetup;
    bool active = false, processing = false;
    ParameterChanges blockChanges, outputChanges;
};

} // namespace vst3host
