/*
 * Fills the tracker part of the report. collectTracker first enables each device and records its
 * plug-in and targets, then captures once and adds whether the targets are enabled and visible,
 * and last checks the default target of each role in the settings against the running system.
 * Failures go both into the entry concerned and into report.problems, which decides the exit
 * status. The devices are left enabled, and watchTargets relies on that, since it passes over
 * those that are not.
 */
#include "Collect.h"

#include "ListenAddress.h"

#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cctype>
#include <cstring>

namespace holvek::info
{

namespace
{

// Indexed by target type. collectTracker casts the same index to the settings' enumeration and to
// the tracker's, so the order here has to agree with both.
const char* const ROLE_NAMES[3] = {"HEAD", "PRIMARY", "SECONDARY"};

// The library's own name: the entry without its folder and extension, compared without case (as
// Windows finds files).
bool isOpentrackPlugin(const std::string& entry)
{
    // Without a folder find_last_of gives npos, and npos + 1 is 0: the whole entry.
    std::string name = entry.substr(entry.find_last_of("/\\") + 1);
    // The folder is already gone, so a dot in a folder name cannot be taken for the extension:
    // "v1.2/HVTP_OpentrackUdp.dll" ends up as "hvtp_opentrackudp".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    // tolower is undefined for negative values, which a plain char may hold; hence the step
    // through unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name == "hvtp_opentrackudp";
}

void collectDevice(tracker::TrackerDevice& device, DeviceReport& out, std::vector<std::string>& problems)
{
    out.name = device.getName();
    out.pluginEntry = device.getPluginName();
    // Enabling loads the plug-in and starts it, as an application asking for a target does (the
    // opentrack plug-in opens its port then, so a port held by another program shows here).
    device.setEnabled(true);
    out.loaded = device.getPluginState() == tracker::TrackerDevice::PLUGIN_STATE_LOADED;
    out.enabled = device.isEnabled();
    out.pluginPath = device.getPluginPath();
    out.pluginFile = device.getPluginFilePath();
    if (!out.loaded)
    {
        out.reason = device.getPluginFailureReason();
        problems.push_back("tracker device \"" + out.name + "\": plug-in \"" + out.pluginEntry +
                           "\" does not load: " + out.reason);
    }
    else if (!out.enabled)
    {
        out.reason = "the plug-in loaded but did not start (the log says why)";
        problems.push_back("tracker device \"" + out.name + "\": plug-in \"" + out.pluginEntry +
                           "\" loaded but did not start (see the log)");
    }
    out.isOpentrack = isOpentrackPlugin(out.pluginEntry);
    if (out.isOpentrack)
    {
        const opentrack::ListenAddress listen = opentrack::listenAddressFromEnvironment(out.listenWarning);
        // Cutting at the last colon leaves an address that has colons itself whole: "[::1]:5000"
        // gives "[::1]". Without a colon rfind gives npos, and the whole text stays.
        out.listenAddress = listen.text.substr(0, listen.text.rfind(':'));
        out.listenPort = listen.port;
    }
    for (unsigned int i = 0; i < device.getNumTargets(); ++i)
    {
        tracker::TrackerTarget* target = device.getTargetByIndex(i);
        TargetReport t;
        t.id = target->getId();
        t.name = target->getName();
        t.role = roleName(target->getType());
        // The enabled and visible flags wait for the second pass in collectTracker, after the
        // capture.
        out.targets.push_back(t);
    }
}

// Why a configured default target resolves to nothing.
std::string unresolvedReason(tracker::TrackerSystem& system, const internal::TrackerSettings::TrackerTargetInfo& info)
{
    for (unsigned int i = 0; i < system.getNumTrackerDevices(); ++i)
    {
        tracker::TrackerDevice* device = system.getTrackerDeviceByIndex(i);
        // The first device of that name settles the answer: each path below this test returns, so
        // a second device with the same name is not looked at.
        if (std::strcmp(device->getName(), info.getDeviceName()) != 0)
            continue;
        for (unsigned int k = 0; k < device->getNumTargets(); ++k)
        {
            tracker::TrackerTarget* target = device->getTargetByIndex(k);
            if (std::strcmp(target->getName(), info.getName()) != 0)
                continue;
            // The settings do name this target and its device runs, so the explanation left is an
            // id the plug-in does not offer.
            if (device->isEnabled())
                return std::string("the plug-in \"") + device->getPluginName() + "\" has no target with id " +
                       std::to_string(target->getId());
            return std::string("the plug-in \"") + device->getPluginName() + "\" of its device does not work";
        }
        return std::string("the device \"") + info.getDeviceName() + "\" has no target \"" + info.getName() + "\"";
    }
    return std::string("no tracker device is named \"") + info.getDeviceName() + "\"";
}

} // namespace

std::string roleName(int type)
{
    return type >= 0 && type < 3 ? ROLE_NAMES[type] : "none";
}

void collectTracker(tracker::TrackerSystem& system, InfoReport& report)
{
    for (unsigned int i = 0; i < system.getNumTrackerDevices(); ++i)
    {
        DeviceReport device;
        collectDevice(*system.getTrackerDeviceByIndex(i), device, report.problems);
        report.devices.push_back(device);
    }
    system.captureTargets();
    for (unsigned int i = 0; i < system.getNumTrackerDevices(); ++i)
    {
        tracker::TrackerDevice* device = system.getTrackerDeviceByIndex(i);
        // The second bound keeps k inside the list collected above, should the device now count
        // more targets. Entry i of report.devices matches device i only if the list was empty on
        // entry, as it grows by one per device.
        for (unsigned int k = 0; k < device->getNumTargets() && k < report.devices[i].targets.size(); ++k)
        {
            tracker::TrackerTarget* target = device->getTargetByIndex(k);
            report.devices[i].targets[k].enabled = target->isEnabled();
            report.devices[i].targets[k].visible = target->isVisible();
        }
    }

    internal::Settings settings(true);
    auto* section = static_cast<internal::TrackerSettings*>(settings.getSettings(internal::SettingsBase::TYPE_TRACKER));
    for (int type = 0; type < 3; ++type)
    {
        RoleReport role;
        role.role = ROLE_NAMES[type];
        internal::TrackerSettings::TrackerTargetInfo info;
        // A missing section counts as not configured: the && stops before the call, and info stays
        // unused.
        role.configured = section && section->getDefaultTrackerTargetInfo(
                                         static_cast<internal::TrackerSettings::TrackerTargetType>(type), info);
        if (role.configured)
        {
            role.targetName = info.getName();
            role.deviceName = info.getDeviceName();
            tracker::TrackerTarget* target =
                system.getDefaultTrackerTarget(static_cast<tracker::TrackerTarget::Type>(type));
            // A target that exists but is disabled counts as unresolved too.
            role.resolved = target && target->isEnabled();
            if (!role.resolved)
            {
                role.reason = unresolvedReason(system, info);
                report.problems.push_back("the default " + role.role + " target \"" + role.targetName +
                                          "\" of device \"" + role.deviceName +
                                          "\" resolves to nothing: " + role.reason);
            }
        }
        report.roles.push_back(role);
    }
}

} // namespace holvek::info
