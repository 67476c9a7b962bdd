/*
 * Provides both sides of a frustum comparison from one FrustumSetup: apply pushes it into a
 * StereoFrustum, while FrustumOracle computes from it where the viewport's corners and the eyes
 * are in tracker space. The oracle places these points once, in its constructor, and its methods
 * then express them relative to an eye or to the viewport centre. The free matrix functions carry
 * points through float matrices in double, so that the results can be set against the oracle's.
 */
#include "FrustumOracle.h"

#include "StereoFrustumTestAccess.h"

#include "holvek/common/Matrix3.h"

#include <cmath>
#include <sstream>

namespace holvek::stereo::test
{

using common::Matrix4;
using common::Unit;

namespace
{

constexpr double PI = 3.14159265358979323846;

using Rotation = std::array<std::array<double, 3>, 3>;

// Applied to a column vector, the product turns by b first and then by a.
Rotation multiply(const Rotation& a, const Rotation& b)
{
    Rotation c{};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                c[r][j] += a[r][k] * b[k][j];
    return c;
}

// Right-handed rotations by an angle in degrees.
Rotation aboutX(double degrees)
{
    const double c = std::cos(degrees * PI / 180.0), s = std::sin(degrees * PI / 180.0);
    return Rotation{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

Rotation aboutY(double degrees)
{
    const double c = std::cos(degrees * PI / 180.0), s = std::sin(degrees * PI / 180.0);
    return Rotation{{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

Rotation aboutZ(double degrees)
{
    const double c = std::cos(degrees * PI / 180.0), s = std::sin(degrees * PI / 180.0);
    return Rotation{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
}

Point column(const Rotation& r, int c)
{
    return Point{r[0][c], r[1][c], r[2][c]};
}

int index(StereoFrustum::StereoEye eye)
{
    return eye == StereoFrustum::STEREO_EYE_LEFT ? 0 : eye == StereoFrustum::STEREO_EYE_RIGHT ? 1 : 2;
}

} // namespace

Point operator+(const Point& a, const Point& b)
{
    return Point{a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(const Point& a, const Point& b)
{
    return Point{a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(const Point& a, double s)
{
    return Point{a.x * s, a.y * s, a.z * s};
}
double dot(const Point& a, const Point& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

std::string toString(const Point& p)
{
    std::ostringstream text;
    text.precision(9);
    text << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return text.str();
}

Matrix4 headPose(const FrustumSetup& setup)
{
    const Rotation r = multiply(multiply(aboutY(setup.headYaw), aboutX(setup.headPitch)), aboutZ(setup.headRoll));
    Matrix4 pose = Matrix4::IDENTITY();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            pose[i][j] = static_cast<float>(r[i][j]);
    pose.setTrans(common::Vector3(setup.headX, setup.headY, setup.headZ));
    return pose;
}

void apply(StereoFrustum& frustum, const FrustumSetup& setup)
{
    using Access = StereoFrustumTestAccess;
    const DisplayGeometry& d = setup.display;
    const ViewportGeometry& v = setup.viewport;
    Access::onViewportResize(frustum, v.width, v.height);
    Access::onViewportMove(frustum, d.width, d.height, d.resolutionWidth, d.resolutionHeight);
    Access::setDisplayPosition(frustum, common::Vector2(static_cast<float>(d.x), static_cast<float>(d.y)));
    Access::setDisplayOffset(frustum, common::Vector3(d.offsetX, d.offsetY, d.offsetZ), Unit::METERS);
    Access::setDisplayAngle(frustum, common::Vector2(d.angleX, d.angleY));
    Access::setViewportPosition(frustum, v.x, v.y);
    frustum.setInterPupillaryDistance(setup.interPupillaryDistance, Unit::METERS);
    frustum.setStereoLevel(setup.stereoLevel);
    frustum.setWorldScale(setup.worldScale);
    frustum.setFieldOfViewScale(setup.fieldOfViewScale);
    frustum.setZeroParallaxOffset(setup.zeroParallaxOffset);
    frustum.setNearClip(setup.nearClip, Unit::METERS);
    frustum.setFarClip(setup.farClip, Unit::METERS);
    frustum.setHeadRotationEnabled(setup.headRotation);
    // Tracking is on while the pose is handed over and gets the setup's value only afterwards, so
    // the pose reaches the frustum the same way for untracked setups.
    frustum.setHeadTrackingEnabled(true);
    frustum.setHeadPose(headPose(setup), Unit::METERS);
    frustum.setHeadTrackingEnabled(setup.headTracking);
}

FrustumOracle::FrustumOracle(const FrustumSetup& setup) : m_setup(setup)
{
    const DisplayGeometry& d = setup.display;
    const ViewportGeometry& v = setup.viewport;

    // The display is turned about the tracker's x axis first, then about its y axis.
    const Rotation displayRotation = multiply(aboutY(d.angleY), aboutX(d.angleX));
    // The columns are the display's right, up and normal. Unturned, the normal is (0, 0, 1); with
    // angleY = 90 and angleX = 0 it is (1, 0, 0).
    for (int i = 0; i < 3; ++i)
        m_axes[i] = column(displayRotation, i);
    m_displayCentre = Point{d.offsetX, d.offsetY, d.offsetZ};

    // Desktop pixels to metres on the display surface, from its centre, y up.
    auto surface = [&](double px, double py)
    {
        // Pixel 1440 of 1920 on a display 0.5 m wide lies (0.75 - 0.5) * 0.5 = 0.125 m right of
        // its centre; rows are subtracted the other way round because they count downwards.
        const double sx = (px / d.resolutionWidth - 0.5) * d.width;
        const double sy = (0.5 - py / d.resolutionHeight) * d.height;
        return m_displayCentre + m_axes[0] * sx + m_axes[1] * sy;
    };
    // Display-local pixels: a viewport at x = 2020 on a display whose corner is at 1920 starts at
    // 100.
    const double left = v.x - d.x, top = v.y - d.y;
    const double right = left + v.width, bottom = top + v.height;
    std::array<Point, 4> corners = {surface(left, bottom), surface(right, bottom), surface(right, top),
                                    surface(left, top)};
    m_viewportCentre = surface((left + right) / 2, (top + bottom) / 2);
    // An untracked frustum treats the viewport as if it sat in the middle of the display.
    if (!setup.headTracking)
    {
        // The corners move by the old centre, so m_viewportCentre may be replaced only after all
        // four are done.
        for (Point& corner : corners)
            corner = corner - m_viewportCentre + m_displayCentre;
        m_viewportCentre = m_displayCentre;
    }
    for (int i = 0; i < 4; ++i)
        m_corners[i] = m_viewportCentre + (corners[i] - m_viewportCentre) * setup.fieldOfViewScale;

    const Rotation head = multiply(multiply(aboutY(setup.headYaw), aboutX(setup.headPitch)), aboutZ(setup.headRoll));
    // Without head rotation the eyes stay apart along the tracker's x axis, whatever way the head
    // is turned.
    const Point headRight = setup.headRotation ? column(head, 0) : Point{1, 0, 0};
    const Point headPosition{setup.headX, setup.headY, setup.headZ};
    // With 0.06 m and level 1 each eye is 0.03 m from the head; at level 0 both coincide with it.
    const double halfSeparation = 0.5 * setup.interPupillaryDistance * setup.stereoLevel;
    m_eyes[0] = headPosition - headRight * halfSeparation;
    m_eyes[1] = headPosition + headRight * halfSeparation;
    m_eyes[2] = headPosition;
}

Point FrustumOracle::eye(StereoFrustum::StereoEye eye) const
{
    return m_eyes[index(eye)];
}

Point FrustumOracle::toDisplayAxes(const Point& direction) const
{
    return Point{dot(m_axes[0], direction), dot(m_axes[1], direction), dot(m_axes[2], direction)};
}

// The normal points at the viewer, so what an eye looks at has negative z: the centre of a screen
// 0.6 m in front of it is at -0.6, or at -6 with a world scale of 10.
Point FrustumOracle::eyeSpace(StereoFrustum::StereoEye eye, const Point& trackerPoint) const
{
    return toDisplayAxes(trackerPoint - m_eyes[index(eye)]) * m_setup.worldScale;
}

Point FrustumOracle::reportedEye(StereoFrustum::StereoEye eye) const
{
    Point reported = toDisplayAxes(m_eyes[index(eye)] - m_viewportCentre);
    if (eye != StereoFrustum::STEREO_EYE_CENTER)
        reported.z += m_setup.zeroParallaxOffset;
    return reported;
}

// Both eyes share one plane, measured from their mean depth, which a turned head leaves at the
// head's own depth. With the head 0.6 m out along the normal and nearClip 0.1 it is at 0.5; a
// negative depth lies behind the screen surface.
double FrustumOracle::nearPlaneDepth() const
{
    const double midpoint =
        (dot(m_axes[2], m_eyes[0] - m_viewportCentre) + dot(m_axes[2], m_eyes[1] - m_viewportCentre)) / 2;
    return midpoint - m_setup.nearClip;
}

double FrustumOracle::farPlaneDepth() const
{
    const double midpoint =
        (dot(m_axes[2], m_eyes[0] - m_viewportCentre) + dot(m_axes[2], m_eyes[1] - m_viewportCentre)) / 2;
    return midpoint - m_setup.farClip;
}

// The caller must pass a point whose fourth clip coordinate is not 0, since the other three are
// divided by it.
Point project(const Matrix4& m, const Point& p)
{
    double clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = m[r][0] * p.x + m[r][1] * p.y + m[r][2] * p.z + m[r][3];
    return Point{clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3]};
}

// The bottom row is taken to be (0, 0, 0, 1) and is not read.
Point transform(const Matrix4& m, const Point& p)
{
    return Point{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                 m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                 m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

Point inverseTransform(const Matrix4& m, const Point& p)
{
    // Cramer's rule on the upper 3x3, in double.
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const Point q = p - Point{m[0][3], m[1][3], m[2][3]};
    // The translation is already off q, so only the 3x3 part is undone, and it may scale as well
    // as turn: for a uniform scale of 2 each diagonal cofactor is 4 and det is 8, giving the
    // factor 0.5. The matrix must have a det other than 0.
    return Point{((e * i - f * h) * q.x - (b * i - c * h) * q.y + (b * f - c * e) * q.z) / det,
                 (-(d * i - f * g) * q.x + (a * i - c * g) * q.y - (a * f - c * d) * q.z) / det,
                 ((d * h - e * g) * q.x - (a * h - b * g) * q.y + (a * e - b * d) * q.z) / det};
}

} // namespace holvek::stereo::test
