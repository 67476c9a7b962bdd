#pragma once

// Export macro of HVCommon: symbols are hidden by default and exported where this macro says so.
// HVCommon_EXPORTS is defined by CMake while the library itself is being built.
#if defined(_WIN32)
#if defined(HVCommon_EXPORTS)
#define HV_COMMON_API __declspec(dllexport)
#else
#define HV_COMMON_API __declspec(dllimport)
#endif
#else
#define HV_COMMON_API __attribute__((visibility("default")))
#endif

// An inline member whose out-of-line copy the library still exports, for programs built when it was
// not inline: callers compile it in, the library keeps the symbol (Windows imports never carry an
// inline function).
#if defined(_WIN32)
#if defined(HVCommon_EXPORTS)
#define HV_COMMON_INLINE_API __declspec(dllexport)
#else
#define HV_COMMON_INLINE_API
#endif
#else
#define HV_COMMON_INLINE_API __attribute__((visibility("default")))
#endif
