#pragma once

#include <holvek/common/DisplayInfo.h>
#include <holvek/common/Matrix4.h>
#include <holvek/stereo/StereoFrustum.h>

// The frames the demo draws in, and the matrices that take its geometry to each eye's clip space.
//
// The scene is modelled in display space (metres from the display centre, x right, y up along the
// display, z out of it towards the viewer), so "behind the display" is z < 0 whatever way the display
// is placed. Display space sits in tracker space where the settings put the display (its offset and
// angle). The kit's view matrices expect world space: tracker space turned and shifted by the frustum
// (StereoFrustum::getTrackerToWorldTransform: world = worldScale * V^T * R^T * (tracker - C), with R
// the display's rotation, V the view rotation every eye shares and C the viewport centre's offset from
// the display centre). A display-space point p is drawn with
//   projection[eye] * view[eye] * trackerToWorld * trackerFromDisplay * p.
namespace demo
{

// Where a display sits in tracker space, and its size; the frustum's built-in display when the
// window is on none.
struct DisplayPlacement
{
    holvek::common::Vector3 offset;
    float angle[2]; // degrees about the tracker's x and y axes
    float width;    // metres
    float height;

    static DisplayPlacement of(const holvek::common::DisplayInfo::Display* display);

    // Rotation R of the display: Rz(0) * Ry(angle y) * Rx(angle x).
    holvek::common::Matrix3 rotation() const;
    // [R | offset]: display-space points to tracker space.
    holvek::common::Matrix4 trackerFromDisplay() const;
    // The inverse: tracker-space points (a tracked pose) to display space.
    holvek::common::Matrix4 displayFromTracker() const;
};

// Display space to the world space of the frustum's view matrices: the frustum's tracker-to-world
// transform after the display's placement.
holvek::common::Matrix4 worldFromDisplay(holvek::stereo::StereoFrustum& frustum, const DisplayPlacement& placement);

// projection * view of the eye times the given world-from-mesh matrix.
holvek::common::Matrix4 clipFrom(holvek::stereo::StereoFrustum& frustum, holvek::stereo::StereoFrustum::StereoEye eye,
                                 const holvek::common::Matrix4& worldFromMesh);

} // namespace demo
