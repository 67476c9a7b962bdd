#include "holvek/test/MouseTestAccess.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/Math.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/DisplayTestMachine.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using holvek::common::Math;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Vector3;
using holvek::test::DisplayTestMachine;
using holvek::test::DrmTree;
using holvek::tracker::TrackerDisplayIntersection;
using holvek::tracker::TrackerDisplayIntersectionTestAccess;
using Info = TrackerDisplayIntersection::IntersectionInfo;

namespace
{

// A display as the test places it through Settings.xml. The values are floats, as the kit reads
// them back from six decimals; the oracle widens them to double.
struct Placement
{
    float angleX;
    float angleY;
    float offset[3];
    float width;
    float height;
};

std::string displayXml(int id, const Placement& p)
{
    char text[512];
    std::snprintf(text, sizeof text,
                  "<Display id=\"%d\" name=\"display %d\"><Angle x=\"%.6f\" y=\"%.6f\" />"
                  "<Offset x=\"%.6f\" y=\"%.6f\" z=\"%.6f\" /><Size width=\"%.6f\" height=\"%.6f\" /></Display>",
                  id, id, p.angleX, p.angleY, p.offset[0], p.offset[1], p.offset[2], p.width, p.height);
    return text;
}

// Accepts the monitors with EDID identity HVK A1B2 as stereo displays and places displays 1 and 2.
std::string settingsXml(const std::vector<Placement>& placements)
{
    std::string displays;
    for (std::size_t i = 0; i < placements.size(); ++i)
        displays += displayXml(static_cast<int>(i) + 1, placements[i]);
    return "<?xml version=\"1.0\" ?>\n<Settings><Hardware><DisplayHolvekEdids>"
           "<DisplayHolvekEdid string=\"HVKA1B2\" comment=\"stereo display\" /></DisplayHolvekEdids>"
           "<Displays primary_id=\"1\">" +
           displays + "</Displays></Hardware></Settings>\n";
}

DrmTree::Connector monitor(const std::string& name, const std::string& mode, const char* manufacturer,
                           std::uint16_t product)
{
    holvek::test::EdidDescription d;
    d.manufacturer = manufacturer;
    d.product = product;
    return DrmTree::monitor(name, {mode}, holvek::test::makeEdid(d));
}

// A machine of the test's own (no X, a DRM tree, its own Settings.xml) whose displays the
// intersection reads afresh.
class IntersectionMachine : public testing::Test
{
protected:
    void SetUp() override { TrackerDisplayIntersectionTestAccess::forgetDisplays(); }
    void TearDown() override { TrackerDisplayIntersectionTestAccess::forgetDisplays(); }

    // One 1920 x 1080 monitor at the desktop's origin, placed by the settings: natively an accepted
    // stereo monitor on a DRM port; under wine the screen of wine's X server (scripts/test-windows),
    // which is no accepted monitor and is made intersectable.
    void oneMonitor(const Placement& placement)
    {
        ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(settingsXml({placement})));
#if defined(_WIN32)
        holvek::common::DisplayInfo displays;
        const holvek::common::DisplayInfo::Display* first = displays.getDisplay(0);
        if (displays.getNumDisplays() != 1 || first->x != 0 || first->y != 0 || first->width != 1920 ||
            first->height != 1080)
            GTEST_SKIP() << "the cases need one 1920 x 1080 screen, as scripts/test-windows gives wine";
        TrackerDisplayIntersection::setDisplayIntersectable(1, true);
#else
        m_machine.drm().add(monitor("card0-DP-1", "1920x1080", "HVK", 0xA1B2));
#endif
    }

    DisplayTestMachine m_machine;
};

// --- Random rays against an independent model ------------------------------------------------

// The stereo display and, beside it, an office monitor that is not on the accepted list; both
// tilted and turned.
const Placement STEREO = {-30.0f, 10.0f, {0.05f, -0.1f, -0.2f}, 0.53f, 0.30f};
const Placement OFFICE = {-45.0f, -35.0f, {0.55f, -0.05f, -0.15f}, 0.38f, 0.30f};

struct OracleDisplay
{
    double centre[3];
    double axes[3][3]; // columns: x right, y up, z out of the screen
    double width;
    double height;
    int left;
    int top;
    int pixelsWide;
    int pixelsHigh;
};

// R = Ry(angle y) * Rx(angle x), from the elementary rotations.
OracleDisplay oracleDisplay(const Placement& p, int left, int top, int pixelsWide, int pixelsHigh)
{
    const double pi = 3.14159265358979323846;
    const double a = p.angleX * pi / 180.0;
    const double b = p.angleY * pi / 180.0;
    const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
    const double ry[3][3] = {{std::cos(b), 0, std::sin(b)}, {0, 1, 0}, {-std::sin(b), 0, std::cos(b)}};
    OracleDisplay d{};
    for (int r = 0; r < 3; ++r)
    {
        d.centre[r] = p.offset[r];
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                d.axes[r][c] += ry[r][k] * rx[k][c];
    }
    d.width = p.width;
    d.height = p.height;
    d.left = left;
    d.top = top;
    d.pixelsWide = pixelsWide;
    d.pixelsHigh = pixelsHigh;
    return d;
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// What the oracle expects of one ray, and how sure it is.
struct Expectation
{
    int displayIndex = -1;
    int x = -1;
    int y = -1;
    int normalizedX = 0;
    int normalizedY = 0;
    bool hasDistance = false;
    double distance = 0.0;
    double lengthTolerance = 0.0;
    // A boundary (an edge of a display, a pixel border) lies within the tolerance: single
    // precision may fall to either side of it.
    bool ambiguous = false;
};

bool near(double value, double boundary, double tolerance)
{
    return std::fabs(value - boundary) <= tolerance;
}

// The plane of each display is met where N . (o + t dir - c) = 0; the hit's offsets along the
// display's x and y axes give u and v. The line counts in both directions, as the kit's does.
Expectation expect(const std::vector<OracleDisplay>& displays, const std::vector<bool>& on, const double origin[3],
                   const double direction[3], int desktopWidth, int desktopHeight)
{
    Expectation e;
    for (std::size_t i = 0; i < displays.size(); ++i)
    {
        if (!on[i])
            continue;
        const OracleDisplay& d = displays[i];
        const double normal[3] = {d.axes[0][2], d.axes[1][2], d.axes[2][2]};
        const double xAxis[3] = {d.axes[0][0], d.axes[1][0], d.axes[2][0]};
        const double yAxis[3] = {d.axes[0][1], d.axes[1][1], d.axes[2][1]};
        const double denominator = dot(normal, direction);
        if (denominator == 0.0)
            continue;
        const double toCentre[3] = {d.centre[0] - origin[0], d.centre[1] - origin[1], d.centre[2] - origin[2]};
        const double t = dot(normal, toCentre) / denominator;
        // Single precision rounds each of about a dozen steps on lengths of order 1 + |t| metres by
        // 6e-8 of their size; t and the hit move with 1 / cos of the incidence angle. Four times that.
        const double tolerance = 4.0 * 12.0 * 6e-8 * (1.0 + std::fabs(t)) / std::fabs(denominator);
        e.hasDistance = true;
        e.distance = t;
        e.lengthTolerance = tolerance;
        const double hit[3] = {origin[0] + t * direction[0] - d.centre[0], origin[1] + t * direction[1] - d.centre[1],
                               origin[2] + t * direction[2] - d.centre[2]};
        const double u = dot(hit, xAxis) / d.width + 0.5;
        const double v = 0.5 - dot(hit, yAxis) / d.height;
        const double uTolerance = tolerance / d.width;
        const double vTolerance = tolerance / d.height;
        if (near(u, 0.0, uTolerance) || near(u, 1.0, uTolerance) || near(v, 0.0, vTolerance) ||
            near(v, 1.0, vTolerance))
            e.ambiguous = true;
        if (u < 0.0 || u > 1.0 || v < 0.0 || v > 1.0)
            continue;
        const double column = u * (d.pixelsWide - 1);
        const double row = v * (d.pixelsHigh - 1);
        if (near(column, std::round(column), uTolerance * d.pixelsWide) ||
            near(row, std::round(row), vTolerance * d.pixelsHigh))
            e.ambiguous = true;
        e.displayIndex = static_cast<int>(i);
        e.x = d.left + static_cast<int>(std::floor(column));
        e.y = d.top + static_cast<int>(std::floor(row));
        e.normalizedX = static_cast<int>(static_cast<long long>(e.x) * 65535 / desktopWidth);
        e.normalizedY = static_cast<int>(static_cast<long long>(e.y) * 65535 / desktopHeight);
        return e;
    }
    return e;
}

class TwoDisplays : public IntersectionMachine
{
protected:
    void SetUp() override
    {
        IntersectionMachine::SetUp();
        HOLVEK_SKIP_WITHOUT_DRM();
        // Laid out left to right: the stereo display at x 0, the office monitor at x 1920.
        m_machine.drm().add(monitor("card0-DP-1", "1920x1080", "HVK", 0xA1B2));
        m_machine.drm().add(monitor("card0-DP-2", "1280x1024", "ABC", 0x1234));
        ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(settingsXml({STEREO, OFFICE})));
        m_oracle = {oracleDisplay(STEREO, 0, 0, 1920, 1080), oracleDisplay(OFFICE, 1920, 0, 1280, 1024)};
    }

    std::vector<OracleDisplay> m_oracle;
};

// Poses all around the two displays, pointing every way; each unambiguous answer must be the
// oracle's. Returns the number of hits compared per display.
std::vector<int> compareRandomRays(const std::vector<OracleDisplay>& oracle, const std::vector<bool>& on,
                                   unsigned int seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> px(-0.6, 1.1);
    std::uniform_real_distribution<double> py(-0.6, 0.5);
    std::uniform_real_distribution<double> pz(-0.5, 0.7);
    std::normal_distribution<double> gauss;
    std::vector<int> compared(oracle.size(), 0);
    for (int sample = 0; sample < 20000; ++sample)
    {
        const Vector3 position(static_cast<float>(px(random)), static_cast<float>(py(random)),
                               static_cast<float>(pz(random)));
        double q[4];
        double length = 0.0;
        for (double& c : q)
        {
            c = gauss(random);
            length += c * c;
        }
        length = std::sqrt(length);
        const double w = q[0] / length, x = q[1] / length, y = q[2] / length, z = q[3] / length;
        // Column 2 of the rotation of (w, x, y, z); the orientation is built from the same floats.
        const Matrix3 orientation(static_cast<float>(1 - 2 * (y * y + z * z)), static_cast<float>(2 * (x * y - w * z)),
                                  static_cast<float>(2 * (x * z + w * y)), static_cast<float>(2 * (x * y + w * z)),
                                  static_cast<float>(1 - 2 * (x * x + z * z)), static_cast<float>(2 * (y * z - w * x)),
                                  static_cast<float>(2 * (x * z - w * y)), static_cast<float>(2 * (y * z + w * x)),
                                  static_cast<float>(1 - 2 * (x * x + y * y)));
        const double origin[3] = {position.x, position.y, position.z};
        const double direction[3] = {-orientation.m[0][2], -orientation.m[1][2], -orientation.m[2][2]};
        const Expectation e = expect(oracle, on, origin, direction, 3200, 1080);
        Info info;
        TrackerDisplayIntersection::intersect(position, orientation, info);
        if (e.ambiguous)
            continue;
        SCOPED_TRACE(testing::Message() << "sample " << sample << " from " << position.x << ", " << position.y << ", "
                                        << position.z);
        EXPECT_EQ(info.displayIndex, e.displayIndex);
        EXPECT_EQ(info.x, e.x);
        EXPECT_EQ(info.y, e.y);
        if (e.hasDistance)
        {
            EXPECT_NEAR(info.distance, e.distance, e.lengthTolerance);
        }
        if (e.displayIndex >= 0)
        {
            EXPECT_EQ(info.normalizedX, e.normalizedX);
            EXPECT_EQ(info.normalizedY, e.normalizedY);
            ++compared[e.displayIndex];
        }
        // The same ray as a pose matrix.
        Matrix4 pose(orientation);
        pose.m[0][3] = position.x;
        pose.m[1][3] = position.y;
        pose.m[2][3] = position.z;
        Info fromPose;
        TrackerDisplayIntersection::intersect(pose, fromPose);
        EXPECT_EQ(fromPose.displayIndex, info.displayIndex);
        EXPECT_EQ(fromPose.x, info.x);
        EXPECT_EQ(fromPose.y, info.y);
        EXPECT_EQ(fromPose.distance, info.distance);
    }
    return compared;
}

TEST_F(TwoDisplays, RandomRaysHitWhatTheModelHits)
{
    // At first only the accepted stereo display takes part.
    EXPECT_TRUE(TrackerDisplayIntersection::isDisplayIntersectable(1));
    EXPECT_FALSE(TrackerDisplayIntersection::isDisplayIntersectable(2));
    std::vector<int> compared = compareRandomRays(m_oracle, {true, false}, 14);
    EXPECT_GT(compared[0], 500);
    EXPECT_EQ(compared[1], 0);

    TrackerDisplayIntersection::setDisplayIntersectable(2, true);
    EXPECT_TRUE(TrackerDisplayIntersection::isDisplayIntersectable(2));
    compared = compareRandomRays(m_oracle, {true, true}, 15);
    EXPECT_GT(compared[0], 500);
    EXPECT_GT(compared[1], 300);

    TrackerDisplayIntersection::setDisplayIntersectable(1, false);
    compared = compareRandomRays(m_oracle, {false, true}, 16);
    EXPECT_EQ(compared[0], 0);
    EXPECT_GT(compared[1], 300);
}

// 0.3 m in front of a display's centre, along its own z axis and turned as it is.
Info inFrontOfTheCentre(const Placement& p)
{
    Matrix3 orientation;
    orientation.FromEulerAnglesZYX(holvek::common::Radian(0.0f), holvek::common::Radian(p.angleY * Math::fDeg2Rad()),
                                   holvek::common::Radian(p.angleX * Math::fDeg2Rad()));
    const Vector3 centre(p.offset[0], p.offset[1], p.offset[2]);
    Info info;
    TrackerDisplayIntersection::intersect(centre + orientation.GetColumn(2) * 0.3f, orientation, info);
    return info;
}

TEST_F(TwoDisplays, InFrontOfADisplayCentreHitsItsMiddlePixelOnceItIsIntersectable)
{
    // Single precision leaves u and v within 1e-6 of 0.5, far from the pixel borders at 959 and
    // 960 (u * 1919 = 959.5); the distance within a few rounding steps of 0.3 m.
    const float distanceTolerance = 1e-6f;
    Info stereo = inFrontOfTheCentre(STEREO);
    EXPECT_EQ(stereo.displayIndex, 0);
    EXPECT_EQ(stereo.x, 959);
    EXPECT_EQ(stereo.y, 539);
    EXPECT_NEAR(stereo.distance, 0.3f, distanceTolerance);

    // The office monitor is not an accepted display: the ray passes it by.
    Info office = inFrontOfTheCentre(OFFICE);
    EXPECT_NE(office.displayIndex, 1);
    TrackerDisplayIntersection::setDisplayIntersectable(2, true);
    office = inFrontOfTheCentre(OFFICE);
    EXPECT_EQ(office.displayIndex, 1);
    EXPECT_EQ(office.x, 1920 + 639);
    EXPECT_EQ(office.y, 511);
    EXPECT_EQ(office.normalizedX, 2559 * 65535 / 3200);
    EXPECT_EQ(office.normalizedY, 511 * 65535 / 1080);
    EXPECT_NEAR(office.distance, 0.3f, distanceTolerance);

    // Ids that no display has change nothing and are not intersectable.
    TrackerDisplayIntersection::setDisplayIntersectable(3, true);
    EXPECT_FALSE(TrackerDisplayIntersection::isDisplayIntersectable(3));
    EXPECT_FALSE(TrackerDisplayIntersection::isDisplayIntersectable(0));
}

// --- Exact cases on one display facing the tracker ---------------------------------------------

// At the tracker's origin, not turned, 0.5 x 0.28125 m (both exact in binary): u and v come out
// exactly for the positions below, so the edges are met exactly.
const Placement FACING = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0.5f, 0.28125f};

class OneDisplay : public IntersectionMachine
{
protected:
    void SetUp() override
    {
        IntersectionMachine::SetUp();
        ASSERT_NO_FATAL_FAILURE(oneMonitor(FACING));
    }
};

struct ExactCase
{
    const char* name;
    Vector3 position;
    Matrix3 orientation;
    int displayIndex;
    int x;
    int y;
    int normalizedX;
    int normalizedY;
    float distance;
};

const Matrix3 FORWARD = Matrix3::IDENTITY();
// Half a turn about y: the pose's -z axis points away from the display.
const Matrix3 BACKWARD(-1, 0, 0, 0, 1, 0, 0, 0, -1);
// A quarter turn about x, written out: the -z axis points up, exactly along the display.
const Matrix3 ALONG(1, 0, 0, 0, 0, -1, 0, 1, 0);
const float NO_DISTANCE = 7.5f; // what the record held before: left alone

const ExactCase EXACT_CASES[] = {
    // trunc(0.5 * 1919) = 959, trunc(0.5 * 1079) = 539; 959 * 65535 / 1920 = 32733.5 and
    // 539 * 65535 / 1080 = 32706.8, truncated.
    {"Centre", {0.0f, 0.0f, 0.3f}, FORWARD, 0, 959, 539, 32733, 32706, 0.3f},
    {"RightEdgeIsTheLastColumn", {0.25f, 0.0f, 0.3f}, FORWARD, 0, 1919, 539, 65500, 32706, 0.3f},
    {"BottomEdgeIsTheLastRow", {0.0f, -0.140625f, 0.3f}, FORWARD, 0, 959, 1079, 32733, 65474, 0.3f},
    {"BottomRightCorner", {0.25f, -0.140625f, 1.5f}, FORWARD, 0, 1919, 1079, 65500, 65474, 1.5f},
    {"TopLeftCorner", {-0.25f, 0.140625f, 0.3f}, FORWARD, 0, 0, 0, 0, 0, 0.3f},
    {"PastTheRightEdge", {0.2501f, 0.0f, 0.3f}, FORWARD, -1, -1, -1, 0, 0, 0.3f},
    {"AboveTheTopEdge", {0.0f, 0.1407f, 0.3f}, FORWARD, -1, -1, -1, 0, 0, 0.3f},
    // u = 0.7, v = 0.5 - 0.05 / 0.28125: pixel 1343.3, 347.7; 1343 * 65535 / 1920 = 45840.4.
    {"PointingAwayMeetsThePlaneBehind", {0.1f, 0.05f, 0.3f}, BACKWARD, 0, 1343, 347, 45840, 21056, -0.3f},
    {"BehindTheDisplayPointingAtItsBack", {0.0f, 0.0f, -0.2f}, FORWARD, 0, 959, 539, 32733, 32706, -0.2f},
    {"AlongTheDisplayMeetsNothing", {0.0f, 0.0f, 0.3f}, ALONG, -1, -1, -1, 0, 0, NO_DISTANCE},
};

class OneDisplayExact : public OneDisplay, public testing::WithParamInterface<ExactCase>
{
};

TEST_P(OneDisplayExact, HitsTheDisplayPixelAndNormalisedPoint)
{
    const ExactCase& c = GetParam();
    Info info;
    info.distance = NO_DISTANCE;
    TrackerDisplayIntersection::intersect(c.position, c.orientation, info);
    EXPECT_EQ(info.displayIndex, c.displayIndex);
    EXPECT_EQ(info.x, c.x);
    EXPECT_EQ(info.y, c.y);
    if (c.displayIndex >= 0)
    {
        EXPECT_EQ(info.normalizedX, c.normalizedX);
        EXPECT_EQ(info.normalizedY, c.normalizedY);
    }
    EXPECT_EQ(info.distance, c.distance);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneDisplayExact, testing::ValuesIn(EXACT_CASES), holvek::test::CaseName());

TEST_F(OneDisplay, ANewRecordHoldsNoHit)
{
    Info info;
    EXPECT_EQ(info.displayIndex, -1);
    EXPECT_EQ(info.x, -1);
    EXPECT_EQ(info.y, -1);
    EXPECT_EQ(info.normalizedX, 0);
    EXPECT_EQ(info.normalizedY, 0);
    EXPECT_EQ(info.distance, 0.0f);
}

// Where the system reports a desktop smaller than the display reaches, or none, the normalised
// coordinates stay on the desktop and nothing divides by zero.
TEST_F(OneDisplay, NormalisedCoordinatesStayOnTheDesktop)
{
    Info info;
    TrackerDisplayIntersection::intersect(Vector3(0.0f, 0.0f, 0.3f), FORWARD, info);
    TrackerDisplayIntersectionTestAccess::setVirtualDesktopSize(960, 540);
    TrackerDisplayIntersection::intersect(Vector3(0.25f, -0.140625f, 0.3f), FORWARD, info);
    EXPECT_EQ(info.x, 1919);
    EXPECT_EQ(info.normalizedX, 65535);
    EXPECT_EQ(info.normalizedY, 65535);
    TrackerDisplayIntersectionTestAccess::setVirtualDesktopSize(0, 0);
    TrackerDisplayIntersection::intersect(Vector3(0.25f, -0.140625f, 0.3f), FORWARD, info);
    EXPECT_EQ(info.displayIndex, 0);
    EXPECT_EQ(info.normalizedX, 0);
    EXPECT_EQ(info.normalizedY, 0);
}

struct BadPoseCase
{
    const char* name;
    Vector3 position;
    Matrix3 orientation;
};

const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
const float INFINITE = std::numeric_limits<float>::infinity();

const BadPoseCase BAD_POSE_CASES[] = {
    {"NotANumberInThePosition", {0.0f, NOT_A_NUMBER, 0.3f}, FORWARD},
    {"InfiniteDistance", {0.0f, 0.0f, INFINITE}, FORWARD},
    {"NotANumberInTheOrientation", {0.0f, 0.0f, 0.3f}, Matrix3(1, 0, 0, 0, 1, 0, 0, 0, NOT_A_NUMBER)},
    {"InfiniteOrientation", {0.0f, 0.0f, 0.3f}, Matrix3(1, 0, 0, 0, 1, 0, INFINITE, 0, -1)},
    {"NoOrientation", {0.0f, 0.0f, 0.3f}, Matrix3::ZERO()},
    // A pointing axis of 1e-30: t is 3e29 and the hit runs off every display.
    {"VanishingPointingAxis", {0.1f, 0.0f, 0.3f}, Matrix3(1, 0, 1e-30f, 0, 1, 1e-30f, 0, 0, 1e-30f)},
};

class OneDisplayBadPose : public OneDisplay, public testing::WithParamInterface<BadPoseCase>
{
};

TEST_P(OneDisplayBadPose, HitsNothing)
{
    const BadPoseCase& c = GetParam();
    Info info;
    // A hit before, so a bad pose must really clear it.
    TrackerDisplayIntersection::intersect(Vector3(0.0f, 0.0f, 0.3f), FORWARD, info);
    ASSERT_EQ(info.displayIndex, 0);
    TrackerDisplayIntersection::intersect(c.position, c.orientation, info);
    EXPECT_EQ(info.displayIndex, -1);
    EXPECT_EQ(info.x, -1);
    EXPECT_EQ(info.y, -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneDisplayBadPose, testing::ValuesIn(BAD_POSE_CASES), holvek::test::CaseName());

// --- Displays at negative desktop coordinates -------------------------------------------------------

// A display record as the system reports it: desktop rectangle, accepted, placed facing the tracker
// with the centre at offset.
holvek::common::DisplayInfo::Display facingRecord(int id, int x, int y, float offsetX)
{
    holvek::common::DisplayInfo::Display record{};
    record.displayId = id;
    record.isHolvekDisplay = true;
    record.x = x;
    record.y = y;
    record.width = 1920;
    record.height = 1080;
    record.offset[0] = offsetX;
    record.physicalWidth = FACING.width;
    record.physicalHeight = FACING.height;
    return record;
}

struct DesktopCase
{
    const char* name;
    Vector3 position; // the stylus, pointing along -z
    int displayIndex;
    int x;
    int y;
    int normalizedX;
    int normalizedY;
};

// Display 1 left of and above the primary one, at desktop (-1920, -1080), 1 m to the left in
// tracker space; display 2 at (0, 0). The desktop spans 3840 x 2160 from (-1920, -1080). The
// positions meet the displays' corners exactly (so no pixel is a matter of rounding), and the
// normalised coordinates count from the desktop's corner: (x + 1920) * 65535 / 3840 and
// (y + 1080) * 65535 / 2160, truncated.
const DesktopCase DESKTOP_CASES[] = {
    {"TopLeftOfTheLeftDisplayIsTheDesktopCorner", {-1.25f, 0.140625f, 0.3f}, 0, -1920, -1080, 0, 0},
    {"BottomRightOfTheLeftDisplay", {-0.75f, -0.140625f, 0.3f}, 0, -1, -1, 32750, 32737},
    {"TopLeftOfThePrimaryDisplay", {-0.25f, 0.140625f, 0.3f}, 1, 0, 0, 32767, 32767},
    {"BottomRightOfThePrimaryDisplay", {0.25f, -0.140625f, 0.3f}, 1, 1919, 1079, 65517, 65504},
};

class DisplaysLeftAndAbove : public testing::TestWithParam<DesktopCase>
{
protected:
    void SetUp() override
    {
        TrackerDisplayIntersectionTestAccess::useDisplays(
            {facingRecord(1, -1920, -1080, -1.0f), facingRecord(2, 0, 0, 0.0f)}, 3840, 2160);
    }
    void TearDown() override { TrackerDisplayIntersectionTestAccess::forgetDisplays(); }
};

TEST_P(DisplaysLeftAndAbove, CountTheNormalisedPointFromTheDesktopsCorner)
{
    const DesktopCase& c = GetParam();
    Info info;
    TrackerDisplayIntersection::intersect(c.position, FORWARD, info);
    EXPECT_EQ(info.displayIndex, c.displayIndex);
    EXPECT_EQ(info.x, c.x);
    EXPECT_EQ(info.y, c.y);
    EXPECT_EQ(info.normalizedX, c.normalizedX);
    EXPECT_EQ(info.normalizedY, c.normalizedY);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplaysLeftAndAbove, testing::ValuesIn(DESKTOP_CASES), holvek::test::CaseName());

// A display whose settings give it no physical size has no rectangle to hit, wherever the ray
// meets its plane (u and v are then infinite or not a number).
TEST_F(IntersectionMachine, ADisplayWithoutPhysicalSizeIsNeverHit)
{
    ASSERT_NO_FATAL_FAILURE(oneMonitor({0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f}));
    if (IsSkipped())
        return;
    for (const Vector3& position : {Vector3(0.0f, 0.0f, 0.3f), Vector3(0.1f, -0.05f, 0.3f), Vector3::ZERO()})
    {
        Info info;
        TrackerDisplayIntersection::intersect(position, FORWARD, info);
        EXPECT_EQ(info.displayIndex, -1);
        EXPECT_EQ(info.x, -1);
    }
    EXPECT_TRUE(TrackerDisplayIntersection::isDisplayIntersectable(1));
}

TEST_F(IntersectionMachine, WithoutDisplaysNothingIsHit)
{
    HOLVEK_SKIP_WITHOUT_DRM();
    Info info;
    TrackerDisplayIntersection::intersect(Vector3(0.0f, 0.0f, 0.3f), FORWARD, info);
    EXPECT_EQ(info.displayIndex, -1);
    EXPECT_EQ(info.x, -1);
    EXPECT_EQ(info.y, -1);
    EXPECT_FALSE(TrackerDisplayIntersection::isDisplayIntersectable(1));
}

} // namespace
