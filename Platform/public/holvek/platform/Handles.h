#pragma once

// Opaque operating-system handles that appear in the kit's public headers. They name no OS type,
// so applications include no OS header through the kit.

namespace holvek::platform
{

/// A mutex object (Windows: a mutex HANDLE; POSIX: the layer's recursive pthread mutex).
using MutexHandle = void*;

/// A loaded library (Windows: HMODULE; POSIX: the dlopen handle).
using LibraryHandle = void*;

/// A device context of a display (Windows: HDC; POSIX: the layer's record of one display, made by
/// createDisplayContext in Display.h).
using DeviceContext = void*;

} // namespace holvek::platform
