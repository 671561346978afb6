#pragma once

#include "host/HostObject.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <vector>

namespace vst3host
{

// The automation of one parameter within one block: points ordered by sample offset.
class ParamValueQueue : public LentObject<Steinberg::Vst::IParamValueQueue>
{
public:
    struct Point
    {
        Steinberg::int32 sampleOffset;
        Steinberg::Vst::ParamValue value;
    };

    explicit ParamValueQueue (Steinberg::Vst::ParamID id) : paramId (id) {}

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return paramId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32> (points.size()); }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

    Steinberg::Vst::ParamID id() const { return paramId; }
    const std::vector<Point>& getPoints() const { return points; }

private:
    Steinberg::Vst::ParamID paramId;
    std::vector<Point> points;
};

// Parameter changes for one process call, in either direction; any number of points per parameter.
class ParameterChanges : public LentObject<Steinberg::Vst::IParameterChanges>
{
public:
    // Adds a point at a sample offset in the block (a later point at the same offset replaces it).
    void add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue normalised);
    void clear() { queues.clear(); }
    bool empty() const { return queues.empty(); }

    // The queue of a parameter, or null when the block has no points for it.
    const ParamValueQueue* find (Steinberg::Vst::ParamID id) const;
    const std::vector<std::unique_ptr<ParamValueQueue>>& queueList() const { return queues; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (queues.size()); }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
};

} // namespace vst3host
