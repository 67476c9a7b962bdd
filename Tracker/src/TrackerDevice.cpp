/*
 * Connects a list of tracking targets to the plug-in library that supplies their poses. The
 * plug-in is loaded on demand, by loadPlugin or by the first enabling, and each target is then
 * given its physical counterpart by id, whether it was added before or after the load. Captures
 * run through a guarded call, so an exception in the plug-in ends in one log entry and a fallback
 * value. After a capture the plug-in's own time stamps decide when the targets buffer a pose.
 */
#include "holvek/tracker/TrackerDevice.h"

#include "PluginCall.h"

#include "holvek/common/Log.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cmath>
#include <cstring>

namespace holvek::tracker
{

using common::Log;
using common::Matrix4;

namespace
{

// Plug-in seconds between two buffered poses.
const double POSE_BUFFER_INTERVAL = 0.01;

} // namespace

TrackerDevice::TrackerDevice(const char* name, const char* pluginName)
    : m_physicalDevice(nullptr), m_baseTransform(Matrix4::IDENTITY()), m_captureTime(0.0), m_previousCaptureTime(0.0),
      m_captureDelta(0.0), m_timeSinceBuffer(0.0), m_poseBufferInterval(POSE_BUFFER_INTERVAL), m_pluginFailed(false),
      m_reportedCaptureTime(false)
{
    // Out of memory the device keeps empty names (and so loads no plug-in).
    const bool named = shared::noThrow(false,
                                       [&]
                                       {
                                           if (name)
                                               m_name = name;
                                           if (pluginName)
                                               m_pluginName = pluginName;
                                           return true;
                                       });
    // One name may have been stored before the other ran out of memory, so both are cleared
    // together.
    if (!named)
    {
        m_name.clear();
        m_pluginName.clear();
    }
}

// The targets go before the plug-in manager (a member) destroys the plug-in's instance.
TrackerDevice::~TrackerDevice()
{
    removeAllTargets();
}

const char* TrackerDevice::getName() const
{
    return m_name.c_str();
}

const char* TrackerDevice::getPluginName() const
{
    return m_pluginName.c_str();
}

// Set this before the plug-in is loaded: the load takes from it both the folder to search and the
// text that says who asks for the plug-in. Null clears it.
void TrackerDevice::setSettingsFilePath(const char* path)
{
    shared::noThrow([&] { m_settingsFilePath = path ? path : ""; });
}

const char* TrackerDevice::getSettingsFilePath() const
{
    return m_settingsFilePath.c_str();
}

// Handed to the plug-in manager at the load in place of the general wording about a device that
// names no library. Null or an empty text brings the general wording back.
void TrackerDevice::setMissingPluginReason(const char* reason)
{
    shared::noThrow([&] { m_missingPluginReason = reason ? reason : ""; });
}

// A plug-in that already has a record, loaded or failed, is not requested again here.
// setEnabled(true) differs: it goes to the manager whenever there is no physical device.
bool TrackerDevice::loadPlugin()
{
    if (!m_physicalDevice && getPluginState() == PLUGIN_STATE_NOT_REQUESTED)
        loadITrackerPhysicalDevice();
    return m_physicalDevice != nullptr;
}

// Derived from the manager's record, not kept in a member: no record means that no load was
// recorded, and a record without an instance means that the load failed.
TrackerDevice::PluginState TrackerDevice::getPluginState() const
{
    const PluginRecord* record = m_pluginManager.getPluginLibrary(m_pluginName.c_str());
    if (!record)
        return PLUGIN_STATE_NOT_REQUESTED;
    return record->instance ? PLUGIN_STATE_LOADED : PLUGIN_STATE_FAILED;
}

// Gives an empty string, not null, when the plug-in is loaded or was not requested. The text
// belongs to the manager's record.
const char* TrackerDevice::getPluginFailureReason() const
{
    const PluginRecord* record = m_pluginManager.getPluginLibrary(m_pluginName.c_str());
    return record && !record->instance ? record->failure.c_str() : "";
}

const char* TrackerDevice::getPluginPath() const
{
    const PluginRecord* record = m_pluginManager.getPluginLibrary(m_pluginName.c_str());
    return record ? record->path.c_str() : "";
}

// After a failed load this is empty, while getPluginPath still gives the path of the record.
const char* TrackerDevice::getPluginFilePath() const
{
    const PluginRecord* record = m_pluginManager.getPluginLibrary(m_pluginName.c_str());
    return record && record->instance ? record->file.c_str() : "";
}

void TrackerDevice::setBaseTransform(const Matrix4& transform)
{
    m_baseTransform = transform;
}

// Enabling loads the plug-in if there is none yet; disabling does not load one, so it has no
// effect on a device without a plug-in.
void TrackerDevice::setEnabled(bool enabled)
{
    if (enabled && !m_physicalDevice)
        loadITrackerPhysicalDevice();
    if (m_physicalDevice)
        detail::callPlugin(this, "setEnabled", false,
                           [&]
                           {
                               m_physicalDevice->setEnabled(enabled);
                               return true;
                           });
}

bool TrackerDevice::isEnabled()
{
    return m_physicalDevice &&
           detail::callPlugin(this, "isEnabled", false, [&] { return m_physicalDevice->isEnabled(); });
}

bool TrackerDevice::hasPluginRaised() const
{
    return detail::pluginHasRaised(*this);
}

// Captures once, then adds the time since the previous stamp to a running sum. With stamps 4 ms
// apart the sum goes 4, 8, 12 ms; at 12 it exceeds the 10 ms interval, the poses are buffered and
// the sum restarts at zero, so the 2 ms beyond the interval are not carried over.
void TrackerDevice::captureTargets()
{
    if (!m_physicalDevice)
        return;
    const bool captured = detail::callPlugin(this, "captureTargets", false,
                                             [&]
                                             {
                                                 m_physicalDevice->captureTargets();
                                                 return true;
                                             });
    if (!captured)
        return;
    // If this call fails, the last accepted time stands in, which makes the delta zero and adds
    // nothing to the sum.
    const double now =
        detail::callPlugin(this, "getCaptureTime", m_captureTime, [&] { return m_physicalDevice->getCaptureTime(); });
    if (!std::isfinite(now))
    {
        // It would stop the buffering for good (no sum of deltas passes a NaN) and stamp the ring with it.
        if (!m_reportedCaptureTime)
            if (Log* log = Log::get())
                log->log(Log::ENTRY_WARNING,
                         "Tracker device \"%s\": plug-in \"%s\" gave a capture time stamp that is not finite; no "
                         "pose is buffered at such a capture.",
                         m_name.c_str(), m_pluginName.c_str());
        m_reportedCaptureTime = true;
        // The previous time is left alone, so the delta at the next finite stamp also spans the
        // captures skipped here.
        return;
    }
    m_captureTime = now;
    m_captureDelta = now - m_previousCaptureTime;
    m_previousCaptureTime = now;
    m_timeSinceBuffer += m_captureDelta;
    if (m_timeSinceBuffer > m_poseBufferInterval)
    {
        for (TrackerTarget* target : m_targets)
        {
            if (target->isPoseBufferingEnabled())
                target->bufferPose(m_captureTime);
        }
        m_timeSinceBuffer = 0.0;
    }
}

unsigned int TrackerDevice::getNumTargets() const
{
    return static_cast<unsigned int>(m_targets.size());
}

TrackerTarget* TrackerDevice::getTargetByIndex(unsigned int index)
{
    return index < m_targets.size() ? m_targets[index] : nullptr;
}

// The first target with this name wins. An unknown name is logged as a warning, also when the
// search comes from removeTargetByName; a null name returns null without a message.
TrackerTarget* TrackerDevice::getTarget(const char* name)
{
    if (!name)
        return nullptr;
    for (TrackerTarget* target : m_targets)
    {
        if (std::strcmp(target->getName(), name) == 0)
            return target;
    }
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING, "Could not find a TrackerTarget by the name: %s.", name);
    return nullptr;
}

// Holds a reference to the target until it is removed. The check for duplicates goes by id, so a
// different object with an id already in the list is ignored too.
void TrackerDevice::addTarget(TrackerTarget* target)
{
    if (!target || isTargetAssigned(target))
        return;
    // Out of memory: not added, nothing changed. The list grows by the vector's own steps, so adding
    // n targets costs n, not n squared.
    const bool listed = shared::noThrow(false,
                                        [&]
                                        {
                                            m_targetIds.insert(target->getId());
                                            m_targets.push_back(target);
                                            return true;
                                        });
    if (!listed)
    {
        // The id may have gone in before push_back failed; left behind, it would make a later
        // attempt to add this target look like a duplicate.
        m_targetIds.erase(target->getId());
        return;
    }
    target->setTrackerDevice(this);
    // Without a plug-in the target stays unconnected for now; loadITrackerPhysicalDevice connects
    // it once one is loaded.
    if (m_physicalDevice)
        target->setITrackerPhysicalTarget(physicalTarget(target->getId()));
    target->addReference();
}

// Finds the target by its address, so null or a target that is not in the list changes nothing.
void TrackerDevice::removeTarget(TrackerTarget* target)
{
    for (std::vector<TrackerTarget*>::iterator it = m_targets.begin(); it != m_targets.end(); ++it)
    {
        if (*it == target)
        {
            target->setTrackerDevice(nullptr);
            target->setITrackerPhysicalTarget(nullptr);
            m_targets.erase(it);
            m_targetIds.erase(target->getId());
            // Comes last because giving up the reference may destroy the target, whose id is still
            // read above.
            target->removeReference();
            return;
        }
    }
}

void TrackerDevice::removeTargetByName(const char* name)
{
    if (TrackerTarget* target = getTarget(name))
        removeTarget(target);
}

void TrackerDevice::removeAllTargets()
{
    std::vector<TrackerTarget*> targets;
    // The list is emptied before any target is touched, so nothing that runs while they are
    // detached finds them here.
    targets.swap(m_targets);
    m_targetIds.clear();
    for (TrackerTarget* target : targets)
    {
        target->setTrackerDevice(nullptr);
        target->setITrackerPhysicalTarget(nullptr);
    }
    // A second pass, so that all of them are detached before the first one is released.
    for (TrackerTarget* target : targets)
        target->removeReference();
}

// Asks the manager for the plug-in and, if that succeeds, connects the targets listed so far. A
// target without a physical counterpart stays in the list with a null one.
void TrackerDevice::loadITrackerPhysicalDevice()
{
    // Out of memory nothing is loaded (and the next enabling tries again).
    m_physicalDevice = shared::noThrow<ITrackerPhysicalDevice*>(
        nullptr,
        [&]
        {
            std::string requester = "Tracker device \"" + m_name + "\"";
            if (!m_settingsFilePath.empty())
                requester += " of settings file \"" + m_settingsFilePath + "\"";
            m_pluginManager.setRequester(requester.c_str());
            const std::string path = common::LibraryLoader::getLoadPath(m_pluginName.c_str(), settingsFolder().c_str());
            const char* unnamed =
                m_missingPluginReason.empty() ? "the device names no plug-in library" : m_missingPluginReason.c_str();
            return m_pluginManager.load(m_pluginName.c_str(), path, unnamed);
        });
    if (!m_physicalDevice)
        return;
    for (TrackerTarget* target : m_targets)
    {
        ITrackerPhysicalTarget* physical = physicalTarget(target->getId());
        target->setITrackerPhysicalTarget(physical);
        // Said once, as the device starts: the settings name a target the hardware does not have.
        if (!physical && !hasPluginRaised())
            if (Log* log = Log::get())
                log->log(
                    Log::ENTRY_WARNING,
                    "Tracker device \"%s\"%s%s%s: its plug-in \"%s\" provides no target with id %d (target \"%s\"), "
                    "so that target gets no pose.",
                    m_name.c_str(), m_settingsFilePath.empty() ? "" : " of settings file \"",
                    m_settingsFilePath.c_str(), m_settingsFilePath.empty() ? "" : "\"", m_pluginName.c_str(),
                    target->getId(), target->getName());
    }
}

// Needs a loaded physical device, which both callers check first. The result is null if the call
// raises an exception.
ITrackerPhysicalTarget* TrackerDevice::physicalTarget(int id)
{
    return detail::callPlugin<ITrackerPhysicalTarget*>(this, "getTarget", nullptr,
                                                       [&] { return m_physicalDevice->getTarget(id); });
}

void detail::reportPluginFailure(TrackerDevice& device, const char* operation, const char* reason)
{
    // The exchange lets just the first failure through, whichever thread it happens on; later ones
    // return without a second log entry.
    if (device.m_pluginFailed.exchange(true, std::memory_order_acq_rel))
        return;
    if (Log* log = Log::get())
        log->log(Log::ENTRY_ERROR,
                 "Tracker device \"%s\": plug-in \"%s\" raised an exception in %s (%s); the device is stopped.",
                 device.m_name.c_str(), device.m_pluginName.c_str(), operation, reason ? reason : "");
}

// The folder part of the settings path, without the final separator: "config/tracker.xml" gives
// "config" and "tracker.xml" gives ".". Both kinds of slash count as separators.
std::string TrackerDevice::settingsFolder() const
{
    const std::string::size_type end = m_settingsFilePath.find_last_of("/\\");
    if (m_settingsFilePath.empty())
        return std::string();
    // A bare file name was found in the current directory when it was read.
    return end == std::string::npos ? std::string(".") : m_settingsFilePath.substr(0, end);
}

// Unlike getTarget, a search that finds nothing is not logged.
TrackerTarget* TrackerDevice::getTargetById(int id)
{
    for (TrackerTarget* target : m_targets)
    {
        if (target->getId() == id)
            return target;
    }
    return nullptr;
}

// Looks up the id set that addTarget, removeTarget and removeAllTargets keep in step with the
// list, which spares a walk over the targets. The pointer must not be null.
bool TrackerDevice::isTargetAssigned(TrackerTarget* target)
{
    return m_targetIds.count(target->getId()) != 0;
}

} // namespace holvek::tracker
