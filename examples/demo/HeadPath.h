#pragma once

#include "render/StereoCamera.h"

#include <holvek/common/Matrix4.h>

// The poses the demo moves through when no tracker drives it: the head on an arc in front of the
// display, always looking at the display's centre, and the stylus held low in front of the display
// pointing into the box behind it. Poses are tracker-space metres, their rotation the target's axes
// (x right, y up, z backwards: the head looks and the stylus points along -z).
namespace demo
{

class HeadPath
{
public:
    explicit HeadPath(const DisplayPlacement& display) : m_display(display) {}

    // Frame index of frames (0 .. frames - 1): t runs 0 .. 1 from the viewer's left to the right.
    holvek::common::Matrix4 headPose(int frame, int frames) const;
    holvek::common::Matrix4 stylusPose(int frame, int frames) const;

    const DisplayPlacement& display() const { return m_display; }

private:
    DisplayPlacement m_display;
};

// A pose at a tracker-space position whose -z axis points at target, with its x axis level (no roll
// about the line of sight against the tracker's horizontal).
holvek::common::Matrix4 lookingAt(const holvek::common::Vector3& position, const holvek::common::Vector3& target);

} // namespace demo
