#pragma once

// Export macro of HVStereo: symbols are hidden by default and exported where this macro says so.
// HVStereo_EXPORTS is defined by CMake while the library itself is being built.
#if defined(_WIN32)
#if defined(HVStereo_EXPORTS)
#define HV_STEREO_API __declspec(dllexport)
#else
#define HV_STEREO_API __declspec(dllimport)
#endif
#else
#define HV_STEREO_API __attribute__((visibility("default")))
#endif

// An inline member whose out-of-line copy the library still exports, for programs built when it was
// not inline (see HV_COMMON_INLINE_API).
#if defined(_WIN32)
#if defined(HVStereo_EXPORTS)
#define HV_STEREO_INLINE_API __declspec(dllexport)
#else
#define HV_STEREO_INLINE_API
#endif
#else
#define HV_STEREO_INLINE_API __attribute__((visibility("default")))
#endif
