#pragma once

#include "holvek/stereo/StereoFrustum.h"

#include <gtest/gtest.h>

namespace holvek::stereo::test
{

// Everything a frustum reports, read in metres: two records compare equal exactly when the
// application could not tell the two frusta apart.
struct FrustumRecord
{
    float interPupillaryDistance, stereoLevel, worldScale, fieldOfViewScale, zeroParallaxOffset, nearClip, farClip;
    bool headTracking, headRotation;
    common::Matrix4 headPose; // zero while head tracking is off
    common::Matrix4 trackerToWorld;
    common::Matrix4 view[3];
    common::Matrix4 projection[3];
    StereoFrustum::Bounds bounds[3];
    common::Vector3 eye[3];
};

FrustumRecord record(StereoFrustum& frustum);

// Every number of the two records within tolerance (0 for exact equality).
testing::AssertionResult sameFrustum(const FrustumRecord& actual, const FrustumRecord& expected,
                                     float tolerance = 0.0f);

} // namespace holvek::stereo::test
