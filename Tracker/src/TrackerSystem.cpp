/*
 * Builds the tracker devices and their targets from the settings at construction, then drives
 * them. A capture reads the enabled devices and afterwards updates the mouse simulator; the caller
 * runs it directly, or starts a capture thread, during which direct calls do nothing. The device
 * list holds one reference on each device until destruction, and the default targets are plain
 * pointers to targets of those devices.
 */
#include "holvek/tracker/TrackerSystem.h"

#include "TargetFilterSettings.h"
#include "TrackerCaptureThread.h"

#include "holvek/common/Log.h"
#include "holvek/common/Matrix4.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/shared/NoThrow.h"
#include "holvek/tracker/TrackerDevice.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace holvek::tracker
{

using common::Log;
using common::Matrix4;
using internal::TrackerSettings;

namespace
{

const char* const NOT_COPIED_WARNING = "Settings file \"%s\" was not created (%s): the machine-wide settings are "
                                       "read and used, but changes to them cannot be saved.\n";

// The 16 floats of a settings transform, row by row.
Matrix4 matrixOf(const float* values)
{
    Matrix4 matrix;
    // k / 4 is the row and k % 4 the column, so value 7 lands in m[1][3].
    for (int k = 0; k < 16; ++k)
        matrix.m[k / 4][k % 4] = values[k];
    return matrix;
}

TrackerTarget::Type targetTypeOf(TrackerSettings::TrackerTargetType type)
{
    // Translated name by name, so the result does not depend on equal numbers in the two
    // enumerations; an unlisted type becomes invalid.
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

// Why a device's settings name no plug-in library for this system; empty when they name one.
std::string missingPluginReason(const TrackerSettings::TrackerDeviceInfo& info)
{
    // A name settles the matter. From here on the name is known to be empty, and the rest only
    // finds the words for why.
    if (*info.getPluginName())
        return std::string();
    using Info = TrackerSettings;
    // The entry returned is asked for its own platform: a different one means that the settings
    // hold no entry for the platform wanted.
    const bool win32 =
        info.getTrackerPluginInfo(Info::PLUGIN_PLATFORM_WIN32).getPlatform() == Info::PLUGIN_PLATFORM_WIN32;
#if defined(_WIN32)
    // A Linux entry is of no use on Windows, so it is left out of the reason there.
    const bool linuxEntry = false;
    const char* wanted = "platform=\"Win32\"";
#else
    const bool linuxEntry =
        info.getTrackerPluginInfo(Info::PLUGIN_PLATFORM_LINUX).getPlatform() == Info::PLUGIN_PLATFORM_LINUX;
    const char* wanted = "platform=\"Linux\" or platform=\"Win32\"";
#endif
    // An entry that exists but gave no name lacks its release_name. Both entries are tested
    // together first, or the message would name only one of the two.
    if (linuxEntry && win32)
        return "the release_name attribute of its <Plugin platform=\"Linux\"> and <Plugin platform=\"Win32\"> "
               "elements is missing or empty";
    if (linuxEntry)
        return "the release_name attribute of its <Plugin platform=\"Linux\"> element is missing or empty";
    if (win32)
        return "the release_name attribute of its <Plugin platform=\"Win32\"> element is missing or empty";
    std::string reason = std::string("it has no <Plugin> element with ") + wanted;
    // A lone Win64 entry would make the plain message puzzling to someone who sees a plug-in
    // element in the file, so it is mentioned.
    if (info.getTrackerPluginInfo(Info::PLUGIN_PLATFORM_WIN64).getPlatform() == Info::PLUGIN_PLATFORM_WIN64)
        reason += " (its platform=\"Win64\" entry is not used by this kit)";
    return reason;
}

// A device with its targets, holding the creation reference; null when memory runs out.
TrackerDevice* createDevice(const TrackerSettings::TrackerDeviceInfo& info, const char* settingsFilePath)
{
    TrackerDevice* device = new (std::nothrow) TrackerDevice(info.getName(), info.getPluginName());
    if (!device)
        return nullptr;
    device->setSettingsFilePath(settingsFilePath);
    device->setMissingPluginReason(missingPluginReason(info).c_str());
    // One buffer serves the device and then each target in turn; matrixOf() copies the values out
    // before the next read overwrites them.
    float transform[16];
    info.getTransform(transform);
    device->setBaseTransform(matrixOf(transform));
    for (unsigned int i = 0; i < info.getNumTrackerTargetInfos(); ++i)
    {
        const TrackerSettings::TrackerTargetInfo& targetInfo = info.getTrackerTargetInfo(i);
        TrackerTarget* target = new (std::nothrow)
            TrackerTarget(targetInfo.getName(), targetInfo.getId(), targetTypeOf(targetInfo.getType()));
        // Only this target is lost when memory runs out; the device still gets the others.
        if (!target)
            continue;
        targetInfo.getTransform(transform);
        target->setBaseTransform(matrixOf(transform));
        applyFilterSettings(*target, targetInfo, info.getName(), settingsFilePath);
        // A target whose id is on the device already is not added, and goes with its last reference.
        device->addTarget(target);
        // Drops the creation reference. After a successful add, the device's own reference keeps
        // the target alive.
        target->removeReference();
    }
    return device;
}

} // namespace

// An exception leaving the constructor would mean that the destructor never runs, and the devices
// already listed would keep their references.
TrackerSystem::TrackerSystem() : m_defaultTargets{}, m_captureThread(nullptr)
{
    // Out of memory while reading the settings: the devices made so far stay.
    shared::noThrow([this] { load(); });
}

TrackerSystem::~TrackerSystem()
{
    // The thread goes first: it captures the devices.
    delete m_captureThread;
    m_captureThread = nullptr;
    std::vector<TrackerDevice*> devices;
    // The list is emptied before the references go, so a lookup made during a device's destruction
    // finds no half-released device.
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

// The match is exact, including case, and the first device of that name wins. load() uses it too,
// so a default target that names an unknown device also ends in this warning.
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

// Handing out a default target also enables its device, so that later captures include it. The
// pointer is borrowed: no reference is added for the caller.
TrackerTarget* TrackerSystem::getDefaultTrackerTarget(TrackerTarget::Type type) const
{
    // The type is used as an array index below, so values outside the table are turned away here.
    if (type < TrackerTarget::TARGET_TYPE_HEAD || type >= NUM_DEFAULT_TARGETS)
        return nullptr;
    TrackerTarget* target = m_defaultTargets[type];
    if (target && target->getTrackerDevice())
        target->getTrackerDevice()->setEnabled(true);
    return target;
}

void TrackerSystem::captureTargets()
{
    // The thread captures the same devices, and a second capture from here would run alongside it.
    if (isCaptureThreadRunning())
        return;
    for (TrackerDevice* device : m_devices)
    {
        if (device->isEnabled())
            device->captureTargets();
    }
    // Last, so that the simulator works with the poses just captured.
    m_mouseSimulator.update();
}

bool TrackerSystem::startCaptureThread(double capturesPerSecond)
{
    // The thread object is made on the first start and kept for later ones. The result is false
    // when it cannot be allocated or does not start.
    if (!m_captureThread)
        m_captureThread = new (std::nothrow) TrackerCaptureThread(*this);
    return m_captureThread && m_captureThread->start(capturesPerSecond);
}

void TrackerSystem::stopCaptureThread()
{
    // The thread object stays for another start; the destructor deletes it.
    if (m_captureThread)
        m_captureThread->stop();
}

bool TrackerSystem::isCaptureThreadRunning() const
{
    return m_captureThread && m_captureThread->isRunning();
}

void TrackerSystem::updateMouseSimulator()
{
    // The simulator's step alone, without capturing devices and without the running-thread test of
    // captureTargets().
    m_mouseSimulator.update();
}

TrackerMouseSimulator* TrackerSystem::getTrackerMouseSimulator()
{
    return &m_mouseSimulator;
}

// Works in a fixed order: problems are reported, devices are created, and the default targets come
// last because they are looked up by name among those devices.
void TrackerSystem::load()
{
    // Owned by a smart pointer because both the early return and an exception from the device loop
    // leave this method.
    std::unique_ptr<internal::Settings> settings(new internal::Settings(true));
    // A missing file is the usual first run, unless the process named that file itself.
    const bool tell =
        settings->foundUnreadableFile() ||
        (settings->readsNamedFile() && settings->getLoadFailure() != internal::Settings::LOAD_FAILURE_NONE);
    if (tell)
        if (Log* log = Log::get())
        {
            // A broken per-user file that the machine-wide one replaced: its devices are created.
            if (*settings->getLoadedFilePath())
                log->log(Log::ENTRY_WARNING,
                         "Settings file \"%s\" cannot be read (%s): the devices of \"%s\" are created.\n",
                         settings->getLoadFailurePath(), settings->getLoadFailureReason(),
                         settings->getLoadedFilePath());
            else
                log->log(Log::ENTRY_WARNING,
                         "Settings file \"%s\" cannot be read (%s): no tracker device is created.\n",
                         settings->getLoadFailurePath(), settings->getLoadFailureReason());
        }
    if (settings->getLoadFailure() == internal::Settings::LOAD_FAILURE_NOT_COPIED)
        if (Log* log = Log::get())
            log->log(Log::ENTRY_WARNING, NOT_COPIED_WARNING, settings->getLoadFailurePath(),
                     settings->getLoadFailureReason());
    TrackerSettings* section =
        static_cast<TrackerSettings*>(settings->getSettings(internal::SettingsBase::TYPE_TRACKER));
    // Without a tracker section the system stays empty: no devices, and null for each default
    // target.
    if (!section)
        return;
    for (unsigned int i = 0; i < section->getNumDevices(); ++i)
    {
        TrackerSettings::TrackerDeviceInfo info;
        section->getDeviceByIndex(i, info);
        TrackerDevice* device = createDevice(info, settings->getLoadedFilePath());
        if (!device)
            continue;
        // The creation reference becomes the list's.
        try
        {
            // Growing the vector can throw. The device is in no list then, so its reference is
            // given back before the exception goes on to the constructor.
            m_devices.push_back(device);
        }
        catch (...)
        {
            device->removeReference();
            throw;
        }
    }
    // The number is both the settings' type and the index getDefaultTrackerTarget() reads with a
    // TrackerTarget type, so the two enumerations must agree on these values.
    for (int type = 0; type < NUM_DEFAULT_TARGETS; ++type)
    {
        TrackerSettings::TrackerTargetInfo info;
        // A type without a default keeps the null it got in the constructor.
        if (!section->getDefaultTrackerTargetInfo(static_cast<TrackerSettings::TrackerTargetType>(type), info))
            continue;
        // The target is stored without a reference of its own; its device stays in m_devices until
        // the destructor.
        if (TrackerDevice* device = getTrackerDevice(info.getDeviceName()))
            m_defaultTargets[type] = device->getTarget(info.getName());
    }
}

} // namespace holvek::tracker
