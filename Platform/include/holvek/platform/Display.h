#pragma once

#include "holvek/platform/Handles.h"

// The displays attached to the machine.
// Windows: CreateDCA / GetDeviceCaps / DeleteDC (and the enumeration calls, added with display
// enumeration). POSIX: the same questions answered from X11 RandR or, without X, from DRM.

namespace holvek::platform
{

// GetDeviceCaps indices the kit asks for.
enum DeviceCapability
{
    DEVICE_CAPS_HORIZONTAL_SIZE_MM = 4,
    DEVICE_CAPS_VERTICAL_SIZE_MM = 6,
    DEVICE_CAPS_HORIZONTAL_RESOLUTION = 8,
    DEVICE_CAPS_VERTICAL_RESOLUTION = 10,
    DEVICE_CAPS_VERTICAL_REFRESH = 116
};

// A device context for the display of that device name (CreateDCA("DISPLAY", name, NULL, NULL));
// null when there is no such display.
DeviceContext createDisplayContext(const char* deviceName);

// The value of one capability; 0 for an unknown index or a null context.
int getDeviceCaps(DeviceContext context, int index);

// Releases the context; null is ignored.
void deleteDisplayContext(DeviceContext context);

} // namespace holvek::platform
