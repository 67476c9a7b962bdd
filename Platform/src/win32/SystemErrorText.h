#pragma once

#include "WindowsApi.h"

#include <string>

namespace holvek::platform::detail
{

// The system's text for an error code (FormatMessageA), without the line break it ends in; false
// when the system has none.
bool systemErrorText(DWORD code, std::string& text);

} // namespace holvek::platform::detail
