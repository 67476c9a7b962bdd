#pragma once

#include "holvek/platform/Handles.h"

// The displays attached to the machine, asked the way Windows is asked, so that display enumeration
// runs one algorithm on every platform. Each function names the Windows call it stands for.
//
// POSIX: the answers come from a snapshot of the outputs. Asking for adapter 0
// (enumDisplayDevice(nullptr, 0, ...)) takes a new snapshot for the calling thread; the rest of a
// walk (further adapters, monitors, modes, monitorFromPoint, device contexts, the monitor device
// list) answers from it. The snapshot comes from X11 RandR when an X display can be opened ($DISPLAY),
// else from the DRM connectors under /sys/class/drm (or $HOLVEK_DRM_ROOT). The README ("Displays")
// gives the mapping of outputs to adapter and monitor strings.

namespace holvek::platform
{

// --- Display devices (EnumDisplayDevicesA) ----------------------------------------------------

// DISPLAY_DEVICEA without its size field. Every string is NUL-terminated.
struct DisplayDevice
{
    char deviceName[32];
    char deviceString[128];
    unsigned int stateFlags;
    char deviceId[128];
    char deviceKey[128];
};

// stateFlags of an adapter (EnumDisplayDevicesA with a null device name).
constexpr unsigned int DISPLAY_DEVICE_STATE_ATTACHED_TO_DESKTOP = 0x1; // DISPLAY_DEVICE_ATTACHED_TO_DESKTOP
constexpr unsigned int DISPLAY_DEVICE_STATE_PRIMARY_DEVICE = 0x4;      // DISPLAY_DEVICE_PRIMARY_DEVICE
// stateFlags of a monitor (EnumDisplayDevicesA with an adapter's device name).
constexpr unsigned int DISPLAY_DEVICE_STATE_MONITOR_ACTIVE = 0x1;   // DISPLAY_DEVICE_ACTIVE
constexpr unsigned int DISPLAY_DEVICE_STATE_MONITOR_ATTACHED = 0x2; // DISPLAY_DEVICE_ATTACHED

// EnumDisplayDevicesA(adapterName, index, &device, 0). With a null adapterName: the graphics
// adapter at index; with an adapter's deviceName: the monitor at index on that adapter.
// False (device unchanged) past the last one.
bool enumDisplayDevice(const char* adapterName, unsigned int index, DisplayDevice& device);

// --- Display modes (EnumDisplaySettingsExA) ----------------------------------------------------

enum DisplaySettingsSource
{
    DISPLAY_SETTINGS_CURRENT, // ENUM_CURRENT_SETTINGS
    DISPLAY_SETTINGS_REGISTRY // ENUM_REGISTRY_SETTINGS
};

// The fields of DEVMODEA the kit reads.
struct DisplayMode
{
    int x;           // dmPosition.x, desktop pixels
    int y;           // dmPosition.y
    int width;       // dmPelsWidth
    int height;      // dmPelsHeight
    int refreshRate; // dmDisplayFrequency, Hz (0 or 1: the hardware default)
};

// EnumDisplaySettingsExA(adapterName, source, &mode, 0) with a zeroed DEVMODEA whose dmSize is
// set. False (mode unchanged) when the adapter has no such mode. POSIX has no stored registry
// mode: both sources give the current mode.
bool getDisplayMode(const char* adapterName, DisplaySettingsSource source, DisplayMode& mode);

// --- Monitors (MonitorFromPoint, GetMonitorInfoA) -------------------------------------------------

// An HMONITOR. POSIX: valid until the calling thread takes its next snapshot.
using MonitorHandle = void*;

// CCHDEVICENAME: the size of MONITORINFOEXA::szDevice.
constexpr int MONITOR_INFO_DEVICE_NAME_LENGTH = 32;

// MonitorFromPoint({x, y}, MONITOR_DEFAULTTONULL): the monitor whose rectangle contains the
// point, or null.
MonitorHandle monitorFromPoint(int x, int y);

// GetMonitorInfoA with a MONITORINFOEXA: copies szDevice (NUL-terminated) into deviceName.
// False (deviceName unchanged) when the call fails.
bool getMonitorInfoDeviceName(MonitorHandle monitor, char (&deviceName)[MONITOR_INFO_DEVICE_NAME_LENGTH]);

// --- Device contexts (CreateDCA, GetDeviceCaps, DeleteDC) --------------------------------------

// GetDeviceCaps indices the kit asks for.
enum DeviceCapability
{
    DEVICE_CAPS_HORIZONTAL_SIZE_MM = 4,    // HORZSIZE
    DEVICE_CAPS_VERTICAL_SIZE_MM = 6,      // VERTSIZE
    DEVICE_CAPS_HORIZONTAL_RESOLUTION = 8, // HORZRES
    DEVICE_CAPS_VERTICAL_RESOLUTION = 10,  // VERTRES
    DEVICE_CAPS_VERTICAL_REFRESH = 116     // VREFRESH
};

// A device context for the display of that device name (CreateDCA("DISPLAY", name, NULL, NULL));
// null when there is no such display.
DeviceContext createDisplayContext(const char* deviceName);

// The value of one capability (GetDeviceCaps); 0 for an unknown index or a null context.
int getDeviceCaps(DeviceContext context, int index);

// Releases the context (DeleteDC); null is ignored.
void deleteDisplayContext(DeviceContext context);

// --- Monitor devices and their EDID (SetupAPI, registry) ---------------------------------------

// An HDEVINFO of the monitor device class.
using MonitorDeviceList = void*;
// An HKEY of one monitor device's hardware key.
using MonitorDeviceKey = void*;

// SetupDiGetClassDevsA(&GUID_DEVCLASS_MONITOR {4D36E96E-E325-11CE-BFC1-08002BE10318}, NULL, NULL,
// DIGCF_PRESENT). Null when it fails. POSIX: one device per connected output of the snapshot.
MonitorDeviceList openMonitorDeviceList();

// SetupDiEnumDeviceInfo(list, index, &info); false past the last device. For a device that exists,
// key receives SetupDiOpenDevRegKey(list, &info, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ), or null
// when the key did not open. A key that is not null is closed with closeMonitorDeviceKey.
bool enumMonitorDevice(MonitorDeviceList list, unsigned int index, MonitorDeviceKey& key);

enum RegistryValueResult
{
    REGISTRY_VALUE_READ,          // ERROR_SUCCESS
    REGISTRY_VALUE_NO_MORE_ITEMS, // ERROR_NO_MORE_ITEMS: index is past the last value
    REGISTRY_VALUE_MORE_DATA,     // ERROR_MORE_DATA: the name or the data does not fit its buffer
    REGISTRY_VALUE_FAILED         // any other error: the key cannot be read further
};

// RegEnumValueA(key, index, name, &nameLength, NULL, NULL, data, &dataLength). On entry nameLength
// is the size of name in characters (including the NUL) and dataLength the size of data in bytes;
// after REGISTRY_VALUE_READ they hold the name's length (without the NUL) and the bytes stored.
// POSIX: a key holds one value, "EDID", the output's EDID block, when the output has one.
RegistryValueResult enumRegistryValue(MonitorDeviceKey key, unsigned int index, char* name, unsigned int& nameLength,
                                      unsigned char* data, unsigned int& dataLength);

// RegCloseKey; null is ignored.
void closeMonitorDeviceKey(MonitorDeviceKey key);

// SetupDiDestroyDeviceInfoList; null is ignored.
void closeMonitorDeviceList(MonitorDeviceList list);

} // namespace holvek::platform
