/*
 * Reads and sets environment variables and derives folders from them. The profile, log and
 * calibration folders share one lookup, which prefers the XDG variable and then builds a path
 * below HOME. Nothing here creates a folder or checks that it exists.
 */
#include "holvek/platform/Environment.h"

#include <cstdlib>
#include <cstring>

namespace holvek::platform
{

bool getEnvironmentVariable(const char* name, std::string& value)
{
    if (!name)
        return false;
    const char* text = std::getenv(name);
    if (!text)
        return false;
    value = text;
    return true;
}

namespace
{

// $name when it is set and not empty, else $HOME followed by the fallback sub-folder.
bool xdgFolder(const char* name, const char* homeSubFolder, std::string& folder)
{
    const char* value = std::getenv(name);
    // An empty variable counts as unset here, whereas getEnvironmentVariable reports it as found
    // with an empty value.
    if (value && *value)
    {
        folder = value;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return false;
    folder = std::string(home) + homeSubFolder;
    return true;
}

} // namespace

bool getProfileFolderVariable(const char* name, std::string& value)
{
    if (getEnvironmentVariable(name, value))
        return true;
    if (!name)
        return false;
    if (std::strcmp(name, "UserProfile") == 0)
        return xdgFolder("XDG_CONFIG_HOME", "/.config", value);
    if (std::strcmp(name, "AllUsersProfile") == 0)
    {
        const char* dirs = std::getenv("XDG_CONFIG_DIRS");
        // "/a:/b" gives "/a"; an unset variable, or one starting with a colon, gives an empty
        // first entry and so /etc/xdg.
        std::string first = dirs ? std::string(dirs, std::strcspn(dirs, ":")) : std::string();
        value = first.empty() ? "/etc/xdg" : first;
        return true;
    }
    return false;
}

bool getSystemAccountProfilePath(std::string&)
{
    return false;
}

bool setEnvironmentVariable(const char* name, const char* value)
{
    if (!name || !*name)
        return false;
    // The 1 lets setenv overwrite an existing value; removing a variable that is not set also
    // succeeds.
    return (value ? setenv(name, value, 1) : unsetenv(name)) == 0;
}

std::string defaultLogDirectory()
{
    std::string folder;
    // Without a usable HOME the folder becomes relative to the working directory.
    if (!xdgFolder("XDG_STATE_HOME", "/.local/state", folder))
        folder = ".";
    return folder + "/Holvek/logs/";
}

std::string defaultCalibrationPath()
{
    std::string folder;
    if (!xdgFolder("XDG_DATA_HOME", "/.local/share", folder))
        folder = ".";
    return folder + "/Holvek/calibration";
}

} // namespace holvek::platform
