#pragma once

// Export macro of HVTracker: symbols are hidden by default and exported where this macro says so.
// HVTracker_EXPORTS is defined by CMake while the library itself is being built.
#if defined(_WIN32)
#if defined(HVTracker_EXPORTS)
#define HV_TRACKER_API __declspec(dllexport)
#else
#define HV_TRACKER_API __declspec(dllimport)
#endif
#else
#define HV_TRACKER_API __attribute__((visibility("default")))
#endif

// For tracker plug-ins: exports one of the two entry points of the plug-in library,
//
//   extern "C" HV_TRACKER_PLUGIN_EXPORT holvek::tracker::ITrackerPhysicalDevice* createInstance();
//   extern "C" HV_TRACKER_PLUGIN_EXPORT void destroyInstance();
//
// (extern "C", so that the loader finds the plain names "createInstance" and "destroyInstance").
#if defined(_WIN32)
#define HV_TRACKER_PLUGIN_EXPORT __declspec(dllexport)
#else
#define HV_TRACKER_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif
