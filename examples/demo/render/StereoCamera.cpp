/*
 * Builds the matrices that carry display-space geometry to an eye's clip space. DisplayPlacement
 * takes its values from a display record or the built-in defaults and turns them into a rigid
 * transform and its inverse. worldFromDisplay() applies the frustum's tracker-to-world transform
 * after that placement, and clipFrom() applies an eye's view and projection after the matrix it is
 * given.
 */
#include "StereoCamera.h"

#include <holvek/common/Math.h>
#include <holvek/common/Radian.h>

using holvek::common::DisplayInfo;
using holvek::common::Math;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Radian;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;

namespace demo
{

DisplayPlacement DisplayPlacement::of(const DisplayInfo::Display* display)
{
    // The frustum keeps its built-in display while the window is on none.
    if (!display)
    {
        using holvek::stereo::DefaultFrustumDisplay;
        const float* centre = DefaultFrustumDisplay::OFFSET;
        return DisplayPlacement{Vector3(centre[0], centre[1], centre[2]),
                                {0.0f, 0.0f},
                                DefaultFrustumDisplay::WIDTH,
                                DefaultFrustumDisplay::HEIGHT};
    }
    return DisplayPlacement{Vector3(display->offset[0], display->offset[1], display->offset[2]),
                            {display->angle[0], display->angle[1]},
                            display->physicalWidth,
                            display->physicalHeight};
}

Matrix3 DisplayPlacement::rotation() const
{
    Matrix3 r;
    // The angles go in as z, y, x, so angle[1] comes before angle[0].
    r.FromEulerAnglesZYX(Radian(0.0f), Radian(angle[1] * Math::fDeg2Rad()), Radian(angle[0] * Math::fDeg2Rad()));
    return r;
}

Matrix4 DisplayPlacement::trackerFromDisplay() const
{
    Matrix4 m(rotation());
    m.setTrans(offset);
    return m;
}

Matrix4 DisplayPlacement::displayFromTracker() const
{
    const Matrix3 back = rotation().Transpose();
    Matrix4 m(back);
    // From p = R * d + offset follows d = R^T * p - R^T * offset. Without rotation and with offset
    // (0, 0, 1), the tracker origin lands at (0, 0, -1).
    m.setTrans(-(back * offset));
    return m;
}

Matrix4 worldFromDisplay(StereoFrustum& frustum, const DisplayPlacement& placement)
{
    Matrix4 trackerToWorld;
    frustum.getTrackerToWorldTransform(trackerToWorld);
    return trackerToWorld * placement.trackerFromDisplay();
}

Matrix4 clipFrom(StereoFrustum& frustum, StereoFrustum::StereoEye eye, const Matrix4& worldFromMesh)
{
    Matrix4 view;
    Matrix4 projection;
    frustum.getViewMatrix(eye, view);
    frustum.getProjectionMatrix(eye, projection);
    return projection * view * worldFromMesh;
}

} // namespace demo
