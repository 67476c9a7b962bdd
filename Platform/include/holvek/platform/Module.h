#pragma once

// The file of the module (shared library) that contains the caller. Each of the kit's libraries
// links its own copy of the platform layer, so the answer names that library.
// Windows: GetModuleFileNameA for the module handle of this code. POSIX: dladdr.

namespace holvek::platform
{

// Writes the NUL-terminated path into buffer (at most size characters, terminator included).
// Returns false, buffer unchanged, when the loader cannot tell.
bool getOwnModuleFileName(char* buffer, unsigned int size);

} // namespace holvek::platform
