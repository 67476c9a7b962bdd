#include "holvek/common/DisplayInfo.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using holvek::common::DefaultDisplayPlacement;
using holvek::common::DisplayInfo;
using holvek::common::Matrix4;
using holvek::common::Vector3;

namespace
{

// A few roundings of sines, cosines and products of values below 1: well under 1e-6.
constexpr float ROTATION_TOLERANCE = 1e-6f;

DisplayInfo::Display displayAt(float ox, float oy, float oz)
{
    DisplayInfo::Display d = {};
    d.offset[0] = ox;
    d.offset[1] = oy;
    d.offset[2] = oz;
    return d;
}

TEST(TrackerToCameraSpace, IsTheIdentityWithoutADisplay)
{
    EXPECT_EQ(DisplayInfo::getTrackerToCameraSpaceTransform(nullptr), Matrix4::IDENTITY());
}

struct CentreCase
{
    const char* name;
    float x;
    float y;
    float z;
};

class TrackerToCameraSpace : public testing::TestWithParam<CentreCase>
{
};

// Camera space looks from the tracker origin at the display centre: the centre lies on -z at its
// distance from the tracker. (Exactly so for centres in the tracker's x-z or y-z plane.)
TEST_P(TrackerToCameraSpace, TurnsTheDisplayCentreOntoMinusZ)
{
    const CentreCase& c = GetParam();
    DisplayInfo::Display display = displayAt(c.x, c.y, c.z);
    Matrix4 m = DisplayInfo::getTrackerToCameraSpaceTransform(&display);
    Vector3 centre = m * Vector3(c.x, c.y, c.z);
    float distance = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    EXPECT_NEAR(centre.x, 0.0f, ROTATION_TOLERANCE);
    EXPECT_NEAR(centre.y, 0.0f, ROTATION_TOLERANCE);
    EXPECT_NEAR(centre.z, -distance, ROTATION_TOLERANCE);
    // A pure rotation: no translation, affine last row.
    EXPECT_EQ(m.getTrans(), Vector3::ZERO());
    EXPECT_EQ(m[3][0], 0.0f);
    EXPECT_EQ(m[3][1], 0.0f);
    EXPECT_EQ(m[3][2], 0.0f);
    EXPECT_EQ(m[3][3], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Centres, TrackerToCameraSpace,
    testing::Values(CentreCase{"DefaultPlacement", DefaultDisplayPlacement::OFFSET[0],
                               DefaultDisplayPlacement::OFFSET[1], DefaultDisplayPlacement::OFFSET[2]},
                    CentreCase{"StraightAhead", 0.0f, 0.0f, -0.5f}, CentreCase{"ToTheRight", 0.3f, 0.0f, -0.5f},
                    CentreCase{"ToTheLeft", -0.4f, 0.0f, -0.2f}, CentreCase{"Above", 0.0f, 0.25f, -0.6f}),
    holvek::test::CaseName());

// --- Viewport offsets -----------------------------------------------------------------------------

struct ViewportCase
{
    const char* name;
    float angleX;
    float angleY;
    int x;
    int y;
    int width;
    int height;
    Vector3 expected;
};

class ViewportOffset : public testing::TestWithParam<ViewportCase>
{
};

// A 1920 x 1080 display at (100, 50) on the desktop, 0.5 m x 0.3 m.
TEST_P(ViewportOffset, IsTheViewportCentreRelativeToTheDisplayCentre)
{
    const ViewportCase& c = GetParam();
    DisplayInfo::Display display = {};
    display.x = 100;
    display.y = 50;
    display.width = 1920;
    display.height = 1080;
    display.physicalWidth = 0.5f;
    display.physicalHeight = 0.3f;
    display.angle[0] = c.angleX;
    display.angle[1] = c.angleY;
    Vector3 offset = DisplayInfo::getViewportOffset(&display, c.x, c.y, c.width, c.height);
    EXPECT_NEAR(offset.x, c.expected.x, ROTATION_TOLERANCE);
    EXPECT_NEAR(offset.y, c.expected.y, ROTATION_TOLERANCE);
    EXPECT_NEAR(offset.z, c.expected.z, ROTATION_TOLERANCE);
}

const float COS60 = 0.5f;
const float SIN60 = std::sqrt(3.0f) / 2.0f;

INSTANTIATE_TEST_SUITE_P(
    Viewports, ViewportOffset,
    testing::Values(ViewportCase{"WholeDisplayIsCentred", 0, 0, 100, 50, 1920, 1080, Vector3(0, 0, 0)},
                    // u = 0.25 of the width to the right: 0.125 m along the display's x axis.
                    ViewportCase{"RightHalf", 0, 0, 1060, 50, 960, 1080, Vector3(0.125f, 0, 0)},
                    // Desktop y grows downwards, the offset upwards: the top half is 0.075 m up.
                    ViewportCase{"TopHalf", 0, 0, 100, 50, 1920, 540, Vector3(0, 0.075f, 0)},
                    ViewportCase{"BottomLeftQuarter", 0, 0, 100, 590, 960, 540, Vector3(-0.125f, -0.075f, 0)},
                    // Tilted back by 60 degrees about x: up on the display is up and away from the viewer.
                    ViewportCase{"TopHalfOfATiltedDisplay", -60, 0, 100, 50, 1920, 540,
                                 Vector3(0, 0.075f * COS60, -0.075f * SIN60)},
                    // Turned by 60 degrees about y: right on the display also leads away.
                    ViewportCase{"RightHalfOfATurnedDisplay", 0, 60, 1060, 50, 960, 1080,
                                 Vector3(0.125f * COS60, 0, -0.125f * SIN60)}),
    holvek::test::CaseName());

TEST(ViewportOffsetWithoutGeometry, IsZero)
{
    DisplayInfo::Display empty = {};
    EXPECT_EQ(DisplayInfo::getViewportOffset(nullptr, 0, 0, 100, 100), Vector3::ZERO());
    EXPECT_EQ(DisplayInfo::getViewportOffset(&empty, 0, 0, 100, 100), Vector3::ZERO());
}

} // namespace
