/*
 * Answers the display, monitor and registry calls through Win32, turning its structures into the
 * portable ones and its handles into opaque values. Monitor registry data is reached in steps:
 * openMonitorDeviceList, enumMonitorDevice for a key, enumRegistryValue for its values, then the
 * two close functions. The caller owns every list, key and device context it receives. A null
 * handle is accepted throughout and gives a failure result or no action.
 */
#include "holvek/platform/Display.h"

#include "TextCopy.h"
#include "WindowsApi.h"

#include <cstring>
#include <setupapi.h>

namespace holvek::platform
{

using detail::copyText;

namespace
{

// GUID_DEVCLASS_MONITOR, spelled out so that no GUID library has to be linked for it.
const GUID MONITOR_DEVICE_CLASS = {0x4D36E96E, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

} // namespace

bool enumDisplayDevice(const char* adapterName, unsigned int index, DisplayDevice& device)
{
    DISPLAY_DEVICEA found{};
    // Windows tells the structure's version by its size and refuses the call when it is not set.
    found.cb = sizeof found;
    // Fails once index is past the last device, which ends the caller's loop; device is then left
    // untouched.
    if (!EnumDisplayDevicesA(adapterName, index, &found, 0))
        return false;
    copyText(device.deviceName, found.DeviceName);
    copyText(device.deviceString, found.DeviceString);
    device.stateFlags = found.StateFlags;
    copyText(device.deviceId, found.DeviceID);
    copyText(device.deviceKey, found.DeviceKey);
    return true;
}

bool getDisplayMode(const char* adapterName, DisplaySettingsSource source, DisplayMode& mode)
{
    DEVMODEA settings{};
    settings.dmSize = sizeof settings;
    // Every source other than the registry reads the mode in use now.
    DWORD which = source == DISPLAY_SETTINGS_REGISTRY ? ENUM_REGISTRY_SETTINGS : ENUM_CURRENT_SETTINGS;
    if (!EnumDisplaySettingsExA(adapterName, which, &settings, 0))
        return false;
    // The position is in desktop coordinates and is negative for a display left of or above the
    // primary one.
    mode.x = settings.dmPosition.x;
    mode.y = settings.dmPosition.y;
    mode.width = static_cast<int>(settings.dmPelsWidth);
    mode.height = static_cast<int>(settings.dmPelsHeight);
    mode.refreshRate = static_cast<int>(settings.dmDisplayFrequency);
    return true;
}

MonitorHandle monitorFromPoint(int x, int y)
{
    POINT point{x, y};
    // A point in no monitor gives null rather than the nearest one, and getMonitorInfoDeviceName
    // answers false for it.
    return MonitorFromPoint(point, MONITOR_DEFAULTTONULL);
}

bool getMonitorInfoDeviceName(MonitorHandle monitor, char (&deviceName)[MONITOR_INFO_DEVICE_NAME_LENGTH])
{
    static_assert(MONITOR_INFO_DEVICE_NAME_LENGTH == CCHDEVICENAME, "the device name holds CCHDEVICENAME characters");
    if (!monitor)
        return false;
    MONITORINFOEXA info{};
    // The size of the EX structure is what makes Windows fill in szDevice as well.
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(static_cast<HMONITOR>(monitor), &info))
        return false;
    copyText(deviceName, info.szDevice);
    return true;
}

DeviceContext createDisplayContext(const char* deviceName)
{
    return CreateDCA("DISPLAY", deviceName, nullptr, nullptr);
}

int getDeviceCaps(DeviceContext context, int index)
{
    if (!context)
        return 0;
    return GetDeviceCaps(static_cast<HDC>(context), index);
}

void deleteDisplayContext(DeviceContext context)
{
    // The context comes from CreateDC, so it is deleted, not released.
    if (context)
        DeleteDC(static_cast<HDC>(context));
}

MonitorDeviceList openMonitorDeviceList()
{
    HDEVINFO list = SetupDiGetClassDevsA(&MONITOR_DEVICE_CLASS, nullptr, nullptr, DIGCF_PRESENT);
    // SetupAPI reports failure as INVALID_HANDLE_VALUE, not null; mapping it here lets the other
    // functions test for null alone.
    return list == INVALID_HANDLE_VALUE ? nullptr : list;
}

bool enumMonitorDevice(MonitorDeviceList list, unsigned int index, MonitorDeviceKey& key)
{
    if (!list)
        return false;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    if (!SetupDiEnumDeviceInfo(list, index, &device))
        return false;
    HKEY opened = SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    // A device whose key cannot be opened still counts as found, with a null key, so that the
    // enumeration goes on to the next index. enumRegistryValue then reports failure for that key.
    key = opened == INVALID_HANDLE_VALUE ? nullptr : opened;
    return true;
}

RegistryValueResult enumRegistryValue(MonitorDeviceKey key, unsigned int index, char* name, unsigned int& nameLength,
                                      unsigned char* data, unsigned int& dataLength)
{
    if (!key)
        return REGISTRY_VALUE_FAILED;
    // The lengths are capacities on the way in and used sizes on the way out. Working on copies
    // keeps the caller's capacities intact unless a value was read.
    DWORD nameSize = nameLength;
    DWORD dataSize = dataLength;
    LONG result = RegEnumValueA(static_cast<HKEY>(key), index, name, &nameSize, nullptr, nullptr, data, &dataSize);
    if (result == ERROR_NO_MORE_ITEMS)
        return REGISTRY_VALUE_NO_MORE_ITEMS;
    // A value too big for the buffers is skipped by the caller, not the end of the key.
    if (result == ERROR_MORE_DATA)
        return REGISTRY_VALUE_MORE_DATA;
    if (result != ERROR_SUCCESS)
        return REGISTRY_VALUE_FAILED;
    // After a successful read the caller must set both lengths back to its buffer sizes before the
    // next index. The name's length leaves out the terminating null.
    nameLength = nameSize;
    dataLength = dataSize;
    return REGISTRY_VALUE_READ;
}

void closeMonitorDeviceKey(MonitorDeviceKey key)
{
    if (key)
        RegCloseKey(static_cast<HKEY>(key));
}

void closeMonitorDeviceList(MonitorDeviceList list)
{
    if (list)
        SetupDiDestroyDeviceInfoList(list);
}

} // namespace holvek::platform
