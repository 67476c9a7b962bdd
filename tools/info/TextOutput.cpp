/*
 * Turns a finished report, and each sample of a watch, into lines on standard output. printText
 * hands the report's parts to the section printers in a fixed order and ends with the log and the
 * problems; printWatchSample stands apart and is called once per sample while a watch runs.
 * Nothing here queries the kit or changes the report: the values were filled in by the collecting
 * functions, and flags such as named, loaded, configured and hasPose choose the wording. Both
 * public functions flush before they return.
 */
#include "Output.h"

#include <cstdio>

namespace holvek::info
{

// A const at namespace scope is private to its file unless declared extern first, which the
// include of Output.h does. The rotation order must stay that of ToEulerAnglesYXZ, with which the
// watch takes the angles.
const char* const ORIENTATION_CONVENTION =
    "yaw, pitch, roll in degrees, right-handed about tracker space's +y, +x and +z: R = Ry(yaw) Rx(pitch) Rz(roll)";

namespace
{

const char* yes(bool flag)
{
    return flag ? "yes" : "no";
}

void printSettings(const SettingsReport& settings)
{
    std::printf("Settings\n");
    if (settings.named)
        std::printf("  the process names its settings file (HOLVEK_SETTINGS or --settings): no profile is searched\n");
    for (const SettingsFileReport& file : settings.tried)
    {
        if (file.loaded)
            std::printf("  %-12s %s: loaded\n", file.source.c_str(), file.path.c_str());
        else
            std::printf("  %-12s %s: %s (%s)\n", file.source.c_str(), file.path.c_str(), file.failure.c_str(),
                        file.reason.c_str());
    }
    std::printf("  read: %s\n",
                settings.loadedPath.empty() ? "none (the kit's defaults)" : settings.loadedPath.c_str());
}

void printDisplays(const std::vector<DisplayReport>& displays)
{
    std::printf("\nDisplays (%d)\n", static_cast<int>(displays.size()));
    for (const DisplayReport& d : displays)
    {
        std::printf("  %d: display %d, %s\n", d.index, d.id, d.name.c_str());
        if (d.hasEdid)
            std::printf("     EDID: manufacturer %s, product %s, serial %lu%s%s\n", d.manufacturer.c_str(),
                        d.product.c_str(), d.serial, d.productName.empty() ? "" : ", name ", d.productName.c_str());
        else
            std::printf("     EDID: none\n");
        std::printf("     %d x %d pixels at (%d, %d) on the desktop, %d Hz\n", d.width, d.height, d.x, d.y,
                    d.refreshRate);
        std::printf("     placement (%s): %.3f x %.3f m, centre (%.6f, %.6f, %.6f) m, angle x %.3f, y %.3f deg\n",
                    d.placementFromSettings ? "from the settings" : "the kit's default: no entry in the settings",
                    d.physicalWidth, d.physicalHeight, d.offset[0], d.offset[1], d.offset[2], d.angle[0], d.angle[1]);
        std::printf("     stereo display: %s, %s\n", yes(d.accepted), d.acceptance.c_str());
    }
}

void printTracker(const InfoReport& report)
{
    std::printf("\nTracker devices (%d)\n", static_cast<int>(report.devices.size()));
    for (const DeviceReport& d : report.devices)
    {
        std::printf("  %s: plug-in \"%s\"\n", d.name.c_str(), d.pluginEntry.c_str());
        std::printf("     handed to the loader: %s\n", d.pluginPath.empty() ? "(nothing)" : d.pluginPath.c_str());
        // With no file path the word "from" goes too: "loaded, enabled". A plug-in that loaded but
        // did not start shows here just as "not enabled"; its explanation comes in the problems at
        // the end.
        if (d.loaded)
            std::printf("     loaded%s%s, %s\n", d.pluginFile.empty() ? "" : " from ", d.pluginFile.c_str(),
                        d.enabled ? "enabled" : "not enabled");
        else
            std::printf("     not loaded: %s\n", d.reason.c_str());
        // A warning is put in brackets after the port; without one both strings are empty. The
        // joined string is a temporary that lives until printf has returned, so its c_str() is
        // still valid there.
        if (d.isOpentrack)
            std::printf("     listens for opentrack on UDP %s port %d%s%s\n", d.listenAddress.c_str(), d.listenPort,
                        d.listenWarning.empty() ? "" : " (",
                        d.listenWarning.empty() ? "" : (d.listenWarning + ")").c_str());
        for (const TargetReport& t : d.targets)
            std::printf("     target %d \"%s\": role %s, enabled %s, visible %s\n", t.id, t.name.c_str(),
                        t.role.c_str(), yes(t.enabled), yes(t.visible));
    }
    std::printf("\nDefault targets\n");
    for (const RoleReport& r : report.roles)
    {
        // A role that is not configured has no names to show and is no problem; the reason is
        // filled only for one that is configured but unresolved.
        if (!r.configured)
            std::printf("  %-9s not set\n", r.role.c_str());
        else if (r.resolved)
            std::printf("  %-9s \"%s\" of device \"%s\"\n", r.role.c_str(), r.targetName.c_str(), r.deviceName.c_str());
        else
            std::printf("  %-9s \"%s\" of device \"%s\": resolves to nothing, %s\n", r.role.c_str(),
                        r.targetName.c_str(), r.deviceName.c_str(), r.reason.c_str());
    }
}

} // namespace

void printText(const InfoReport& report)
{
    printSettings(report.settings);
    printDisplays(report.displays);
    printTracker(report);
    if (!report.log.empty())
    {
        std::printf("\nThe kit's log (warnings and errors)\n");
        for (const std::string& line : report.log)
            std::printf("  %s\n", line.c_str());
    }
    if (report.problems.empty())
        std::printf("\nNo problems found.\n");
    else
    {
        std::printf("\nProblems (%d)\n", static_cast<int>(report.problems.size()));
        for (const std::string& problem : report.problems)
            std::printf("  - %s\n", problem.c_str());
    }
    // A watch may follow for many seconds; into a pipe the report could otherwise sit in the
    // buffer meanwhile.
    std::fflush(stdout);
}

void printWatchSample(const WatchSample& sample)
{
    std::printf("%.2f s\n", sample.time);
    for (const WatchedTarget& t : sample.targets)
    {
        std::printf("  %s/%s (%s): %s", t.device.c_str(), t.name.c_str(), t.role.c_str(),
                    t.visible ? "visible" : "not visible");
        // The pose is the last one received, so a line can say "not visible" and still give a
        // position.
        if (t.hasPose)
            std::printf(", at (%.1f, %.1f, %.1f) mm, yaw %.1f pitch %.1f roll %.1f deg", t.position[0], t.position[1],
                        t.position[2], t.yawPitchRoll[0], t.yawPitchRoll[1], t.yawPitchRoll[2]);
        else
            std::printf(", no pose yet");
        // One bit per button, in hexadecimal: buttons 0 and 2 held give 0x5.
        if (t.numButtons > 0)
            std::printf(", buttons 0x%x", t.buttons);
        if (t.pointsAtDisplay)
            std::printf(", points at display %d pixel (%d, %d)", t.displayId, t.pixel[0], t.pixel[1]);
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace holvek::info
