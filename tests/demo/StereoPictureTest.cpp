// The demo's stereo pictures, checked by reading pixels back: a few marker points in display space
// drawn through the kit's view and projection matrices for the demo's own desk placement (its
// Settings.xml), compared with where the points physically appear on the display for each eye.
#include "render/Image.h"
#include "render/Mesh.h"
#include "render/OffscreenContext.h"
#include "render/SceneRenderer.h"
#include "render/StereoCamera.h"
#include "render/StereoPair.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/DisplayTestMachine.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/FileText.h"

#include <holvek/common/DisplayInfo.h>
#include <holvek/common/Matrix4.h>
#include <holvek/stereo/StereoFrustum.h>
#include <holvek/stereo/StereoViewport.h>
#include <holvek/stereo/StereoWindow.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace
{

using demo::Mesh;
using holvek::common::DisplayInfo;
using holvek::common::Matrix3;
using holvek::common::Matrix4;
using holvek::common::Unit;
using holvek::common::Vector3;
using holvek::stereo::StereoFrustum;
using holvek::stereo::StereoViewport;
using holvek::stereo::StereoWindow;

// The eye pictures: the display's 16:9 shape at a quarter of its 1920 x 1080 pixels, so one picture
// pixel is 1.09 mm of the 0.521 m wide display.
constexpr int PICTURE_WIDTH = 480;
constexpr int PICTURE_HEIGHT = 270;
// A marker is a point drawn 3 pixels square; its centre is the mean of the pixels it covers. That
// mean is whole pixels off the exact projected spot by at most half a pixel in each axis, and the
// float matrices add far less; so a marker is where it belongs when it is within 0.75 pixels.
constexpr float MARKER_TOLERANCE = 0.75f;
constexpr float MARKER_SIZE = 3.0f;

const double INTERPUPILLARY = 0.06; // the frustum's default eye separation, metres

struct Pixel
{
    double x = -1.0; // from the left edge of the picture, in pixels (pixel centres at .5)
    double y = -1.0; // from the top edge
    int count = 0;
};

// The mean position of the pixels of one exact colour (markers are unlit and not blended).
Pixel find(const demo::Image& image, const Vector3& colour)
{
    const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    Pixel found;
    double x = 0.0;
    double y = 0.0;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
        {
            const demo::Rgba& p = image.at(column, row);
            if (p.r == channel(colour.x) && p.g == channel(colour.y) && p.b == channel(colour.z))
            {
                x += column + 0.5;
                y += row + 0.5;
                ++found.count;
            }
        }
    if (found.count > 0)
    {
        found.x = x / found.count;
        found.y = y / found.count;
    }
    return found;
}

// Double-precision vectors for the test's own geometry.
struct Point
{
    double x, y, z;
};

Point operator+(const Point& a, const Point& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Point operator-(const Point& a, const Point& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Point operator*(const Point& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}

// The demo's desk: the simulated panel of the demo (EDID HVK2401, 1920 x 1080) placed by the demo's
// own Settings.xml, found through the normal settings search in a profile folder of the test's own.
class DemoDesk : public ::testing::Test
{
protected:
    // The demo's Settings.xml places display 1 so (its values, repeated here to state what the
    // pictures are checked against).
    static constexpr double WIDTH = 0.521;
    static constexpr double HEIGHT = 0.293;
    static constexpr double ANGLE_X = -60.0;
    static constexpr double ANGLE_Y = 0.0;

    void SetUp() override
    {
        holvek::test::EdidDescription edid;
        edid.manufacturer = "HVK";
        edid.product = 0x2401;
        edid.timing = holvek::test::fullHdTiming(521, 293);
        m_machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}, holvek::test::makeEdid(edid)));
        m_machine.writeSettings(holvek::test::readFile(HOLVEK_DEMO_SETTINGS));

        m_window = new StereoWindow(0, 0, 1920, 1080);
        m_viewport = new StereoViewport;
        m_viewport->setUsingWindowSize(true);
        m_window->addStereoViewport(m_viewport);
        const DisplayInfo::Display* display = m_window->getCurrentDisplay();
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(display->isHolvekDisplay) << "the settings' accepted-display entry names the panel";
        ASSERT_FLOAT_EQ(display->physicalWidth, static_cast<float>(WIDTH));
        ASSERT_FLOAT_EQ(display->angle[0], static_cast<float>(ANGLE_X));
        m_placement = demo::DisplayPlacement::of(display);

        m_context.reset(new demo::OffscreenContext);
        ASSERT_TRUE(m_context->valid()) << m_context->error();
        m_renderer.reset(new demo::SceneRenderer);
        ASSERT_TRUE(m_renderer->valid()) << m_renderer->error();
        m_pair.reset(new demo::StereoPair(PICTURE_WIDTH, PICTURE_HEIGHT, 0));
        ASSERT_TRUE(m_pair->complete());
    }

    void TearDown() override
    {
        m_pair.reset();
        m_renderer.reset();
        m_context.reset();
        if (m_viewport)
            m_viewport->removeReference();
        if (m_window)
            m_window->removeReference();
    }

    // Tracker-space point of a display-space one, in double precision from the settings' values.
    static Point toTracker(const Point& p, const Point& offset)
    {
        const double ax = ANGLE_X * M_PI / 180.0;
        const double ay = ANGLE_Y * M_PI / 180.0;
        // Ry(ay) * Rx(ax) * p
        const Point x{p.x, std::cos(ax) * p.y - std::sin(ax) * p.z, std::sin(ax) * p.y + std::cos(ax) * p.z};
        return Point{std::cos(ay) * x.x + std::sin(ay) * x.z, x.y, -std::sin(ay) * x.x + std::cos(ay) * x.z} + offset;
    }

    // A head at a display-space position, its axes those of the display (eyes along the display's x).
    void placeHead(const Point& inDisplay)
    {
        const Point offset{m_placement.offset.x, m_placement.offset.y, m_placement.offset.z};
        const Point t = toTracker(inDisplay, offset);
        Matrix4 pose(m_placement.rotation());
        pose.setTrans(Vector3(static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.z)));
        ASSERT_TRUE(m_viewport->getStereoFrustum()->setHeadPose(pose, Unit::METERS));
        m_head = inDisplay;
    }

    // Draws the points (display space), each in its own colour, and reads both eyes back.
    void draw(const Mesh& markers)
    {
        const int id = m_renderer->upload(markers);
        StereoFrustum& frustum = *m_viewport->getStereoFrustum();
        m_pair->render(*m_renderer, frustum, demo::worldFromDisplay(frustum, m_placement), {id}, Vector3::UNIT_Z(),
                       MARKER_SIZE, Vector3::ZERO());
        m_left = m_pair->left().read();
        m_right = m_pair->right().read();
    }

    // Where a display-space point appears on the display for an eye (-1 left, +1 right): the line
    // from the eye through the point meets the display plane there. In picture pixels.
    Pixel expected(const Point& p, int side) const
    {
        const Point eye = m_head + Point{side * INTERPUPILLARY * 0.5, 0.0, 0.0};
        const Point onPlane = eye + (p - eye) * (eye.z / (eye.z - p.z));
        Pixel pixel;
        pixel.x = (onPlane.x / WIDTH + 0.5) * PICTURE_WIDTH;
        pixel.y = (0.5 - onPlane.y / HEIGHT) * PICTURE_HEIGHT;
        pixel.count = 1;
        return pixel;
    }

    holvek::test::DisplayTestMachine m_machine;
    StereoWindow* m_window = nullptr;
    StereoViewport* m_viewport = nullptr;
    demo::DisplayPlacement m_placement{};
    std::unique_ptr<demo::OffscreenContext> m_context;
    std::unique_ptr<demo::SceneRenderer> m_renderer;
    std::unique_ptr<demo::StereoPair> m_pair;
    Point m_head{0, 0, 0};
    demo::Image m_left;
    demo::Image m_right;
};

const Vector3 RED(1, 0, 0);
const Vector3 GREEN(0, 1, 0);
const Vector3 BLUE(0, 0, 1);
const Vector3 YELLOW(1, 1, 0);

Vector3 single(const Point& p)
{
    return Vector3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

::testing::AssertionResult near(const Pixel& actual, const Pixel& wanted)
{
    if (actual.count == 0)
        return ::testing::AssertionFailure() << "the marker is not in the picture";
    const double dx = actual.x - wanted.x;
    const double dy = actual.y - wanted.y;
    if (std::fabs(dx) <= MARKER_TOLERANCE && std::fabs(dy) <= MARKER_TOLERANCE)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "marker at (" << actual.x << ", " << actual.y << "), expected (" << wanted.x
                                         << ", " << wanted.y << ")";
}

// Head positions in display space (metres): straight in front, off to a side and low as a seated
// viewer is, and close.
struct HeadCase
{
    const char* name;
    Point head;
};

void PrintTo(const HeadCase& head, std::ostream* out)
{
    *out << head.name;
}

const HeadCase HEADS[] = {
    {"InFront", {0.0, 0.0, 0.55}},
    {"LowAndLeft", {-0.18, -0.12, 0.5}},
    {"HighAndRight", {0.2, 0.1, 0.6}},
    {"Close", {0.05, -0.03, 0.3}},
};

class DemoPictureAtHead : public DemoDesk, public ::testing::WithParamInterface<HeadCase>
{
};

// A point on the display plane has no parallax: both eyes draw it on the one pixel where it sits on
// the display. Markers in different quarters of the display also show that the picture is neither
// mirrored nor upside down: the upper-left one is drawn in the upper left of the picture.
TEST_P(DemoPictureAtHead, PointsOnTheDisplayPlaneSitWhereTheyAreOnTheDisplayInBothEyes)
{
    placeHead(GetParam().head);
    const Point upperLeft{-0.15, 0.08, 0.0};
    const Point lowerRight{0.2, -0.1, 0.0};
    const Point centre{0.0, 0.0, 0.0};
    Mesh markers;
    markers.addPoint(single(upperLeft), RED);
    markers.addPoint(single(lowerRight), GREEN);
    markers.addPoint(single(centre), BLUE);
    draw(markers);

    for (const demo::Image* image : {&m_left, &m_right})
    {
        const char* eye = image == &m_left ? "left eye" : "right eye";
        const Pixel red = find(*image, RED);
        EXPECT_TRUE(near(red, expected(upperLeft, -1))) << eye << ", upper-left marker";
        EXPECT_LT(red.x, PICTURE_WIDTH / 2.0) << eye << ": upper-left marker drawn on the right (mirrored)";
        EXPECT_LT(red.y, PICTURE_HEIGHT / 2.0) << eye << ": upper-left marker drawn at the bottom (upside down)";
        EXPECT_TRUE(near(find(*image, GREEN), expected(lowerRight, -1))) << eye << ", lower-right marker";
        EXPECT_TRUE(near(find(*image, BLUE), expected(centre, -1))) << eye << ", centre marker";
    }
}

// Points behind and in front of the display land where the line from each eye through the point
// meets the display: behind the plane the right eye's image lies to the right of the left eye's
// (uncrossed disparity), in front of it to the left (crossed).
TEST_P(DemoPictureAtHead, PointsOffThePlaneAppearWhereEachEyeSeesThemThroughTheDisplay)
{
    placeHead(GetParam().head);
    const Point behind{0.05, 0.02, -0.15};
    const Point inFront{-0.06, -0.03, 0.1};
    Mesh markers;
    markers.addPoint(single(behind), RED);
    markers.addPoint(single(inFront), GREEN);
    draw(markers);

    const Pixel behindLeft = find(m_left, RED);
    const Pixel behindRight = find(m_right, RED);
    const Pixel frontLeft = find(m_left, GREEN);
    const Pixel frontRight = find(m_right, GREEN);
    EXPECT_TRUE(near(behindLeft, expected(behind, -1))) << "behind, left eye";
    EXPECT_TRUE(near(behindRight, expected(behind, +1))) << "behind, right eye";
    EXPECT_TRUE(near(frontLeft, expected(inFront, -1))) << "in front, left eye";
    EXPECT_TRUE(near(frontRight, expected(inFront, +1))) << "in front, right eye";

    // Several pixels of disparity at these depths, far beyond the marker tolerance.
    EXPECT_GT(behindRight.x - behindLeft.x, 4.0) << "behind the display: uncrossed";
    EXPECT_LT(frontRight.x - frontLeft.x, -4.0) << "in front of the display: crossed";
    // The eyes sit side by side along the display's x axis: no vertical parallax.
    EXPECT_NEAR(behindRight.y, behindLeft.y, 2 * MARKER_TOLERANCE);
    EXPECT_NEAR(frontRight.y, frontLeft.y, 2 * MARKER_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Heads, DemoPictureAtHead, ::testing::ValuesIn(HEADS), holvek::test::CaseName());

// Motion parallax, which makes the scene stay put while the head moves: moving the head to the right,
// a point behind the display moves right on the screen (it follows the head) and a point in front of
// it moves left, in each eye; a point on the display does not move.
TEST_F(DemoDesk, MovingTheHeadRightMovesPointsBehindRightAndPointsInFrontLeft)
{
    const Point behind{0.0, 0.0, -0.2};
    const Point inFront{0.0, 0.0, 0.12};
    const Point onPlane{0.1, -0.05, 0.0};
    Mesh markers;
    markers.addPoint(single(behind), RED);
    markers.addPoint(single(inFront), GREEN);
    markers.addPoint(single(onPlane), BLUE);

    placeHead({-0.1, -0.05, 0.55});
    draw(markers);
    const demo::Image leftBefore = m_left;
    const demo::Image rightBefore = m_right;
    placeHead({0.1, -0.05, 0.55});
    draw(markers);

    const std::pair<const demo::Image*, const demo::Image*> eyes[] = {{&leftBefore, &m_left}, {&rightBefore, &m_right}};
    for (const auto& [before, after] : eyes)
    {
        const char* eye = after == &m_left ? "left eye" : "right eye";
        EXPECT_GT(find(*after, RED).x - find(*before, RED).x, 10.0) << eye << ": behind the display";
        EXPECT_LT(find(*after, GREEN).x - find(*before, GREEN).x, -10.0) << eye << ": in front of the display";
        EXPECT_NEAR(find(*after, BLUE).x, find(*before, BLUE).x, 2 * MARKER_TOLERANCE) << eye << ": on the display";
    }
}

// A viewport on part of the display shows that part of the scene: with the window on the right half
// of the display, a point on the display plane lands on the pixel of the half picture where it sits
// on the display, in both eyes (the world is moved with the viewport's centre).
TEST_F(DemoDesk, AViewportOnTheRightHalfShowsTheRightHalfOfTheDisplay)
{
    m_window->resize(960, 1080);
    m_window->move(960, 0);
    ASSERT_EQ(m_viewport->getWidth(), 960u);
    placeHead({0.05, -0.05, 0.55});
    const Point onPlane{0.15, 0.05, 0.0};
    Mesh markers;
    markers.addPoint(single(onPlane), YELLOW);
    const int id = m_renderer->upload(markers);
    demo::StereoPair half(PICTURE_WIDTH / 2, PICTURE_HEIGHT, 0);
    ASSERT_TRUE(half.complete());
    StereoFrustum& frustum = *m_viewport->getStereoFrustum();
    half.render(*m_renderer, frustum, demo::worldFromDisplay(frustum, m_placement), {id}, Vector3::UNIT_Z(),
                MARKER_SIZE, Vector3::ZERO());

    // The half picture spans display x from 0 to half the width.
    Pixel wanted;
    wanted.x = onPlane.x / (WIDTH / 2) * (PICTURE_WIDTH / 2);
    wanted.y = (0.5 - onPlane.y / HEIGHT) * PICTURE_HEIGHT;
    EXPECT_TRUE(near(find(half.left().read(), YELLOW), wanted)) << "left eye";
    EXPECT_TRUE(near(find(half.right().read(), YELLOW), wanted)) << "right eye";
}

} // namespace
