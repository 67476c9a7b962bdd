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
