#pragma once

#include <string>

// Where the demo runs: a profile folder of its own in the temporary folder, so that the kit's
// normal settings search finds the demo's Settings.xml there and never reads or writes the user's
// own settings; and, for the headless pictures, a simulated desk display in place of the machine's
// monitors, so that every run draws the same display the settings describe.
namespace demo
{

class DemoMachine
{
public:
    // Copies settingsFile to <profile>/Holvek/Settings.xml and points UserProfile and AllUsersProfile
    // at the profile folder. With simulatedDisplay the display list is a single 1920 x 1080 panel
    // whose EDID identity is the accepted one of the demo's settings (Linux: a DRM connector tree
    // under the profile folder, X not asked); otherwise the machine's own displays are used.
    DemoMachine(const std::string& settingsFile, bool simulatedDisplay);
    // Removes the profile folder and everything in it.
    ~DemoMachine();
    DemoMachine(const DemoMachine&) = delete;
    DemoMachine& operator=(const DemoMachine&) = delete;

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    const std::string& profileFolder() const { return m_folder; }
    // The settings file the kit reads.
    std::string settingsPath() const;
    // True when the simulated panel is in place.
    bool simulatedDisplay() const { return m_simulated; }

private:
    bool m_ready = false;
    bool m_simulated = false;
    std::string m_folder;
    std::string m_error;
};

} // namespace demo
