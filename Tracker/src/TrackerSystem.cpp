#include "holvek/tracker/TrackerSystem.h"

#include "TargetFilterSettings.h"

#include "holvek/common/Log.h"
#include "holvek/common/Matrix4.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/TrackerDevice.h"

#include <cstring>
#include <memory>
#include <new>

namespace holvek::tracker
{

using common::Log;
using common::Matrix4;
using internal::TrackerSettings;

namespace
{

// The 16 floats of a settings transform, row by row.
Matrix4 matrixOf(const float* values)
{
    Matrix4 matrix;
    for (int k = 0; k < 16; ++k)
        matrix.m[k / 4][k % 4] = values[k];
    return matrix;
}

TrackerTarget::Type targetTypeOf(TrackerSettings::TrackerTargetType type)
{
    switch (type)
    {
    case TrackerSettings::TARGET_TYPE_HEAD:
        return TrackerTarget::TARGET_TYPE_HEAD;
    case TrackerSettings::TARGET_TYPE_PRIMARY:
        return TrackerTarget::TARGET_TYPE_PRIMARY;
    case TrackerSettings::TARGET_TYPE_SECONDARY:
        return TrackerTarget::TARGET_TYPE_SECONDARY;
    default:
        return TrackerTarget::TARGET_TYPE_INVALID;
    }
}

// A device with its targets, holding the creation reference; null when memory runs out.
TrackerDevice* createDevice(const TrackerSettings::TrackerDeviceInfo& info, const char* settingsPath)
{
    TrackerDevice* device = new (std::nothrow) TrackerDevice(info.getName(), info.getPluginName());
    if (!device)
        return nullptr;
    float transform[16];
    info.getTransform(transform);
    device->setBaseTransform(matrixOf(transform));
    for (unsigned int i = 0; i < info.getNumTrackerTargetInfos(); ++i)
    {
        const TrackerSettings::TrackerTargetInfo& targetInfo = info.getTrackerTargetInfo(i);
        TrackerTarget* target = new (std::nothrow)
            TrackerTarget(targetInfo.getName(), targetInfo.getId(), targetTypeOf(targetInfo.getType()));
        if (!target)
            continue;
        targetInfo.getTransform(transform);
        target->setBaseTransform(matrixOf(transform));
        applyFilterSettings(*target, targetInfo, info.getName(), settingsPath);
        // A target whose id is on the device already is not added, and goes with its last reference.
        device->addTarget(target);
        target->removeReference();
    }
    return device;
}

} // namespace

TrackerSystem::TrackerSystem() : m_defaultTargets{}
{
    // Out of memory while reading the settings: the devices made so far stay.
    shared::noThrow([this] { load(); });
}

TrackerSystem::~TrackerSystem()
{
    std::vector<TrackerDevice*> devices;
    devices.swap(m_devices);
    for (TrackerDevice* device : devices)
        device->removeReference();
    // m_mouseSimulator goes after this body, with its target reference.
}

unsigned int TrackerSystem::getNumTrackerDevices() const
{
    return static_cast<unsigned int>(m_devices.size());
}

TrackerDevice* TrackerSystem::getTrackerDeviceByIndex(unsigned int index)
{
    return index < m_devices.size() ? m_devices[index] : nullptr;
}

TrackerDevice* TrackerSystem::getTrackerDevice(const char* name)
{
    if (!name)
        return nullptr;
    for (TrackerDevice* device : m_devices)
    {
        if (std::strcmp(device->getName(), name) == 0)
            return device;
    }
    if (Log* log = Log::get())
        log->log(Log::ENTRY_WARNING, "Could not find a TrackerDevice by the name: %s.", name);
    return nullptr;
}

TrackerTarget* TrackerSystem::getDefaultTrackerTarget(TrackerTarget::Type type) const
{
    if (type < TrackerTarget::TARGET_TYPE_HEAD || type >= NUM_DEFAULT_TARGETS)
        return nullptr;
    TrackerTarget* target = m_defaultTargets[type];
    if (target && target->getTrackerDevice())
        target->getTrackerDevice()->setEnabled(true);
    return target;
}

void TrackerSystem::captureTargets()
{
    for (TrackerDevice* device : m_devices)
    {
        if (device->isEnabled())
            device->captureTargets();
    }
    m_mouseSimulator.update();
}

TrackerMouseSimulator* TrackerSystem::getTrackerMouseSimulator()
{
    return &m_mouseSimulator;
}

void TrackerSystem::load()
{
    std::unique_ptr<internal::Settings> settings(new internal::Settings(true));
    if (settings->foundUnreadableFile())
        if (Log* log = Log::get())
            log->log(Log::ENTRY_WARNING, "Settings file \"%s\" cannot be read (%s): no tracker device is created.\n",
                     settings->getLoadFailurePath(), settings->getLoadFailureReason());
    TrackerSettings* section =
        static_cast<TrackerSettings*>(settings->getSettings(internal::SettingsBase::TYPE_TRACKER));
    if (!section)
        return;
    for (unsigned int i = 0; i < section->getNumDevices(); ++i)
    {
        TrackerSettings::TrackerDeviceInfo info;
        section->getDeviceByIndex(i, info);
        TrackerDevice* device = createDevice(info, settings->getFilePath(settings->getSource()));
        if (!device)
            continue;
        // The creation reference becomes the list's.
        try
        {
            m_devices.push_back(device);
        }
        catch (...)
        {
            device->removeReference();
            throw;
        }
    }
    for (int type = 0; type < NUM_DEFAULT_TARGETS; ++type)
    {
        TrackerSettings::TrackerTargetInfo info;
        if (!section->getDefaultTrackerTargetInfo(static_cast<TrackerSettings::TrackerTargetType>(type), info))
            continue;
        if (TrackerDevice* device = getTrackerDevice(info.getDeviceName()))
            m_defaultTargets[type] = device->getTarget(info.getName());
    }
}

} // namespace holvek::tracker
