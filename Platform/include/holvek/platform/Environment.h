#pragma once

#include <string>

// Environment variables and the well-known folders derived from them.
// Windows: getenv_s / _putenv_s and the registry profile list.
// POSIX: getenv / setenv, with the XDG base-directory folders standing in for the Windows profiles:
//   "UserProfile" unset     -> $XDG_CONFIG_HOME, else $HOME/.config
//   "AllUsersProfile" unset -> first entry of $XDG_CONFIG_DIRS, else /etc/xdg
//   any other variable      -> no fallback

namespace holvek::platform
{

// The value of a variable; false (value unchanged) when it is unset or cannot be read.
bool getEnvironmentVariable(const char* name, std::string& value);

// As getEnvironmentVariable, but where a profile variable is unset the platform's native folder
// for it is returned instead (none on Windows, the XDG folders above on POSIX).
bool getProfileFolderVariable(const char* name, std::string& value);

// The profile folder of the operating system's own account (S-1-5-18 "ProfileImagePath",
// expanded) on Windows; false on POSIX, which has no such account profile.
bool getSystemAccountProfilePath(std::string& path);

// Sets a variable so that getEnvironmentVariable sees it; a null value removes it. Windows keeps
// no empty variables: there an empty value removes it too.
bool setEnvironmentVariable(const char* name, const char* value);

// The kit's default folders: "c:\Holvek\logs\" and "c:\Holvek\calibration" on Windows;
// $XDG_STATE_HOME/Holvek/logs/ (else ~/.local/state/...) and $XDG_DATA_HOME/Holvek/calibration
// (else ~/.local/share/...) on POSIX.
std::string defaultLogDirectory();
std::string defaultCalibrationPath();

} // namespace holvek::platform
