/*
 * Brings up one plug-in instance from a module and drives it as a host would. `create` makes and
 * initialises the component, takes its audio processor, finds or creates the edit controller,
 * connects the two and copies the component's state into the controller, and each step needs the
 * one before it. `startProcessing` must come before `process`, and `stopProcessing` undoes it. The
 * initialised, active and processing flags record what has been brought up, so `tearDown` undoes
 * exactly that, even after a failed `create`.
 */
#include "host/Vst3Instance.h"

#include "host/MemoryStream.h"
#include "host/Utf16.h"
#include "host/Vst3Error.h"

#include <algorithm>
#include <utility>

namespace vst3host
{

using namespace Steinberg;

namespace
{
template <typename Interface>
IPtr<Interface> queryFrom (FUnknown* object)
{
    Interface* result = nullptr;

    // queryInterface hands back an added reference, so owned adopts it without another addRef.
    if (object != nullptr && object->queryInterface (Interface::iid, reinterpret_cast<void**> (&result)) == kResultOk)
        return owned (result);

    return nullptr;
}

template <typename Interface>
IPtr<Interface> createFromFactory (IPluginFactory& factory, const ClassId& cid)
{
    TUID tuid;
    cid.copyTo (tuid);
    void* object = nullptr;

    // A reported success that yields no object also counts as failure.
    if (factory.createInstance (tuid, Interface::iid, &object) != kResultOk || object == nullptr)
        return nullptr;

    return owned (static_cast<Interface*> (object));
}

void require (bool condition, const std::string& what)
{
    if (! condition)
        throw Vst3Error (what);
}
} // namespace

std::unique_ptr<Vst3Instance> Vst3Instance::create (std::shared_ptr<Vst3Module> module)
{
    auto* effect = module->findClass (kVstAudioEffectClass);
    require (effect != nullptr, "the module offers no audio effect class");
    return create (module, effect->cid);
}

std::unique_ptr<Vst3Instance> Vst3Instance::create (std::shared_ptr<Vst3Module> module, const ClassId& cid)
{
    // If a later step throws, the unique_ptr's destructor runs tearDown, which undoes only the
    // steps already done.
    std::unique_ptr<Vst3Instance> instance (new Vst3Instance (std::move (module)));
    instance->createComponent (cid);
    instance->createController();
    instance->connect();
    instance->synchroniseController();
    instance->parameterView = std::make_unique<ParameterView> (*instance->controllerPtr);
    return instance;
}

Vst3Instance::Vst3Instance (std::shared_ptr<Vst3Module> moduleToUse)
    : module (std::move (moduleToUse)),
      host (owned (new HostApplication())),
      handler (owned (new ComponentHandler()))
{
}

Vst3Instance::~Vst3Instance()
{
    tearDown();
}

void Vst3Instance::createComponent (const ClassId& cid)
{
    componentPtr = createFromFactory<Vst::IComponent> (*module->pluginFactory(), cid);
    require (componentPtr != nullptr, "the factory could not create the component " + cid.toHex());

    require (componentPtr->initialize (host) == kResultOk, "component initialize failed");
    // Set as soon as initialize succeeds, so tearDown still terminates the component if the
    // processor query then fails.
    componentInitialised = true;

    processorPtr = queryFrom<Vst::IAudioProcessor> (componentPtr);
    require (processorPtr != nullptr, "the component has no IAudioProcessor");
}

void Vst3Instance::createController()
{
    // A single-component plug-in implements the controller on the component itself; it is not
    // initialised a second time, and tearDown does not terminate it twice.
    controllerPtr = queryFrom<Vst::IEditController> (componentPtr);

    if (controllerPtr != nullptr)
    {
        controllerIsComponent = true;
    }
    else
    {
        TUID controllerTuid;
        require (componentPtr->getControllerClassId (controllerTuid) == kResultOk, "the component names no controller class");

        controllerPtr = createFromFactory<Vst::IEditController> (*module->pluginFactory(), ClassId::fromTuid (controllerTuid));
        require (controllerPtr != nullptr, "the factory could not create the edit controller");
        require (controllerPtr->initialize (host) == kResultOk, "controller initialize failed");
        controllerInitialised = true;
    }

    // Edits that the controller performs reach the host through this handler; addForwardedEdits
    // passes them on to the processor.
    controllerPtr->setComponentHandler (handler);
}

void Vst3Instance::connect()
{
    if (controllerIsComponent)
        return;

    componentConnection = queryFrom<Vst::IConnectionPoint> (componentPtr);
    controllerConnection = queryFrom<Vst::IConnectionPoint> (controllerPtr);

    // Unless both sides offer a connection point, no message link is made and tearDown skips the
    // disconnect.
    if (componentConnection == nullptr || controllerConnection == nullptr)
        return;

    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
}

void Vst3Instance::synchroniseController()
{
    if (controllerIsComponent)
        return;

    MemoryStream stream;

    // The component writes this stream and the controller reads the same one, so the cursor goes
    // back to zero between the two; if getState fails, the controller keeps its defaults and no
    // error is raised.
    if (componentPtr->getState (&stream) == kResultOk)
    {
        stream.rewind();
        controllerPtr->setComponentState (&stream);
    }
}

void Vst3Instance::tearDown()
{
    // The steps run in reverse of bring-up: processing stops first, then the link is cut, then the
    // view and the handler that refer to the controller are dropped before it is terminated.
    stopProcessing();

    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    componentConnection = nullptr;
    controllerConnection = nullptr;
    parameterView.reset();

    if (controllerPtr != nullptr)
        controllerPtr->setComponentHandler (nullptr);

    // Only objects this instance initialised are terminated, and the controller goes before the
    // component.
    if (controllerInitialised)
        controllerPtr->terminate();

    if (componentInitialised)
        componentPtr->terminate();

    controllerPtr = nullptr;
    processorPtr = nullptr;
    componentPtr = nullptr;
}

std::vector<BusInfo> Vst3Instance::audioBuses (Vst::BusDirection direction) const
{
    std::vector<BusInfo> buses;

    for (int32 i = 0; i < componentPtr->getBusCount (Vst::kAudio, direction); ++i)
    {
        Vst::BusInfo info {};

        // A bus whose info cannot be read is left out, so indices in the result may differ from
        // the plug-in's bus indices.
        if (componentPtr->getBusInfo (Vst::kAudio, direction, i, info) == kResultOk)
            buses.push_back ({ toUtf8 (info.name), info.channelCount, info.busType, info.flags });
    }

    return buses;
}

tresult Vst3Instance::setBusArrangements (std::vector<Vst::SpeakerArrangement> inputs,
                                          std::vector<Vst::SpeakerArrangement> outputs)
{
    return processorPtr->setBusArrangements (inputs.data(), static_cast<int32> (inputs.size()),
                                             outputs.data(), static_cast<int32> (outputs.size()));
}

Vst::SpeakerArrangement Vst3Instance::busArrangement (Vst::BusDirection direction, int32 index) const
{
    Vst::SpeakerArrangement arrangement = 0;
    // The result is ignored; if the plug-in writes nothing, the answer is 0.
    processorPtr->getBusArrangement (direction, index, arrangement);
    return arrangement;
}

void Vst3Instance::activateAudioBuses (bool activate)
{
    for (auto direction : { Vst::kInput, Vst::kOutput })
        for (int32 i = 0; i < componentPtr->getBusCount (Vst::kAudio, direction); ++i)
            componentPtr->activateBus (Vst::kAudio, direction, i, activate);
}

void Vst3Instance::startProcessing (const ProcessSetup& setup)
{
    // Restarting with a new setup first stops any running one.
    stopProcessing();

    const auto inputs = static_cast<size_t> (componentPtr->getBusCount (Vst::kAudio, Vst::kInput));
    const auto outputs = static_cast<size_t> (componentPtr->getBusCount (Vst::kAudio, Vst::kOutput));
    // Every bus in both directions gets the same arrangement: two input buses and one output bus
    // give vectors of two and one.
    require (setBusArrangements (std::vector<Vst::SpeakerArrangement> (inputs, setup.arrangement),
                                 std::vector<Vst::SpeakerArrangement> (outputs, setup.arrangement)) == kResultOk,
             "the plug-in refused the bus arrangement");

    activateAudioBuses (true);

    Vst::ProcessSetup processSetup { setup.processMode, Vst::kSample32, setup.maxBlockSize, setup.sampleRate };
    require (processorPtr->canProcessSampleSize (Vst::kSample32) == kResultOk, "32-bit processing not supported");
    require (processorPtr->setupProcessing (processSetup) == kResultOk, "setupProcessing failed");

    require (componentPtr->setActive (true) == kResultOk, "setActive failed");
    // Set only once setActive has succeeded, so stopProcessing deactivates only a component that
    // was activated.
    active = true;
    currentSetup = setup;

    processorPtr->setProcessing (true); // kNotImplemented is allowed
    processing = true;
}

void Vst3Instance::stopProcessing()
{
    // The flags make a second call do nothing, which tearDown relies on.
    if (processing)
        processorPtr->setProcessing (false);

    if (active)
    {
        componentPtr->setActive (false);
        activateAudioBuses (false);
    }

    processing = false;
    active = false;
}

void Vst3Instance::addForwardedEdits (ParameterChanges& changes)
{
    if (! forwardControllerEdits)
        return;

    // Controller edits enter the block at sample offset 0.
    for (auto& edit : handler->takePendingPerforms())
        changes.add (edit.id, 0, edit.value);
}

tresult Vst3Instance::process (const AudioBlock& block, const Transport& transport, const ParameterChanges* inputChanges)
{
    require (processing, "process called while not processing");
    require (block.inputs.size() == block.outputs.size() && block.numSamples >= 0, "malformed audio block");

    blockChanges.clear();
    outputChanges.clear();
    addForwardedEdits (blockChanges);

    // Caller points are added after the forwarded edits, so a caller point at offset 0 replaces a
    // forwarded edit for the same parameter.
    if (inputChanges != nullptr)
        for (auto& queue : inputChanges->queueList())
            for (auto& point : queue->getPoints())
                blockChanges.add (queue->id(), point.sampleOffset, point.value);

    // Copies of the pointer lists supply the non-const float** that the bus structs take, leaving
    // the caller's block untouched.
    auto inputs = block.inputs;
    auto outputs = block.outputs;
    Vst::AudioBusBuffers inputBus {}, outputBus {};
    inputBus.numChannels = static_cast<int32> (inputs.size());
    inputBus.channelBuffers32 = inputs.data();
    outputBus.numChannels = static_cast<int32> (outputs.size());
    outputBus.channelBuffers32 = outputs.data();

    auto context = transport.toContext (currentSetup.sampleRate);

    Vst::ProcessData data;
    data.processMode = currentSetup.processMode;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = block.numSamples;
    // All channels go on one bus per direction, offered only when the plug-in has at least one bus
    // on that side.
    data.numInputs = componentPtr->getBusCount (Vst::kAudio, Vst::kInput) > 0 ? 1 : 0;
    data.numOutputs = componentPtr->getBusCount (Vst::kAudio, Vst::kOutput) > 0 ? 1 : 0;
    data.inputs = &inputBus;
    data.outputs = &outputBus;
    data.inputParameterChanges = &blockChanges;
    data.outputParameterChanges = &outputChanges;
    // The context lives on this stack frame, which lasts for the whole process call.
    data.processContext = &context;

    return processorPtr->process (data);
}

tresult Vst3Instance::processInPlace (std::vector<std::vector<float>>& channels, std::size_t start, int32 numSamples,
                                      const Transport& transport, const ParameterChanges* inputChanges)
{
    AudioBlock block;
    block.numSamples = numSamples;

    for (auto& channel : channels)
    {
        // Each channel must hold the whole block: with 1024 samples and start 768, a block of 256
        // fits but 257 throws.
        require (start + static_cast<std::size_t> (numSamples) <= channel.size(), "block runs past the channel's end");
        block.inputs.push_back (channel.data() + start);
    }

    // Outputs alias inputs, so the plug-in writes its result over the caller's samples.
    block.outputs = block.inputs;
    return process (block, transport, inputChanges);
}

uint32 Vst3Instance::latencySamples() const
{
    return processorPtr->getLatencySamples();
}

uint32 Vst3Instance::tailSamples() const
{
    return processorPtr->getTailSamples();
}

std::vector<std::uint8_t> Vst3Instance::componentState() const
{
    MemoryStream stream;
    require (componentPtr->getState (&stream) == kResultOk, "component getState failed");
    return stream.data();
}

bool Vst3Instance::setComponentState (const std::vector<std::uint8_t>& state)
{
    MemoryStream stream (state);

    if (componentPtr->setState (&stream) != kResultOk)
        return false;

    if (! controllerIsComponent)
    {
        stream.rewind();
        // The controller receives the same bytes, and its result is not checked.
        controllerPtr->setComponentState (&stream);
    }

    return true;
}

std::vector<std::uint8_t> Vst3Instance::controllerState() const
{
    MemoryStream stream;
    const auto result = controllerPtr->getState (&stream);
    // kNotImplemented is accepted and returns whatever was written; when that is empty,
    // setControllerState treats it as nothing to restore.
    require (result == kResultOk || result == kNotImplemented, "controller getState failed");
    return stream.data();
}

bool Vst3Instance::setControllerState (const std::vector<std::uint8_t>& state)
{
    // An empty state counts as restored without calling the controller.
    if (state.empty())
        return true;

    MemoryStream stream (state);
    return controllerPtr->setState (&stream) == kResultOk;
}

} // namespace vst3host
