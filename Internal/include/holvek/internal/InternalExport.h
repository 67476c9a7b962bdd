#pragma once

// Export macro of HVInternal: symbols are hidden by default and exported where this macro says so.
// HVInternal_EXPORTS is defined by CMake while the library itself is being built.
#if defined(_WIN32)
#if defined(HVInternal_EXPORTS)
#define HV_INTERNAL_API __declspec(dllexport)
#else
#define HV_INTERNAL_API __declspec(dllimport)
#endif
#else
#define HV_INTERNAL_API __attribute__((visibility("default")))
#endif
