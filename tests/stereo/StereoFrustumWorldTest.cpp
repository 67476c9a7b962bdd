#include "FrustumOracle.h"
#include "StereoFrustumTestAccess.h"

#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

// The tracker-to-world transform over random display placements: a tracked point drawn in world
// space with it is seen where it physically is. The viewport's physical corners, taken through the
// transform and then each eye's view and projection, land on the clip-space corners, and each eye
// lands on its view's origin.

namespace holvek::stereo::test
{
namespace
{

using Eye = StereoFrustum::StereoEye;
constexpr Eye EYES[] = {StereoFrustum::STEREO_EYE_LEFT, StereoFrustum::STEREO_EYE_RIGHT,
                        StereoFrustum::STEREO_EYE_CENTER};
constexpr int PLACEMENTS = 300;

// The transform, the view and the projection are float matrices of some twenty dependent steps each;
// a corner goes through all three and comes out a few units in the last place of 1 m away from where
// it belongs on the display (measured below 2e-7 m across these placements). In clip space that is
// this length over the viewport's half extent, large for a small viewport. The tolerance leaves room
// for another platform's sine, cosine and arc tangent.
constexpr double CORNER_TOLERANCE = 1e-6;
// An eye through two float affine matrices: lengths below 2 m, a few units in the last place of 1 m,
// in world units.
constexpr double LENGTH_TOLERANCE = 2e-6;

constexpr double PI = 3.14159265358979323846;

double uniform(std::mt19937& generator, double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(generator);
}

int uniformInt(std::mt19937& generator, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(generator);
}

// A display anywhere around the tracker, turned about both axes, seen by a tracked head some way in
// front of it and off to the side, through a viewport somewhere on it, at any world scale.
FrustumSetup randomPlacement(std::mt19937& generator)
{
    FrustumSetup s{};
    DisplayGeometry& d = s.display;
    d.angleX = static_cast<float>(uniform(generator, -80.0, 80.0));
    d.angleY = static_cast<float>(uniform(generator, -80.0, 80.0));
    d.offsetX = static_cast<float>(uniform(generator, -0.4, 0.4));
    d.offsetY = static_cast<float>(uniform(generator, -0.4, 0.4));
    // Mostly ahead of the tracker (-z), now and then behind it.
    d.offsetZ = static_cast<float>(uniformInt(generator, 0, 4) == 0 ? uniform(generator, 0.1, 0.5)
                                                                    : uniform(generator, -0.7, -0.1));
    d.width = static_cast<float>(uniform(generator, 0.3, 0.8));
    d.height = static_cast<float>(uniform(generator, 0.2, 0.5));
    d.resolutionWidth = uniformInt(generator, 1024, 3840);
    d.resolutionHeight = uniformInt(generator, 768, 2160);
    d.x = uniformInt(generator, -3000, 3000);
    d.y = uniformInt(generator, -1000, 1000);

    ViewportGeometry& v = s.viewport;
    v.width = uniformInt(generator, 100, d.resolutionWidth);
    v.height = uniformInt(generator, 100, d.resolutionHeight);
    v.x = d.x + uniformInt(generator, 0, d.resolutionWidth - v.width);
    v.y = d.y + uniformInt(generator, 0, d.resolutionHeight - v.height);

    // The head on the display's normal, 0.25 to 0.8 m in front of its centre, then moved sideways.
    const double ax = d.angleX * PI / 180.0, ay = d.angleY * PI / 180.0;
    const double normal[3] = {std::sin(ay) * std::cos(ax), -std::sin(ax), std::cos(ay) * std::cos(ax)};
    const double distance = uniform(generator, 0.25, 0.8);
    s.headX = static_cast<float>(d.offsetX + normal[0] * distance + uniform(generator, -0.15, 0.15));
    s.headY = static_cast<float>(d.offsetY + normal[1] * distance + uniform(generator, -0.15, 0.15));
    s.headZ = static_cast<float>(d.offsetZ + normal[2] * distance + uniform(generator, -0.15, 0.15));
    s.headYaw = static_cast<float>(uniform(generator, -30.0, 30.0));
    s.headPitch = static_cast<float>(uniform(generator, -30.0, 30.0));
    s.headRoll = static_cast<float>(uniform(generator, -20.0, 20.0));
    s.interPupillaryDistance = static_cast<float>(uniform(generator, 0.0, 0.07));
    s.stereoLevel = static_cast<float>(uniform(generator, 0.0, 2.0));
    s.worldScale = static_cast<float>(std::pow(10.0, uniform(generator, -2.0, 2.0)));
    return s;
}

// A frustum given a random placement, the transform read before anything else (so it must run the
// recalculation itself), and the matrices of every eye.
class RandomPlacement
{
public:
    explicit RandomPlacement(const FrustumSetup& setup) : m_frustum(*StereoFrustumTestAccess::create())
    {
        apply(m_frustum, setup);
        m_frustum.getTrackerToWorldTransform(m_trackerToWorld);
        for (Eye eye : EYES)
        {
            m_frustum.getViewMatrix(eye, m_view[eye]);
            m_frustum.getProjectionMatrix(eye, m_projection[eye]);
        }
    }
    ~RandomPlacement() { m_frustum.removeReference(); }
    RandomPlacement(const RandomPlacement&) = delete;
    RandomPlacement& operator=(const RandomPlacement&) = delete;

    // A tracker-space point in the camera of an eye, through world space.
    Point eyeSpace(Eye eye, const Point& trackerPoint) const
    {
        return transform(m_view[eye], transform(m_trackerToWorld, trackerPoint));
    }
    Point ndc(Eye eye, const Point& trackerPoint) const
    {
        return project(m_projection[eye], eyeSpace(eye, trackerPoint));
    }

private:
    StereoFrustum& m_frustum;
    common::Matrix4 m_trackerToWorld;
    common::Matrix4 m_view[3];
    common::Matrix4 m_projection[3];
};

std::string describe(int placement, const FrustumSetup& s)
{
    const DisplayGeometry& d = s.display;
    std::ostringstream text;
    text << "placement " << placement << ": display at (" << d.offsetX << ", " << d.offsetY << ", " << d.offsetZ
         << ") turned (" << d.angleX << ", " << d.angleY << "), viewport " << s.viewport.width << " x "
         << s.viewport.height << " at " << s.viewport.x - d.x << ", " << s.viewport.y - d.y << " on "
         << d.resolutionWidth << " x " << d.resolutionHeight << ", head (" << s.headX << ", " << s.headY << ", "
         << s.headZ << "), world scale " << s.worldScale;
    return text.str();
}

TEST(TrackerToWorld, PutsThePhysicalViewportCornersOnTheClipSpaceCornersInOrder)
{
    std::mt19937 generator(20261223u);
    // Bottom left, bottom right, top right, top left, as the oracle lists the corners.
    const Point ndcCorners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (int placement = 0; placement < PLACEMENTS; ++placement)
    {
        const FrustumSetup setup = randomPlacement(generator);
        SCOPED_TRACE(describe(placement, setup));
        const FrustumOracle oracle(setup);
        const RandomPlacement frustum(setup);
        const double halfWidth = 0.5 * setup.viewport.width * setup.display.width / setup.display.resolutionWidth;
        const double halfHeight = 0.5 * setup.viewport.height * setup.display.height / setup.display.resolutionHeight;
        for (Eye eye : EYES)
            for (int i = 0; i < 4; ++i)
            {
                const Point ndc = frustum.ndc(eye, oracle.corners()[i]);
                ASSERT_NEAR(ndc.x, ndcCorners[i].x, CORNER_TOLERANCE / halfWidth) << "eye " << eye << ", corner " << i;
                ASSERT_NEAR(ndc.y, ndcCorners[i].y, CORNER_TOLERANCE / halfHeight) << "eye " << eye << ", corner " << i;
            }
    }
}

TEST(TrackerToWorld, PutsEachEyeOnTheOriginOfItsView)
{
    std::mt19937 generator(20261223u);
    for (int placement = 0; placement < PLACEMENTS; ++placement)
    {
        const FrustumSetup setup = randomPlacement(generator);
        SCOPED_TRACE(describe(placement, setup));
        const FrustumOracle oracle(setup);
        const RandomPlacement frustum(setup);
        const double tolerance = LENGTH_TOLERANCE * setup.worldScale;
        for (Eye eye : EYES)
        {
            const Point e = frustum.eyeSpace(eye, oracle.eye(eye));
            ASSERT_NEAR(e.x, 0.0, tolerance) << "eye " << eye;
            ASSERT_NEAR(e.y, 0.0, tolerance) << "eye " << eye;
            ASSERT_NEAR(e.z, 0.0, tolerance) << "eye " << eye;
        }
    }
}

} // namespace
} // namespace holvek::stereo::test

namespace holvek::stereo::test
{
namespace
{

// A frustum keeps its transform between reads: a change of anything it depends on, made through its
// own setter alone, must reach it; a new head pose leaves it as it is.
struct WorldChange
{
    const char* name;
    void (*onSetup)(FrustumSetup& setup);
    void (*onFrustum)(StereoFrustum& frustum, const FrustumSetup& after);
};

const WorldChange WORLD_CHANGES[] = {
    {"WorldScale", [](FrustumSetup& s) { s.worldScale *= 3.0f; },
     [](StereoFrustum& f, const FrustumSetup& s) { f.setWorldScale(s.worldScale); }},
    {"HeadTrackingOff", [](FrustumSetup& s) { s.headTracking = false; },
     [](StereoFrustum& f, const FrustumSetup&) { f.setHeadTrackingEnabled(false); }},
    {"DisplayAngle", [](FrustumSetup& s) { s.display.angleY += 10.0f; },
     [](StereoFrustum& f, const FrustumSetup& s)
     { StereoFrustumTestAccess::setDisplayAngle(f, common::Vector2(s.display.angleX, s.display.angleY)); }},
    {"ViewportPosition", [](FrustumSetup& s) { s.viewport.x += 40; },
     [](StereoFrustum& f, const FrustumSetup& s)
     { StereoFrustumTestAccess::setViewportPosition(f, s.viewport.x, s.viewport.y); }},
    {"HeadPoseOnly", [](FrustumSetup& s) { s.headX += 0.1f; },
     [](StereoFrustum& f, const FrustumSetup& s) { f.setHeadPose(headPose(s), common::Unit::METERS); }},
};

class TrackerToWorldChange : public testing::TestWithParam<WorldChange>
{
};

TEST_P(TrackerToWorldChange, GivesWhatAFreshFrustumGives)
{
    std::mt19937 generator(7);
    const FrustumSetup before = randomPlacement(generator);
    FrustumSetup after = before;
    GetParam().onSetup(after);

    StereoFrustum& reused = *StereoFrustumTestAccess::create();
    apply(reused, before);
    common::Matrix4 first, changed, fresh;
    reused.getTrackerToWorldTransform(first);
    GetParam().onFrustum(reused, after);
    reused.getTrackerToWorldTransform(changed);
    StereoFrustum& other = *StereoFrustumTestAccess::create();
    apply(other, after);
    other.getTrackerToWorldTransform(fresh);
    EXPECT_EQ(std::memcmp(&changed, &fresh, sizeof changed), 0);
    reused.removeReference();
    other.removeReference();
}

INSTANTIATE_TEST_SUITE_P(TrackerToWorld, TrackerToWorldChange, testing::ValuesIn(WORLD_CHANGES),
                         holvek::test::CaseName());

} // namespace
} // namespace holvek::stereo::test
