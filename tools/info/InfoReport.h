#pragma once

#include <string>
#include <vector>

namespace holvek::info
{

// What holvek-info found, collected once and then written as text or JSON (InfoText, InfoJson).
// Lengths in metres, angles in degrees, as the settings hold them.

struct SettingsFileReport
{
    std::string path;
    std::string source; // "named" (HOLVEK_SETTINGS or --settings), "per-user", "machine-wide", "common"
    bool loaded = false;
    std::string failure; // "", "not found", "not a regular file", "unreadable", "malformed", "not copied"
    std::string reason;  // the settings library's words
};

struct SettingsReport
{
    bool named = false;     // the process names its one settings file
    std::string loadedPath; // empty when none loaded
    std::vector<SettingsFileReport> tried;
};

struct DisplayReport
{
    int index = 0;
    int id = 0;
    std::string name;
    bool hasEdid = false;
    std::string manufacturer;
    std::string product;
    unsigned long serial = 0;
    std::string productName;
    int width = 0; // pixels
    int height = 0;
    int x = 0;
    int y = 0;
    int refreshRate = 0;
    double physicalWidth = 0.0;
    double physicalHeight = 0.0;
    bool placementFromSettings = false; // else the kit's default placement
    double offset[3] = {0.0, 0.0, 0.0};
    double angle[2] = {0.0, 0.0};
    bool accepted = false;
    std::string acceptance; // why it is, or is not, an accepted stereo display
};

struct TargetReport
{
    int id = 0;
    std::string name;
    std::string role;
    bool enabled = false;
    bool visible = false;
};

struct DeviceReport
{
    std::string name;
    std::string pluginEntry; // the release name of its Win32 entry
    std::string pluginPath;  // what was handed to the loader
    std::string pluginFile;  // the file the loader opened
    bool loaded = false;
    std::string reason; // why it did not load
    bool enabled = false;
    bool isOpentrack = false;
    std::string listenAddress; // opentrack: "a.b.c.d"
    int listenPort = 0;
    std::string listenWarning; // an environment value that could not be read
    std::vector<TargetReport> targets;
};

struct RoleReport
{
    std::string role;
    bool configured = false;
    std::string targetName;
    std::string deviceName;
    bool resolved = false;
    std::string reason; // why it resolves to nothing
};

// One --watch line: a target at one moment.
struct WatchedTarget
{
    std::string device;
    std::string name;
    std::string role;
    bool visible = false;
    bool hasPose = false;
    double position[3] = {0.0, 0.0, 0.0}; // millimetres
    double yawPitchRoll[3] = {0.0, 0.0, 0.0};
    unsigned int buttons = 0;
    int numButtons = 0;
    bool pointsAtDisplay = false;
    int displayId = 0;
    int pixel[2] = {0, 0};
};

struct WatchSample
{
    double time = 0.0; // seconds since the watch began
    std::vector<WatchedTarget> targets;
};

struct InfoReport
{
    SettingsReport settings;
    std::vector<DisplayReport> displays;
    std::vector<DeviceReport> devices;
    std::vector<RoleReport> roles;
    std::vector<WatchSample> watch;
    // Everything the settings name that does not work, one sentence each.
    std::vector<std::string> problems;
    // The warnings and errors the kit wrote to its log meanwhile.
    std::vector<std::string> log;
};

} // namespace holvek::info
