/*
 * Reads a display's physical size and resolution from its device context, answering a null context
 * with zeros before any query is made.
 */
#include "Implementation/DisplayCapabilities.h"

#include "holvek/platform/Display.h"

namespace holvek::common::implementation
{

DisplayDimensions getDisplayDimensions(platform::DeviceContext deviceContext) noexcept
{
    if (!deviceContext)
        return DisplayDimensions{0.0f, 0.0f, 0, 0};
    using platform::getDeviceCaps;
    // Millimetres become metres in double and are then narrowed: 525 mm gives 0.525f.
    return DisplayDimensions{
        static_cast<float>(getDeviceCaps(deviceContext, platform::DEVICE_CAPS_HORIZONTAL_SIZE_MM) / 1000.0),
        static_cast<float>(getDeviceCaps(deviceContext, platform::DEVICE_CAPS_VERTICAL_SIZE_MM) / 1000.0),
        getDeviceCaps(deviceContext, platform::DEVICE_CAPS_HORIZONTAL_RESOLUTION),
        getDeviceCaps(deviceContext, platform::DEVICE_CAPS_VERTICAL_RESOLUTION)};
}

} // namespace holvek::common::implementation
