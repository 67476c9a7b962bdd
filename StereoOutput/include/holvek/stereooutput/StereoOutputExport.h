#pragma once

// Export macro of HVStereoOutput: symbols are hidden by default and exported where this macro says so.
// HVStereoOutput_EXPORTS is defined by CMake while the library itself is being built.
#if defined(_WIN32)
#if defined(HVStereoOutput_EXPORTS)
#define HV_STEREO_OUTPUT_API __declspec(dllexport)
#else
#define HV_STEREO_OUTPUT_API __declspec(dllimport)
#endif
#else
#define HV_STEREO_OUTPUT_API __attribute__((visibility("default")))
#endif
