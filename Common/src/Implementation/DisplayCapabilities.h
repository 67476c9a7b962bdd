#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/platform/Handles.h"

// Display capabilities for the other libraries of the kit, which do not link the display backend
// themselves: HVCommon answers for them. Not part of the installed interface.

namespace holvek::common::implementation
{

// What a display's device context tells about it.
struct DisplayDimensions
{
    float width;  // metres (the context's millimetres / 1000)
    float height; // metres
    int resolutionWidth;
    int resolutionHeight;
};

// The dimensions of the display a device context was made for; zeros for a null context or a
// capability the context does not know.
HV_COMMON_API DisplayDimensions getDisplayDimensions(platform::DeviceContext deviceContext) noexcept;

} // namespace holvek::common::implementation
