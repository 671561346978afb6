/*
 * Holds one queue per parameter, in order of first addition, each a vector of points kept sorted
 * by sample offset; the host fills them through `add`, and the plug-in reads or adds through the
 * IParameterChanges and IParamValueQueue calls.
 */
#include "host/ParameterChanges.h"

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;

    sampleOffset = points[static_cast<size_t> (index)].sampleOffset;
    value = points[static_cast<size_t> (index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // The binary search finds the first point not before the offset, which keeps the points
    // sorted; a point at an existing offset overwrites its value, so adding 0.2 then 0.7 at offset
    // 64 leaves one point with 0.7.
    auto it = std::lower_bound (points.begin(), points.end(), sampleOffset,
                                [] (const Point& p, int32 offset) { return p.sampleOffset < offset; });

    if (it != points.end() && it->sampleOffset == sampleOffset)
        it->value = value;
    else
        it = points.insert (it, Point { sampleOffset, value });

    index = static_cast<int32> (it - points.begin());
    return kResultOk;
}

void ParameterChanges::add (Vst::ParamID id, int32 sampleOffset, Vst::ParamValue normalised)
{
    int32 index = 0;
    addParameterData (id, index)->addPoint (sampleOffset, normalised, index);
}

const ParamValueQueue* ParameterChanges::find (Vst::ParamID id) const
{
    for (auto& queue : queues)
        if (queue->id() == id)
            return queue.get();

    return nullptr;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;

    return queues[static_cast<size_t> (index)].get();
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // The linear search keeps at most one queue per parameter; a repeated id returns the existing
    // queue and its index.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->id() == id)
        {
            index = static_cast<int32> (i);
            return queues[i].get();
        }
    }

    queues.push_back (std::make_unique<ParamValueQueue> (id));
    index = static_cast<int32> (queues.size() - 1);
    return queues.back().get();
}

} // namespace vst3host
