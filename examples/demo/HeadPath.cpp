#include "HeadPath.h"

using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Vector3;

namespace demo
{

namespace
{

float fraction(int frame, int frames)
{
    return frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.5f;
}

} // namespace

Matrix4 lookingAt(const Vector3& position, const Vector3& target)
{
    const Vector3 forward = (target - position).normalisedCopy();
    const Vector3 right = forward.crossProduct(Vector3::UNIT_Y()).normalisedCopy();
    const Vector3 up = right.crossProduct(forward);
    Matrix3 axes;
    axes.FromAxes(right, up, -forward);
    Matrix4 pose(axes);
    pose.setTrans(position);
    return pose;
}

Matrix4 HeadPath::headPose(int frame, int frames) const
{
    // In display space: 0.55 m out from the picture and 0.1 m below its centre line (a seated
    // viewer looks down at a display lying back), sweeping 0.3 m from left to right.
    const float t = fraction(frame, frames);
    const Vector3 inDisplay(-0.15f + 0.3f * t, -0.1f, 0.55f);
    const Matrix4 trackerFromDisplay = m_display.trackerFromDisplay();
    return lookingAt(trackerFromDisplay * inDisplay, m_display.offset);
}

Matrix4 HeadPath::stylusPose(int frame, int frames) const
{
    // Held 12 cm in front of the lower right of the picture, pointing at a spot 15 cm behind it that
    // wanders across the box as the head moves.
    const float t = fraction(frame, frames);
    const Matrix4 trackerFromDisplay = m_display.trackerFromDisplay();
    const Vector3 tip = trackerFromDisplay * Vector3(0.13f, -0.1f, 0.12f);
    const Vector3 target = trackerFromDisplay * Vector3(-0.05f + 0.1f * t, 0.02f, -0.15f);
    return lookingAt(tip, target);
}

} // namespace demo
