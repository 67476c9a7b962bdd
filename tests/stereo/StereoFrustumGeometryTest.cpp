#include "FrustumOracle.h"
#include "StereoFrustumTestAccess.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

// The frustum against an independent, double-precision construction of the same picture: for each
// eye, the viewport corners seen through view and projection land on the clip-space corners, the
// near and far planes on depth -1 and +1, all three views describe one world, and the reported eye
// positions and bounds match the geometry.

namespace holvek::stereo::test
{
namespace
{

using Eye = StereoFrustum::StereoEye;
constexpr Eye EYES[] = {StereoFrustum::STEREO_EYE_LEFT, StereoFrustum::STEREO_EYE_RIGHT,
                        StereoFrustum::STEREO_EYE_CENTER};

// Normalised device coordinates come out of float matrices built in about twenty dependent float
// steps from lengths of order 1 m; across these cases they land within 1.4e-6 of the exact value.
// The tolerance leaves room for another platform's sine, cosine and arc tangent, which may round
// differently by an ulp.
constexpr double NDC_TOLERANCE = 1e-5;
// Eye positions and camera-space points: lengths below 2 m carried through a float inverse and two
// rotations, a few units in the last place of 1 m (measured below 1e-7).
constexpr double LENGTH_TOLERANCE = 1e-6;

// The default display geometry a display without settings entry gets.
using Default = common::DefaultDisplayPlacement;
constexpr DisplayGeometry DESK_DISPLAY{Default::OFFSET[0],
                                       Default::OFFSET[1],
                                       Default::OFFSET[2],
                                       Default::ANGLE[0],
                                       Default::ANGLE[1],
                                       Default::PHYSICAL_WIDTH,
                                       Default::PHYSICAL_HEIGHT,
                                       1920,
                                       1080,
                                       0,
                                       0};
// An upright display straight in front of the tracker.
constexpr DisplayGeometry UPRIGHT_DISPLAY{0.0f, 0.0f, -0.3f, 0.0f, 0.0f, 0.6f, 0.34f, 2560, 1440, 0, 0};

// A viewport covering the whole display, and the head at a tracker-space position.
FrustumSetup facing(const DisplayGeometry& display, float headX, float headY, float headZ)
{
    FrustumSetup setup{};
    setup.display = display;
    setup.viewport = ViewportGeometry{0, 0, display.resolutionWidth, display.resolutionHeight};
    setup.headX = headX;
    setup.headY = headY;
    setup.headZ = headZ;
    return setup;
}

FrustumSetup deskSetup()
{
    return facing(DESK_DISPLAY, 0.0f, 0.12f, 0.32f);
}
FrustumSetup uprightSetup()
{
    return facing(UPRIGHT_DISPLAY, 0.04f, 0.03f, 0.35f);
}

template <typename Change> FrustumSetup with(FrustumSetup setup, Change change)
{
    change(setup);
    return setup;
}

struct GeometryCase
{
    const char* name;
    FrustumSetup setup;
};
void PrintTo(const GeometryCase& c, std::ostream* os)
{
    *os << c.name;
}

const GeometryCase GEOMETRY_CASES[] = {
    {"DeskDisplayHeadCentred", deskSetup()},
    {"DeskDisplayHeadOffToTheLeftAndLow",
     with(deskSetup(), [](FrustumSetup& s) { s.headX = -0.2f, s.headY = 0.02f, s.headZ = 0.25f; })},
    {"UprightDisplayHeadAhead", uprightSetup()},
    {"DisplayTurnedAboutY",
     with(uprightSetup(), [](FrustumSetup& s) { s.display.angleY = 30.0f, s.display.offsetX = 0.2f; })},
    {"DisplayTurnedAboutBothAxes",
     with(uprightSetup(),
          [](FrustumSetup& s) { s.display.angleX = -30.0f, s.display.angleY = -45.0f, s.display.offsetY = 0.1f; })},
    // Where neither tracker space nor the camera space of the display records is the world.
    {"DisplayTiltedTurnedAndOffToTheSide", with(uprightSetup(),
                                                [](FrustumSetup& s)
                                                {
                                                    s.display.offsetX = 0.15f, s.display.offsetY = -0.2f;
                                                    s.display.angleX = -30.0f, s.display.angleY = 20.0f;
                                                })},
    {"DisplayAtTheTrackerSteepestTilts",
     with(deskSetup(), [](FrustumSetup& s) { s.display.angleX = -90.0f, s.headY = 0.3f, s.headZ = 0.1f; })},
    {"ViewportInTheTopLeftQuarter", with(deskSetup(),
                                         [](FrustumSetup& s) {
                                             s.viewport = ViewportGeometry{0, 0, 960, 540};
                                         })},
    {"ViewportOffCentreOnASecondDisplay", with(uprightSetup(),
                                               [](FrustumSetup& s)
                                               {
                                                   s.display.x = 1920, s.display.y = -200;
                                                   s.viewport = ViewportGeometry{2900, 300, 1200, 700};
                                               })},
    {"HeadTurnedAndRolled",
     with(deskSetup(), [](FrustumSetup& s) { s.headYaw = 25.0f, s.headPitch = -15.0f, s.headRoll = 12.0f; })},
    {"HeadTurnedWithRotationOff",
     with(deskSetup(), [](FrustumSetup& s) { s.headYaw = 40.0f, s.headRoll = 20.0f, s.headRotation = false; })},
    {"HeadTrackingOffWithAnOffCentreViewport", with(uprightSetup(),
                                                    [](FrustumSetup& s)
                                                    {
                                                        s.viewport = ViewportGeometry{1280, 720, 1000, 600};
                                                        s.headTracking = false;
                                                    })},
    {"DoubleStereoLevelWideEyes",
     with(deskSetup(), [](FrustumSetup& s) { s.stereoLevel = 2.0f, s.interPupillaryDistance = 0.068f; })},
    {"Mono", with(deskSetup(), [](FrustumSetup& s) { s.interPupillaryDistance = 0.0f; })},
    {"NegativeStereoLevelSwapsTheEyes",
     with(uprightSetup(), [](FrustumSetup& s) { s.stereoLevel = -1.0f, s.headYaw = 10.0f; })},
    {"WorldScaleTen", with(deskSetup(), [](FrustumSetup& s) { s.worldScale = 10.0f; })},
    {"WorldScaleOneHundredth", with(uprightSetup(), [](FrustumSetup& s) { s.worldScale = 0.01f; })},
    {"ZeroParallaxBehindTheDisplay",
     with(deskSetup(), [](FrustumSetup& s) { s.zeroParallaxOffset = 0.05f, s.headYaw = 15.0f; })},
    {"ZeroParallaxInFrontOfTheDisplay", with(uprightSetup(), [](FrustumSetup& s) { s.zeroParallaxOffset = -0.04f; })},
    {"FieldOfViewScaled", with(deskSetup(), [](FrustumSetup& s) { s.fieldOfViewScale = 1.5f; })},
    {"CloseClipPlanes", with(uprightSetup(), [](FrustumSetup& s) { s.nearClip = 0.02f, s.farClip = 3.0f; })},
};

template <typename Case> class FrustumGeometryBase : public testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        m_frustum = StereoFrustumTestAccess::create();
        apply(*m_frustum, this->GetParam().setup);
    }
    void TearDown() override { m_frustum->removeReference(); }

    common::Matrix4 view(Eye eye)
    {
        common::Matrix4 m;
        m_frustum->getViewMatrix(eye, m);
        return m;
    }
    common::Matrix4 projection(Eye eye)
    {
        common::Matrix4 m;
        m_frustum->getProjectionMatrix(eye, m);
        return m;
    }
    // A tracker-space point placed in world space through the centre eye's camera.
    Point world(const FrustumOracle& oracle, const Point& trackerPoint)
    {
        return inverseTransform(view(StereoFrustum::STEREO_EYE_CENTER),
                                oracle.eyeSpace(StereoFrustum::STEREO_EYE_CENTER, trackerPoint));
    }

    StereoFrustum* m_frustum = nullptr;
};

class FrustumGeometry : public FrustumGeometryBase<GeometryCase>
{
};

testing::AssertionResult near(const Point& actual, const Point& expected, double tolerance)
{
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << toString(actual) << " differs from " << toString(expected) << " by more than "
                                       << tolerance;
}

Point toPoint(const common::Vector3& v)
{
    return Point{v.x, v.y, v.z};
}

TEST_P(FrustumGeometry, ReportsTheEyesWhereTheyAreRelativeToTheViewport)
{
    const FrustumOracle oracle(GetParam().setup);
    for (Eye eye : EYES)
        EXPECT_TRUE(near(toPoint(m_frustum->getEyePosition(eye)), oracle.reportedEye(eye), LENGTH_TOLERANCE))
            << "eye " << eye;
}

TEST_P(FrustumGeometry, AllEyesSeeOneWorldFromTheirOwnPlaces)
{
    const FrustumOracle oracle(GetParam().setup);
    const double tolerance = LENGTH_TOLERANCE * GetParam().setup.worldScale;
    std::vector<Point> points(oracle.corners().begin(), oracle.corners().end());
    points.push_back(oracle.viewportCentre() + oracle.normal() * 0.3);
    for (const Point& p : points)
    {
        const Point w = world(oracle, p);
        for (Eye eye : EYES)
            EXPECT_TRUE(near(transform(view(eye), w), oracle.eyeSpace(eye, p), tolerance))
                << "eye " << eye << ", tracker point " << toString(p);
    }
}

TEST_P(FrustumGeometry, AnEyeLookingThroughAViewportCornerSeesItOnTheClipSpaceCorner)
{
    const FrustumSetup& setup = GetParam().setup;
    const FrustumOracle oracle(setup);
    const Point ndcCorners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (Eye eye : EYES)
    {
        // The left and right eyes have no parallax on the plane the zero-parallax offset moves the
        // display to; the centre eye keeps the display surface.
        const double planeDepth = eye == StereoFrustum::STEREO_EYE_CENTER ? 0.0 : -setup.zeroParallaxOffset;
        for (int i = 0; i < 4; ++i)
        {
            const Point corner = oracle.corners()[i] + oracle.normal() * planeDepth;
            const Point ndc = project(projection(eye), transform(view(eye), world(oracle, corner)));
            EXPECT_NEAR(ndc.x, ndcCorners[i].x, NDC_TOLERANCE) << "eye " << eye << ", corner " << i;
            EXPECT_NEAR(ndc.y, ndcCorners[i].y, NDC_TOLERANCE) << "eye " << eye << ", corner " << i;
        }
    }
}

TEST_P(FrustumGeometry, NearAndFarPlanesLieAtOneDepthForBothEyes)
{
    const FrustumOracle oracle(GetParam().setup);
    const Point nearPoint = oracle.viewportCentre() + oracle.normal() * oracle.nearPlaneDepth();
    const Point farPoint = oracle.viewportCentre() + oracle.normal() * oracle.farPlaneDepth();
    for (Eye eye : EYES)
    {
        EXPECT_NEAR(project(projection(eye), transform(view(eye), world(oracle, nearPoint))).z, -1.0, NDC_TOLERANCE)
            << "eye " << eye;
        EXPECT_NEAR(project(projection(eye), transform(view(eye), world(oracle, farPoint))).z, 1.0, NDC_TOLERANCE)
            << "eye " << eye;
    }
}

TEST_P(FrustumGeometry, BoundsFrameTheViewportAtTheNearDistanceInWorldUnits)
{
    const FrustumSetup& setup = GetParam().setup;
    const FrustumOracle oracle(setup);
    for (Eye eye : EYES)
    {
        const StereoFrustum::Bounds& bounds = m_frustum->getBounds(eye);
        // Distance from the eye (as the camera sees it) to the shared near plane, in world units.
        const Point e = oracle.eyeSpace(eye, oracle.viewportCentre() + oracle.normal() * oracle.nearPlaneDepth());
        const double nearDistance = -e.z;
        EXPECT_NEAR(bounds.nearClip, nearDistance, LENGTH_TOLERANCE * setup.worldScale) << "eye " << eye;
        // The window edges are the viewport's edges (on the zero-parallax plane) scaled to that distance.
        const double planeDepth = eye == StereoFrustum::STEREO_EYE_CENTER ? 0.0 : -setup.zeroParallaxOffset;
        const Point bottomLeft = oracle.eyeSpace(eye, oracle.corners()[0] + oracle.normal() * planeDepth);
        const Point topRight = oracle.eyeSpace(eye, oracle.corners()[2] + oracle.normal() * planeDepth);
        const double toNear = bounds.nearClip / -bottomLeft.z;
        const double tolerance = NDC_TOLERANCE * std::fabs(bounds.right - bounds.left);
        EXPECT_NEAR(bounds.left, bottomLeft.x * toNear, tolerance) << "eye " << eye;
        EXPECT_NEAR(bounds.bottom, bottomLeft.y * toNear, tolerance) << "eye " << eye;
        EXPECT_NEAR(bounds.right, topRight.x * toNear, tolerance) << "eye " << eye;
        EXPECT_NEAR(bounds.top, topRight.y * toNear, tolerance) << "eye " << eye;
        EXPECT_NEAR(bounds.farClip - bounds.nearClip, (setup.farClip - setup.nearClip) * setup.worldScale,
                    1e-6 * setup.farClip * setup.worldScale)
            << "eye " << eye;
    }
}

TEST_P(FrustumGeometry, TheTrackerToWorldTransformPutsPointsWhereTheViewsSeeThem)
{
    const FrustumOracle oracle(GetParam().setup);
    common::Matrix4 trackerToWorld;
    m_frustum->getTrackerToWorldTransform(trackerToWorld);
    const double tolerance = LENGTH_TOLERANCE * GetParam().setup.worldScale;
    std::vector<Point> points(oracle.corners().begin(), oracle.corners().end());
    points.push_back(oracle.viewportCentre() + oracle.normal() * 0.3);
    points.push_back(oracle.eye(StereoFrustum::STEREO_EYE_LEFT));
    for (const Point& p : points)
        EXPECT_TRUE(near(transform(trackerToWorld, p), world(oracle, p), tolerance)) << "tracker point " << toString(p);
}

TEST_P(FrustumGeometry, TheOffsetForAPointRemovesItsParallax)
{
    const FrustumOracle oracle(GetParam().setup);
    // A point a little in front of the viewport and off its centre.
    const Point target =
        oracle.viewportCentre() + oracle.normal() * 0.06 + (oracle.corners()[1] - oracle.viewportCentre()) * 0.3;
    const float offset = m_frustum->getZeroParallaxOffsetForPosition(
        common::Vector3(static_cast<float>(target.x), static_cast<float>(target.y), static_cast<float>(target.z)));
    EXPECT_NEAR(offset, -dot(oracle.normal(), target - oracle.displayCentre()), LENGTH_TOLERANCE);

    m_frustum->setZeroParallaxOffset(offset);
    const Point w = world(oracle, target);
    const Point left =
        project(projection(StereoFrustum::STEREO_EYE_LEFT), transform(view(StereoFrustum::STEREO_EYE_LEFT), w));
    const Point right =
        project(projection(StereoFrustum::STEREO_EYE_RIGHT), transform(view(StereoFrustum::STEREO_EYE_RIGHT), w));
    EXPECT_NEAR(left.x, right.x, NDC_TOLERANCE);
    EXPECT_NEAR(left.y, right.y, NDC_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Cases, FrustumGeometry, testing::ValuesIn(GEOMETRY_CASES), holvek::test::CaseName());

// Where the display is turned about one axis only, and its centre lies off the tracker's axis in the
// plane of that turn, the world seen through the view matrices is the tracker's camera space: the
// tracker origin at the world origin, the display centre straight down -z, the turning axis kept,
// all scaled by the world scale. (The viewport covers the display, so nothing shifts the origin.)
struct CameraSpaceCase
{
    const char* name;
    FrustumSetup setup;
    Point turningAxis; // in tracker space, unit
};
void PrintTo(const CameraSpaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const CameraSpaceCase CAMERA_SPACE_CASES[] = {
    {"DeskDisplayTiltedAboutX", deskSetup(), {1, 0, 0}},
    {"UprightDisplayAhead", uprightSetup(), {1, 0, 0}},
    {"DisplayTurnedAboutYOffToTheRight",
     with(uprightSetup(), [](FrustumSetup& s) { s.display.angleY = 30.0f, s.display.offsetX = 0.2f; }),
     {0, 1, 0}},
    {"DisplayTurnedAboutYOffToTheLeftWorldScaleTwo",
     with(uprightSetup(),
          [](FrustumSetup& s) { s.display.angleY = -50.0f, s.display.offsetX = -0.35f, s.worldScale = 2.0f; }),
     {0, 1, 0}},
    {"DisplayTiltedAboutXAboveTheTracker",
     with(uprightSetup(), [](FrustumSetup& s) { s.display.angleX = 20.0f, s.display.offsetY = 0.25f; }),
     {1, 0, 0}},
};

class WorldSpace : public FrustumGeometryBase<CameraSpaceCase>
{
};

TEST_P(WorldSpace, IsTheTrackersCameraSpaceForASquarelyTurnedDisplay)
{
    const FrustumSetup& setup = GetParam().setup;
    const FrustumOracle oracle(setup);
    const double scale = setup.worldScale;
    const Point centre = oracle.displayCentre();
    const double distance = std::sqrt(dot(centre, centre));
    const double tolerance = LENGTH_TOLERANCE * scale;
    EXPECT_TRUE(near(world(oracle, Point{0, 0, 0}), Point{0, 0, 0}, tolerance)) << "the tracker origin";
    EXPECT_TRUE(near(world(oracle, centre), Point{0, 0, -distance * scale}, tolerance)) << "the display centre";
    EXPECT_TRUE(near(world(oracle, GetParam().turningAxis), GetParam().turningAxis * scale, tolerance))
        << "the turning axis";
}

INSTANTIATE_TEST_SUITE_P(Cases, WorldSpace, testing::ValuesIn(CAMERA_SPACE_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::stereo::test
