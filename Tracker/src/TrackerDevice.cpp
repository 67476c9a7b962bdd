#include "holvek/tracker/TrackerDevice.h"

#include "holvek/common/Log.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/TrackerTarget.h"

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
      m_captureDelta(0.0), m_timeSinceBuffer(0.0), m_poseBufferInterval(POSE_BUFFER_INTERVAL)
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

void TrackerDevice::setBaseTransform(const Matrix4& transform)
{
    m_baseTransform = transform;
}

void TrackerDevice::setEnabled(bool enabled)
{
    if (enabled && !m_physicalDevice)
        loadITrackerPhysicalDevice();
    if (m_physicalDevice)
        m_physicalDevice->setEnabled(enabled);
}

bool TrackerDevice::isEnabled()
{
    return m_physicalDevice && m_physicalDevice->isEnabled();
}

void TrackerDevice::captureTargets()
{
    if (!m_physicalDevice)
        return;
    m_physicalDevice->captureTargets();
    const double now = m_physicalDevice->getCaptureTime();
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

void TrackerDevice::addTarget(TrackerTarget* target)
{
    if (!target || isTargetAssigned(target))
        return;
    // Out of memory: not added, nothing changed.
    if (!shared::noThrow(false,
                         [&]
                         {
                             m_targets.reserve(m_targets.size() + 1);
                             return true;
                         }))
        return;
    target->setTrackerDevice(this);
    if (m_physicalDevice)
        target->setITrackerPhysicalTarget(m_physicalDevice->getTarget(target->getId()));
    target->addReference();
    m_targets.push_back(target);
}

void TrackerDevice::removeTarget(TrackerTarget* target)
{
    for (std::vector<TrackerTarget*>::iterator it = m_targets.begin(); it != m_targets.end(); ++it)
    {
        if (*it == target)
        {
            target->setTrackerDevice(nullptr);
            target->setITrackerPhysicalTarget(nullptr);
            m_targets.erase(it);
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
    targets.swap(m_targets);
    for (TrackerTarget* target : targets)
    {
        target->setTrackerDevice(nullptr);
        target->setITrackerPhysicalTarget(nullptr);
    }
    for (TrackerTarget* target : targets)
        target->removeReference();
}

void TrackerDevice::loadITrackerPhysicalDevice()
{
    m_physicalDevice = m_pluginManager.load(m_pluginName.c_str());
    if (!m_physicalDevice)
        return;
    for (TrackerTarget* target : m_targets)
        target->setITrackerPhysicalTarget(m_physicalDevice->getTarget(target->getId()));
}

TrackerTarget* TrackerDevice::getTargetById(int id)
{
    for (TrackerTarget* target : m_targets)
    {
        if (target->getId() == id)
            return target;
    }
    return nullptr;
}

bool TrackerDevice::isTargetAssigned(TrackerTarget* target)
{
    return getTargetById(target->getId()) != nullptr;
}

} // namespace holvek::tracker
