#pragma once

#include <holvek/common/Vector3.h>
#include <holvek/stereo/StereoFrustum.h>

#include <string>
#include <vector>

// An SVG drawing of the frusta seen from above the display: the display's x axis runs to the right,
// its z axis (towards the viewer) down the page, so the display is a line near the top and the eyes
// sit below it. Lengths are display-space metres, relative to the viewport centre.
namespace demo
{

class TopView
{
public:
    explicit TopView(float viewportWidth);

    // One step of the head path: its eyes as small marks.
    void addEyes(const holvek::common::Vector3 (&eyes)[3]);
    // The three frusta of one step, drawn from each eye through the viewport's edges.
    void setFrusta(const holvek::common::Vector3 (&eyes)[3], const holvek::stereo::StereoFrustum::Bounds (&bounds)[3]);

    bool write(const std::string& path) const;

private:
    float m_viewportWidth;
    std::vector<holvek::common::Vector3> m_path;
    holvek::common::Vector3 m_eyes[3];
    holvek::stereo::StereoFrustum::Bounds m_bounds[3];
    bool m_hasFrusta = false;
};

} // namespace demo
