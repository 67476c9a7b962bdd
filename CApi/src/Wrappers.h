#pragma once

// What stands behind each handle of the C interface. The handle is the wrapper's address; the
// wrapper holds the kit object's reference (or the object itself) and the handles that belong to it,
// and names its kind of handle (KIND).

#include "Call.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/stereo/StereoFrustum.h"
#include "holvek/stereo/StereoViewport.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <memory>
#include <vector>

// Devices and targets are fixed once the system has read the settings, so their wrappers are made
// with it and live as long as it does.
struct HvTrackerSystem
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::TRACKER_SYSTEM;
    holvek::tracker::TrackerSystem* system = nullptr; // the creator's reference
    std::vector<std::unique_ptr<HvTrackerDevice>> devices;
    std::vector<std::unique_ptr<HvTrackerTarget>> targets;
};

struct HvTrackerDevice
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::TRACKER_DEVICE;
    holvek::tracker::TrackerDevice* device = nullptr; // held by the system
    HvTrackerSystem* system = nullptr;
};

struct HvTrackerTarget
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::TRACKER_TARGET;
    holvek::tracker::TrackerTarget* target = nullptr; // held by its device
    HvTrackerDevice* device = nullptr;
    HvTrackerSystem* system = nullptr;
    // The ring's size as last set (the kit does not tell), which bounds what a read can deliver.
    unsigned int poseBufferSize = holvek::tracker::TrackerTarget::DEFAULT_POSE_BUFFER_SIZE;
};

struct HvDisplays
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::DISPLAYS;
    holvek::common::DisplayInfo displays;
};

struct HvStereoFrustum
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::STEREO_FRUSTUM;
    holvek::stereo::StereoFrustum* frustum = nullptr; // held by its viewport
};

struct HvStereoViewport
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::STEREO_VIEWPORT;
    holvek::stereo::StereoViewport* viewport = nullptr; // the creator's reference
    HvStereoWindow* window = nullptr;
    // A wrapper of its own, so that its address (the handle) is not the viewport's.
    std::unique_ptr<HvStereoFrustum> frustum;
};

struct HvStereoWindow
{
    static constexpr holvek::capi::Kind KIND = holvek::capi::Kind::STEREO_WINDOW;
    holvek::stereo::StereoWindow* window = nullptr; // the creator's reference
    std::vector<std::unique_ptr<HvStereoViewport>> viewports;
};

namespace holvek::capi
{

// The kit's matrices and the interface's 16 floats share one order (row-major), so these are copies.
void copyMatrix(const common::Matrix4& matrix, float out[16]);
common::Matrix4 matrixOf(const float in[16]);

// The unit argument as the kit's type; false (with HV_ERROR_INVALID_ARGUMENT) for another value.
bool unitOf(Call& call, int unit, common::Unit::Type& out);
// The eye argument; false (with HV_ERROR_INVALID_ARGUMENT) for another value.
bool eyeOf(Call& call, int eye, stereo::StereoFrustum::StereoEye& out);
// False (with HV_ERROR_INVALID_ARGUMENT naming the argument) when value is not a finite number.
bool finite(Call& call, float value, const char* name);

} // namespace holvek::capi
