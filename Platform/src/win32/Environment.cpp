#include "holvek/platform/Environment.h"

#include "WindowsApi.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace holvek::platform
{

bool getEnvironmentVariable(const char* name, std::string& value)
{
    if (!name)
        return false;
    // The first call asks for the size the value needs (terminator included); 0 means unset.
    // Some C runtimes (wine's among them) answer the size query with ERANGE, as for any buffer
    // too small, while still reporting the size.
    size_t size = 0;
    errno_t query = getenv_s(&size, nullptr, 0, name);
    if ((query != 0 && query != ERANGE) || size == 0)
        return false;
    std::vector<char> buffer(size);
    if (getenv_s(&size, buffer.data(), buffer.size(), name) != 0)
        return false;
    value.assign(buffer.data());
    return true;
}

bool getProfileFolderVariable(const char* name, std::string& value)
{
    // Windows always sets its profile variables: no folder stands in for them.
    return getEnvironmentVariable(name, value);
}

bool getSystemAccountProfilePath(std::string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\S-1-5-18", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool found = false;
    DWORD size = 0;
    if (RegQueryValueExA(key, "ProfileImagePath", nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS && size > 0)
    {
        // One byte more than the value, zeroed: registry strings need not be terminated.
        std::vector<char> value(size + 1, '\0');
        if (RegQueryValueExA(key, "ProfileImagePath", nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) ==
            ERROR_SUCCESS)
        {
            char expanded[2048] = {};
            DWORD length = ExpandEnvironmentStringsA(value.data(), expanded, sizeof expanded);
            if (length > 0 && length <= sizeof expanded)
            {
                path = expanded;
                found = true;
            }
        }
    }
    RegCloseKey(key);
    return found;
}

bool setEnvironmentVariable(const char* name, const char* value)
{
    if (!name || !*name)
        return false;
    // _putenv_s changes the C runtime's copy, which getenv_s reads, and the process environment;
    // an empty value removes the variable.
    return _putenv_s(name, value ? value : "") == 0;
}

std::string defaultLogDirectory()
{
    return "c:\\Holvek\\logs\\";
}

std::string defaultCalibrationPath()
{
    return "c:\\Holvek\\calibration";
}

} // namespace holvek::platform
