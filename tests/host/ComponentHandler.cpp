/*
 * Logs every begin, perform and end edit and every restart request under one mutex, so plug-in
 * threads can call in while a test reads copies. Performed values are also queued until
 * takePendingPerforms hands them over, so a host forwards each to the processor once while the
 * full log stays intact.
 */
#include "host/ComponentHandler.h"

namespace vst3host
{

using namespace Steinberg;

tresult PLUGIN_API ComponentHandler::beginEdit (Vst::ParamID id)
{
    record ({ EditKind::begin, id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::performEdit (Vst::ParamID id, Vst::ParamValue valueNormalized)
{
    const Edit edit { EditKind::perform, id, valueNormalized };
    // Logging and queueing take the lock separately, so a reader in between can see this edit in
    // the log but not yet pending.
    record (edit);

    const std::lock_guard<std::mutex> guard (lock);
    pendingPerforms.push_back (edit);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::endEdit (Vst::ParamID id)
{
    record ({ EditKind::end, id, 0.0 });
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    const std::lock_guard<std::mutex> guard (lock);
    restartLog.push_back (flags);
    return kResultOk;
}

std::vector<ComponentHandler::Edit> ComponentHandler::edits() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return editLog;
}

std::vector<int32> ComponentHandler::restartRequests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return restartLog;
}

void ComponentHandler::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    editLog.clear();
    restartLog.clear();
    pendingPerforms.clear();
}

std::vector<ComponentHandler::Edit> ComponentHandler::takePendingPerforms()
{
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<Edit> taken;
    // The swap empties the queue in one step under the lock, so no perform is handed out twice.
    taken.swap (pendingPerforms);
    return taken;
}

void ComponentHandler::record (Edit edit)
{
    const std::lock_guard<std::mutex> guard (lock);
    editLog.push_back (edit);
}

} // namespace vst3host
