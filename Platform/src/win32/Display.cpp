/*
 * Creates, queries and deletes a display's device context; a failed creation gives null, which the
 * query answers with 0 and the deletion ignores.
 */
#include "holvek/platform/Display.h"

#include "WindowsApi.h"

namespace holvek::platform
{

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
    if (context)
        DeleteDC(static_cast<HDC>(context));
}

} // namespace holvek::platform
