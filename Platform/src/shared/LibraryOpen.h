#pragma once

#include "holvek/platform/Handles.h"

#include <string>

// The backend's part of loadLibrary (Library.h), which checks the name and makes the path once for
// both backends.

namespace holvek::platform::detail
{

// Opens the library at path, as libraryLoadPath gave it (never empty); null with the loader's own
// text in error when it cannot.
LibraryHandle openLibraryPath(const std::string& path, std::string& error);

} // namespace holvek::platform::detail
