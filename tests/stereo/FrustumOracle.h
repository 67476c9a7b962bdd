#pragma once

#include "holvek/common/Matrix4.h"
#include "holvek/stereo/StereoFrustum.h"

#include <array>
#include <string>

namespace holvek::stereo::test
{

// A display as the frustum's viewport describes it: placement in tracker space, physical size,
// mode and desktop position.
struct DisplayGeometry
{
    float offsetX, offsetY, offsetZ; // centre in tracker space, metres
    float angleX, angleY;            // about the tracker's x and y axes, degrees
    float width, height;             // metres
    int resolutionWidth, resolutionHeight;
    int x, y; // top-left corner on the desktop
};

// A viewport rectangle on the desktop, pixels.
struct ViewportGeometry
{
    int x, y, width, height;
};

// Everything a frustum is given: the geometry the viewport pushes, the stereo parameters, the head.
struct FrustumSetup
{
    DisplayGeometry display;
    ViewportGeometry viewport;
    // Head position (metres) and orientation as yaw about y, pitch about x, roll about z (degrees,
    // applied roll first).
    float headX, headY, headZ;
    float headYaw, headPitch, headRoll;
    float interPupillaryDistance = 0.06f;
    float stereoLevel = 1.0f;
    float worldScale = 1.0f;
    float fieldOfViewScale = 1.0f;
    float zeroParallaxOffset = 0.0f;
    float nearClip = 0.1f;
    float farClip = 100000.0f;
    bool headTracking = true;
    bool headRotation = true;
};

// The head pose of a setup, as the float matrix the frustum is given.
common::Matrix4 headPose(const FrustumSetup& setup);

// Feeds a frustum in the order its viewport does, then sets the stereo parameters and the head pose.
void apply(StereoFrustum& frustum, const FrustumSetup& setup);

struct Point
{
    double x, y, z;
};

// The same geometry worked out independently, in double precision, from the physical picture: the
// viewport is a rectangle on the display surface, each eye looks at it from its place beside the
// head, and a camera for an eye looks along the display normal with x along the display's rows
// (a generalised perspective projection).
class FrustumOracle
{
public:
    explicit FrustumOracle(const FrustumSetup& setup);

    // Tracker space, metres.
    Point eye(StereoFrustum::StereoEye eye) const;
    // Corners of the viewport rectangle (scaled by the field-of-view scale about its centre) in
    // tracker space: bottom left, bottom right, top right, top left.
    const std::array<Point, 4>& corners() const { return m_corners; }
    // Centre of the viewport rectangle on the display, and the display's unit normal towards the viewer.
    const Point& viewportCentre() const { return m_viewportCentre; }
    const Point& normal() const { return m_axes[2]; }
    const Point& displayCentre() const { return m_displayCentre; }

    // A tracker-space point in the camera space of an eye: world units, display-aligned axes, origin
    // at the eye.
    Point eyeSpace(StereoFrustum::StereoEye eye, const Point& trackerPoint) const;
    // The eye position the frustum reports: display-aligned, relative to the viewport centre, with the
    // zero-parallax offset added to the z of the left and right eyes.
    Point reportedEye(StereoFrustum::StereoEye eye) const;
    // Depth of the near and far planes along the normal, from the viewport centre (metres).
    double nearPlaneDepth() const;
    double farPlaneDepth() const;

private:
    Point toDisplayAxes(const Point& direction) const;

    FrustumSetup m_setup;
    std::array<Point, 3> m_axes; // display x, y and z in tracker space
    Point m_displayCentre;
    Point m_viewportCentre;
    std::array<Point, 4> m_corners;
    std::array<Point, 3> m_eyes;
};

// Clip space to normalised device coordinates of a float matrix applied in double to a point.
Point project(const common::Matrix4& projection, const Point& eyeSpacePoint);
// A float affine matrix applied in double, and its inverse applied in double.
Point transform(const common::Matrix4& affine, const Point& point);
Point inverseTransform(const common::Matrix4& affine, const Point& point);

Point operator+(const Point& a, const Point& b);
Point operator-(const Point& a, const Point& b);
Point operator*(const Point& a, double s);
double dot(const Point& a, const Point& b);
std::string toString(const Point& p);

} // namespace holvek::stereo::test
