/*
 * Feeds the same display and viewport to DisplayInfo::getViewportOffset and to a StereoFrustum and
 * compares the two viewport centres by their bit patterns. The geometry reaches the frustum
 * through apply, and DisplayInfo through a record copied field by field. Because no tolerance is
 * allowed, even a reordered float operation on one side can make a case fail.
 */
#include "FrustumOracle.h"
#include "StereoFrustumTestAccess.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// DisplayInfo and the frustum derive the viewport centre from one display by one formula: fed the
// same display and viewport, they agree to the bit.

namespace holvek::stereo::test
{
namespace
{

using common::DisplayInfo;
using common::Vector3;
using Access = StereoFrustumTestAccess;

// The display record DisplayInfo would hold for the geometry the frustum is given.
DisplayInfo::Display record(const DisplayGeometry& g)
{
    // The braces zero the fields that are not copied below.
    DisplayInfo::Display d{};
    d.x = g.x;
    d.y = g.y;
    // Mind the names: width is in pixels here but is the physical size in DisplayGeometry.
    d.width = g.resolutionWidth;
    d.height = g.resolutionHeight;
    d.physicalWidth = g.width;
    d.physicalHeight = g.height;
    d.offset[0] = g.offsetX;
    d.offset[1] = g.offsetY;
    d.offset[2] = g.offsetZ;
    d.angle[0] = g.angleX;
    d.angle[1] = g.angleY;
    return d;
}

// Stricter than comparing floats: 0.0f and -0.0f differ here. Copying the bytes avoids the
// undefined behaviour of a pointer cast.
std::uint32_t bits(float value)
{
    std::uint32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

struct SharedDisplayCase
{
    const char* name;
    DisplayGeometry display;
    ViewportGeometry viewport;
};

// Viewports are in desktop pixels, not relative to the display: -1201 on a display starting at
// -1366 lies 165 pixels in. The last one ends at x 2000 on a display 1600 wide, so neither side
// may clamp.
const SharedDisplayCase SHARED_DISPLAY_CASES[] = {
    {"LowerRightQuarterOfTheTiltedDesk",
     {0.0f, -0.345f, -0.222f, -60.0f, 0.0f, 0.525f, 0.297f, 1920, 1080, 0, 0},
     {960, 540, 960, 540}},
    {"TopLeftQuarterOfATurnedDisplay",
     {0.2f, -0.1f, -0.35f, -20.0f, 35.0f, 0.6f, 0.34f, 2560, 1440, 1920, 0},
     {1920, 0, 1280, 720}},
    {"OddViewportOnADisplayLeftOfAndAboveTheDesktopOrigin",
     {-0.4f, 0.3f, -0.5f, 12.5f, -47.0f, 0.31f, 0.23f, 1366, 768, -1366, -200},
     {-1201, -150, 333, 517}},
    {"ViewportReachingPastTheDisplay",
     {0.05f, -0.2f, -0.3f, -75.0f, 10.0f, 0.52f, 0.29f, 1600, 900, 0, 0},
     {1200, 700, 800, 600}},
};

// googletest prints a failing parameter through this function instead of dumping its bytes.
void PrintTo(const SharedDisplayCase& c, std::ostream* os)
{
    *os << c.name;
}

class SharedDisplayFormula : public testing::TestWithParam<SharedDisplayCase>
{
};

TEST_P(SharedDisplayFormula, ViewportCentreOfDisplayInfoAndFrustumAgreeToTheBit)
{
    const SharedDisplayCase& c = GetParam();
    FrustumSetup setup{};
    setup.display = c.display;
    setup.viewport = c.viewport;
    // DisplayInfo is given no head position, so this value must not affect the result.
    setup.headZ = 0.5f;
    StereoFrustum& frustum = *Access::create();
    apply(frustum, setup);

    const DisplayInfo::Display display = record(c.display);
    const Vector3 expected =
        DisplayInfo::getViewportOffset(&display, c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height);
    const Vector3 actual = Access::viewportCentre(frustum);
    // Released before the checks, which need only the copied centre.
    frustum.removeReference();

    EXPECT_EQ(bits(actual.x), bits(expected.x)) << actual.x << " against " << expected.x;
    EXPECT_EQ(bits(actual.y), bits(expected.y)) << actual.y << " against " << expected.y;
    EXPECT_EQ(bits(actual.z), bits(expected.z)) << actual.z << " against " << expected.z;
    // Not trivially equal: the viewports are off the display centre.
    EXPECT_NE(expected, Vector3::ZERO());
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedDisplayFormula, testing::ValuesIn(SHARED_DISPLAY_CASES),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::stereo::test
