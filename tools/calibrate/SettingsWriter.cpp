/*
 * Changes one entry of the settings file per call, by reading, altering and saving. The
 * constructor learns the file's path and any loading problem and keeps only those two strings.
 * Each write builds its own Settings object, copies the entry out of its section, alters the copy,
 * puts it back and saves that section. An early return on a missing section, device or target
 * comes before the section is touched, so a refused write saves nothing.
 */
#include "SettingsWriter.h"

#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/internal/TrackerSettings.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace holvek::calibrate
{

namespace
{

using internal::Settings;
using internal::SettingsBase;
using internal::TrackerSettings;

// Falls back to the path belonging to the settings' source when the loaded path is an empty
// string. That second path may be null, which a std::string must not be built from, so null
// becomes "".
std::string loadedPath(Settings& settings)
{
    if (*settings.getLoadedFilePath())
        return settings.getLoadedFilePath();
    const char* path = settings.getFilePath(settings.getSource());
    return path ? path : "";
}

// Writes the section's file; false with the reason in error when that fails.
bool saved(SettingsBase& section, Settings& settings, std::string& error)
{
    if (section.save())
        return true;
    error = "the settings file \"" + loadedPath(settings) + "\" could not be written (it is as it was)";
    return false;
}

// The tracker section with the device's entry in device, or null with the reason in error.
TrackerSettings* trackerDevice(Settings& settings, const char* deviceName, TrackerSettings::TrackerDeviceInfo& device,
                               std::string& error)
{
    // A missing section and a missing device share one message. The returned pointer comes from
    // settings, so callers use it only while their Settings object is in scope.
    auto* section = static_cast<TrackerSettings*>(settings.getSettings(SettingsBase::TYPE_TRACKER));
    if (section && section->getDevice(deviceName, device))
        return section;
    error =
        std::string("the settings file \"") + loadedPath(settings) + "\" has no tracker device \"" + deviceName + "\"";
    return nullptr;
}

} // namespace

SettingsWriter::SettingsWriter()
{
    Settings settings(true);
    m_path = loadedPath(settings);
    // An unreadable file is a problem wherever it was found; a file that was not found is one only
    // if it was named explicitly. Otherwise m_problem stays empty and the step may run.
    if (settings.foundUnreadableFile())
        m_problem = std::string("the settings file \"") + settings.getLoadFailurePath() + "\" cannot be read (" +
                    settings.getLoadFailureReason() + ")";
    else if (settings.readsNamedFile() && settings.getLoadFailure() == Settings::LOAD_FAILURE_NOT_FOUND)
        m_problem = std::string("the settings file \"") + settings.getLoadFailurePath() +
                    "\" named by --settings or HOLVEK_SETTINGS does not exist";
}

bool SettingsWriter::writeDisplayPlacement(int displayId, const char* name, const float offset[3], const float angle[2],
                                           float width, float height, std::string& error)
{
    Settings settings(true);
    auto* section = static_cast<internal::DisplaySettings*>(settings.getSettings(SettingsBase::TYPE_DISPLAY));
    if (!section)
    {
        error = "the settings file \"" + loadedPath(settings) + "\" could not be opened for writing";
        return false;
    }
    internal::DisplaySettings::DisplayData data;
    // For a display already listed, data arrives filled, so its name and whatever else is not
    // assigned below carry over. The name argument serves new entries only, and snprintf cuts it
    // to the size of data.name.
    if (!section->getDisplayById(static_cast<unsigned int>(displayId), data))
    {
        data.id = displayId;
        std::snprintf(data.name, sizeof data.name, "%s", name);
    }
    for (int i = 0; i < 3; ++i)
        data.offset[i] = offset[i];
    data.angle[0] = angle[0];
    data.angle[1] = angle[1];
    data.width = width;
    data.height = height;
    // Removing before adding keeps one entry for this id instead of a second beside the old one.
    section->removeDisplayById(displayId);
    section->addDisplay(data);
    return saved(*section, settings, error);
}

bool SettingsWriter::writeTargetBase(const char* deviceName, const char* targetName, const float rotation[9],
                                     const float position[3], std::string& error)
{
    Settings settings(true);
    TrackerSettings::TrackerDeviceInfo device;
    TrackerSettings* section = trackerDevice(settings, deviceName, device, error);
    if (!section)
        return false;
    std::vector<TrackerSettings::TrackerTargetInfo> targets;
    bool found = false;
    for (unsigned int i = 0; i < device.getNumTrackerTargetInfos(); ++i)
    {
        // A copy: the device itself is unchanged until the list is rebuilt. With duplicate names
        // only the first match is altered.
        TrackerSettings::TrackerTargetInfo target = device.getTrackerTargetInfo(i);
        if (!found && std::strcmp(target.getName(), targetName) == 0)
        {
            target.setRotation(rotation);
            target.setPosition(position);
            found = true;
        }
        targets.push_back(target);
    }
    if (!found)
    {
        error = std::string("the tracker device \"") + deviceName + "\" has no target \"" + targetName + "\"";
        return false;
    }
    // The list is refilled from the copies in their former order, the altered target at its old
    // place.
    device.removeAllTrackerTargetInfos();
    for (const auto& target : targets)
        device.addTrackerTargetInfo(target);
    section->updateDevice(deviceName, device);
    return saved(*section, settings, error);
}

bool SettingsWriter::writeDevicePosition(const char* deviceName, const float position[3], std::string& error)
{
    Settings settings(true);
    TrackerSettings::TrackerDeviceInfo device;
    TrackerSettings* section = trackerDevice(settings, deviceName, device, error);
    if (!section)
        return false;
    device.setPosition(position);
    // device is a local copy, so the new position reaches the section, and then the file, only
    // through this call.
    section->updateDevice(deviceName, device);
    return saved(*section, settings, error);
}

} // namespace holvek::calibrate
