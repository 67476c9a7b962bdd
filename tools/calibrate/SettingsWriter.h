#pragma once

#include <string>

namespace holvek::calibrate
{

// The settings file the kit finds, read before a step starts and written (through the settings'
// own atomic save) only when the step succeeded and --write asked for it.
class SettingsWriter
{
public:
    // Loads the file as the kit does. A file that is there but does not load is a problem: a step
    // would otherwise run on the kit's defaults and the save would replace the user's file.
    SettingsWriter();

    const std::string& problem() const { return m_problem; }
    // The file that loaded (or that a save would create).
    const std::string& path() const { return m_path; }

    // Each returns false with the reason in error. Angles in degrees, lengths in metres.
    bool writeDisplayPlacement(int displayId, const char* name, const float offset[3], const float angle[2],
                               float width, float height, std::string& error);
    // The base transform of the target of that device and name: rotation row-major (9) and position.
    bool writeTargetBase(const char* deviceName, const char* targetName, const float rotation[9],
                         const float position[3], std::string& error);
    // The device's base position; its rotation stays.
    bool writeDevicePosition(const char* deviceName, const float position[3], std::string& error);

private:
    std::string m_problem;
    std::string m_path;
};

} // namespace holvek::calibrate
