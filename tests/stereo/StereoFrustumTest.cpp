/*
 * Checks the public behaviour of StereoFrustum and the geometry its viewport feeds it, for each
 * eye. Most tests set inputs and then read everything back as a FrustumRecord, so one comparison
 * of two records shows whether a call changed any reported value. Results are computed lazily, so
 * taking a record also brings the frustum up to date, and several tests depend on when that
 * happens. Tables of named lambdas drive the parameterised suites: setter rules, geometry changes
 * and length units. Calls that belong to the viewport go through StereoFrustumTestAccess.
 */
#include "FrustumOracle.h"
#include "FrustumRecord.h"
#include "StereoFrustumTestAccess.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace holvek::stereo::test
{
namespace
{

using common::Matrix4;
using common::Unit;
using common::Vector2;
using common::Vector3;
using Access = StereoFrustumTestAccess;

// Float results of order 1 after a handful of operations: a few units in the last place.
constexpr float ROUNDING = 1e-6f;

// A frustum as a viewport without window leaves it: the constructor's display, the viewport
// covering all of it.
class Frustum : public testing::Test
{
protected:
    // Binds a reference to a heap object from create(). The fixture holds it until its destructor
    // runs, and gtest builds a new fixture for each test, so no setting carries over from one
    // TEST_F to the next.
    Frustum() : frustum(*Access::create())
    {
        Access::onViewportResize(frustum, DefaultFrustumDisplay::RESOLUTION_WIDTH,
                                 DefaultFrustumDisplay::RESOLUTION_HEIGHT);
    }
    // The release sits in the destructor so that it also runs when an ASSERT_ macro leaves a test
    // body early.
    ~Frustum() override { frustum.removeReference(); }

    Matrix4 view(StereoFrustum::StereoEye eye)
    {
        Matrix4 m;
        frustum.getViewMatrix(eye, m);
        return m;
    }
    Matrix4 projection(StereoFrustum::StereoEye eye)
    {
        Matrix4 m;
        frustum.getProjectionMatrix(eye, m);
        return m;
    }

    StereoFrustum& frustum;
};

TEST_F(Frustum, WithoutAWindowTheDisplayLiesAheadOfTheTrackerAndTheViewTurnsHalfAround)
{
    // The default display centre is on +z (0.4572 m), so the head at the tracker origin is behind it,
    // and atan2(0, -z) = pi for both angles of the view rotation.
    for (auto eye : {StereoFrustum::STEREO_EYE_LEFT, StereoFrustum::STEREO_EYE_RIGHT, StereoFrustum::STEREO_EYE_CENTER})
    {
        // The eye position counts from the display centre: the head at 0 minus the centre at
        // 0.4572 gives z = -0.4572. It is the same for all three eyes because they are separated
        // along x only.
        EXPECT_NEAR(frustum.getEyePosition(eye).z, -DefaultFrustumDisplay::OFFSET[2], ROUNDING);
        EXPECT_NEAR(frustum.getEyePosition(eye).y, 0.0f, ROUNDING);
    }
    // Each eye sits half the default eye distance of 0.06 m from the centre.
    EXPECT_NEAR(frustum.getEyePosition(StereoFrustum::STEREO_EYE_LEFT).x, -0.03f, ROUNDING);
    EXPECT_NEAR(frustum.getEyePosition(StereoFrustum::STEREO_EYE_RIGHT).x, 0.03f, ROUNDING);
    // Half turns about x and y are diag(1, -1, -1) and diag(-1, 1, -1); their product is diag(-1,
    // -1, 1), a half turn about z. The comparison needs a tolerance because pi rounded to float
    // has a sine of about 1e-7 rather than 0.
    const Matrix4 halfTurnAboutZ(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const Matrix4 v = view(StereoFrustum::STEREO_EYE_CENTER);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(v[r][c], halfTurnAboutZ[r][c], ROUNDING) << "element " << r << ", " << c;
}

// One setter call and whether it must be accepted. A refused call must leave everything the
// frustum reports exactly as it was.
struct SetterCase
{
    // Kept to letters and digits and unique in the table, as gtest demands of the names of
    // parameterised tests.
    const char* name;
    // Makes the one call under test and passes on the setter's own return value.
    std::function<bool(StereoFrustum&)> call;
    bool accepted;
};
// gtest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SetterCase. Without it a failure message would show the raw bytes of the struct.
void PrintTo(const SetterCase& c, std::ostream* os)
{
    *os << c.name;
}

const Unit::Type UNKNOWN_UNIT = static_cast<Unit::Type>(7);
// Ordered comparisons with NaN are false, so a setter that refused only on "value < 0" would let
// it in. The NaN cases catch such a check.
const float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

// The clip cases count on the defaults, near 0.1 m and far 100000 m. Two inches are 0.0508 m,
// short of the near distance, so refused; four inches are 0.1016 m, just beyond it, so accepted;
// exactly 0.1 m is refused because the far distance must be strictly greater. Other limits are
// inclusive: angles of -90 and 90 pass while 90.001 fails, and a display of 100 m and 10000 pixels
// passes while 100.5 m or 10001 rows fail.
const SetterCase SETTER_CASES[] = {
    {"ZeroEyeDistanceIsMono", [](StereoFrustum& f) { return f.setInterPupillaryDistance(0.0f, Unit::METERS); }, true},
    {"NegativeEyeDistance", [](StereoFrustum& f) { return f.setInterPupillaryDistance(-0.001f, Unit::METERS); }, false},
    {"EyeDistanceNotANumber", [](StereoFrustum& f) { return f.setInterPupillaryDistance(NOT_A_NUMBER, Unit::METERS); },
     false},
    {"EyeDistanceInAnUnknownUnit", [](StereoFrustum& f) { return f.setInterPupillaryDistance(2.5f, UNKNOWN_UNIT); },
     false},
    {"NegativeStereoLevel", [](StereoFrustum& f) { return f.setStereoLevel(-2.0f); }, true},
    {"ZeroWorldScale", [](StereoFrustum& f) { return f.setWorldScale(0.0f); }, true},
    {"NegativeFieldOfViewScale", [](StereoFrustum& f) { return f.setFieldOfViewScale(-1.0f); }, true},
    {"NegativeZeroParallaxOffset", [](StereoFrustum& f) { return f.setZeroParallaxOffset(-0.2f); }, true},
    {"ZeroNearDistance", [](StereoFrustum& f) { return f.setNearClip(0.0f, Unit::METERS); }, false},
    {"NegativeNearDistance", [](StereoFrustum& f) { return f.setNearClip(-0.1f, Unit::METERS); }, false},
    {"NearDistanceBeyondTheFarOne", [](StereoFrustum& f) { return f.setNearClip(200000.0f, Unit::METERS); }, true},
    {"NearDistanceInAnUnknownUnit", [](StereoFrustum& f) { return f.setNearClip(0.2f, UNKNOWN_UNIT); }, false},
    {"FarDistanceOfTwoInchesIsInsideTheNearOne", [](StereoFrustum& f) { return f.setFarClip(2.0f, Unit::INCHES); },
     false},
    {"FarDistanceOfFourInchesIsBeyondTheNearOne", [](StereoFrustum& f) { return f.setFarClip(4.0f, Unit::INCHES); },
     true},
    {"FarDistanceEqualToTheNearOne", [](StereoFrustum& f) { return f.setFarClip(0.1f, Unit::METERS); }, false},
    {"ZeroFarDistance", [](StereoFrustum& f) { return f.setFarClip(0.0f, Unit::METERS); }, false},
    {"FarDistanceNotANumber", [](StereoFrustum& f) { return f.setFarClip(NOT_A_NUMBER, Unit::METERS); }, false},
    {"HeadPoseWithANotANumberPosition",
     [](StereoFrustum& f) { return f.setHeadPose(Matrix4::getTrans(0, NOT_A_NUMBER, 1), Unit::METERS); }, false},
    {"HeadPoseWithAnInfiniteRotationElement",
     [](StereoFrustum& f)
     {
         // The position is finite here, so only a check that also looks at the rotation elements
         // can refuse this pose.
         Matrix4 pose = Matrix4::getTrans(0, 0, 1);
         pose[1][2] = -std::numeric_limits<float>::infinity();
         return f.setHeadPose(pose, Unit::METERS);
     },
     false},
    {"HeadPoseWithANotANumberInTheLastRow",
     [](StereoFrustum& f)
     {
         // Row 3 holds neither rotation nor position, so this case shows that the check for finite
         // values reaches the bottom row too.
         Matrix4 pose = Matrix4::getTrans(0, 0, 1);
         pose[3][0] = NOT_A_NUMBER;
         return f.setHeadPose(pose, Unit::METERS);
     },
     false},
    {"HeadPoseWithTheLargestFloats",
     [](StereoFrustum& f)
     {
         // The largest float is still finite. The setter refuses poses for not being finite, not
         // for being far away.
         const float largest = std::numeric_limits<float>::max();
         return f.setHeadPose(Matrix4::getTrans(largest, -largest, largest), Unit::METERS);
     },
     true},
    {"HeadPoseInAnUnknownUnit",
     [](StereoFrustum& f) { return f.setHeadPose(Matrix4::getTrans(0, 0, 1), UNKNOWN_UNIT); }, false},
    {"DisplayOffsetWithZeroDepth",
     [](StereoFrustum& f) { return Access::setDisplayOffset(f, Vector3(0.3f, -0.2f, 0.0f), Unit::METERS); }, false},
    {"DisplayOffsetWithTheSmallestDepth",
     [](StereoFrustum& f) { return Access::setDisplayOffset(f, Vector3(0.0f, 0.0f, -1e-6f), Unit::METERS); }, true},
    {"DisplayOffsetInAnUnknownUnit",
     [](StereoFrustum& f) { return Access::setDisplayOffset(f, Vector3(0.0f, 0.0f, -0.3f), UNKNOWN_UNIT); }, false},
    {"DisplayAngleAtBothLimits", [](StereoFrustum& f) { return Access::setDisplayAngle(f, Vector2(-90.0f, 90.0f)); },
     true},
    {"DisplayAngleJustBelowTheLimit",
     [](StereoFrustum& f) { return Access::setDisplayAngle(f, Vector2(-90.001f, 0.0f)); }, false},
    {"DisplayAngleJustAboveTheLimit",
     [](StereoFrustum& f) { return Access::setDisplayAngle(f, Vector2(0.0f, 90.001f)); }, false},
    {"DisplayAngleNotANumber", [](StereoFrustum& f) { return Access::setDisplayAngle(f, Vector2(NOT_A_NUMBER, 0.0f)); },
     false},
    {"LargestDisplay", [](StereoFrustum& f) { return Access::setDisplayDimensions(f, 100.0f, 100.0f, 10000, 10000); },
     true},
    {"DisplayTooWide", [](StereoFrustum& f) { return Access::setDisplayDimensions(f, 100.5f, 0.3f, 1600, 1200); },
     false},
    {"DisplayWithoutHeight", [](StereoFrustum& f) { return Access::setDisplayDimensions(f, 0.4f, 0.0f, 1600, 1200); },
     false},
    {"DisplayWithoutPixels", [](StereoFrustum& f) { return Access::setDisplayDimensions(f, 0.4f, 0.3f, 0, 1200); },
     false},
    {"DisplayWithTooManyRows",
     [](StereoFrustum& f) { return Access::setDisplayDimensions(f, 0.4f, 0.3f, 1600, 10001); }, false},
    {"DisplayWithoutDeviceContext", [](StereoFrustum& f) { return Access::setDisplayDimensions(f, nullptr); }, false},
    {"MoveOntoADisplayTooLarge", [](StereoFrustum& f) { return Access::onViewportMove(f, 0.4f, 101.0f, 1600, 1200); },
     false},
};

class FrustumSetter : public testing::TestWithParam<SetterCase>
{
};

// Brings a frustum into a state of its own, records it, makes the call and compares. The head is
// off centre on all three axes, so a refused call that fell back to default values would show in
// the record.
TEST_P(FrustumSetter, AcceptsOrRefusesAndARefusalChangesNothing)
{
    StereoFrustum& frustum = *Access::create();
    Access::onViewportResize(frustum, 800, 600);
    frustum.setHeadPose(Matrix4::getTrans(0.05f, 0.1f, -0.2f), Unit::METERS);
    const FrustumRecord before = record(frustum);
    // EXPECT rather than ASSERT: this suite has no fixture destructor to release the frustum, so
    // the body must run on to removeReference().
    EXPECT_EQ(GetParam().call(frustum), GetParam().accepted);
    if (!GetParam().accepted)
    {
        EXPECT_TRUE(sameFrustum(record(frustum), before));
    }
    frustum.removeReference();
}

INSTANTIATE_TEST_SUITE_P(Rules, FrustumSetter, testing::ValuesIn(SETTER_CASES), holvek::test::CaseName());

// The check between the two distances runs one way: the far setter compares with the stored near
// distance, but the near setter does not compare with the far one.
TEST_F(Frustum, ANearDistanceBeyondTheFarOneIsStoredAsGiven)
{
    ASSERT_TRUE(frustum.setNearClip(200000.0f, Unit::METERS));
    EXPECT_EQ(frustum.getNearClip(Unit::METERS), 200000.0f);
    EXPECT_EQ(frustum.getFarClip(Unit::METERS), 100000.0f);
    // 150000 is above the far distance in force, yet below the stored near distance of 200000, so
    // it is refused. This shows that the comparison uses the near value just set and not the
    // default.
    EXPECT_FALSE(frustum.setFarClip(150000.0f, Unit::METERS)) << "the far distance must lie beyond the near one";
}

TEST_F(Frustum, RecalculatesOnlyAfterAChangeThatMarksIt)
{
    // This first record also settles the recalculation due after the fixture's resize. Otherwise
    // the next record would pick up the new display dimensions and the test could not tell who
    // marked the frustum.
    const FrustumRecord first = record(frustum);
    // New display dimensions alone do not mark the frustum (its viewport follows them with a
    // resize), and neither do the two switches set to the values they have.
    ASSERT_TRUE(Access::setDisplayDimensions(frustum, 0.8f, 0.6f, 1600, 1200));
    frustum.setHeadTrackingEnabled(true);
    frustum.setHeadRotationEnabled(true);
    EXPECT_TRUE(sameFrustum(record(frustum), first));
    // A real change does, and the recalculation then picks up everything stored since.
    frustum.setHeadRotationEnabled(false);
    const FrustumRecord second = record(frustum);
    EXPECT_FALSE(sameFrustum(second, first));
    EXPECT_TRUE(sameFrustum(record(frustum), second)) << "reading again without a change must not move anything";
}

TEST_F(Frustum, WithHeadTrackingOffPosesAreRefusedAndTheLastAcceptedOneStays)
{
    const Matrix4 accepted = Matrix4::getTrans(0.1f, 0.2f, -0.3f);
    ASSERT_TRUE(frustum.setHeadPose(accepted, Unit::METERS));
    frustum.setHeadTrackingEnabled(false);
    // Taken after the switch, because turning tracking off may itself change the results; only the
    // refused pose is to be judged against it.
    const FrustumRecord off = record(frustum);

    // Differs from the accepted pose in all three coordinates, so a partial store would show as
    // well.
    EXPECT_FALSE(frustum.setHeadPose(Matrix4::getTrans(-0.4f, 0.0f, 0.5f), Unit::METERS));
    EXPECT_TRUE(sameFrustum(record(frustum), off));
    // An all-zero matrix is no valid pose, so a getter that wrote identity or the stored pose
    // despite returning false would be noticed.
    Matrix4 pose = Matrix4::ZERO();
    EXPECT_FALSE(frustum.getHeadPose(pose, Unit::METERS));
    EXPECT_EQ(pose, Matrix4::ZERO()) << "the output must stay untouched";

    frustum.setHeadTrackingEnabled(true);
    // The accepted pose survived the time with tracking off, and the refused one was not kept for
    // later.
    ASSERT_TRUE(frustum.getHeadPose(pose, Unit::METERS));
    EXPECT_EQ(pose, accepted);
}

// A head pose off the origin and turned about all three axes, so that lost or mixed-up rotation
// parts show up in the tests that use it.
Matrix4 turnedPose()
{
    FrustumSetup setup{};
    setup.headX = 0.1f, setup.headY = 0.2f, setup.headZ = -0.3f;
    setup.headYaw = 30.0f, setup.headPitch = 10.0f, setup.headRoll = -5.0f;
    return headPose(setup);
}

TEST_F(Frustum, WithHeadRotationOffThePoseKeepsOnlyItsPosition)
{
    // Must come before setHeadPose: the rotation is dropped when the pose is stored, not when it
    // is read.
    frustum.setHeadRotationEnabled(false);
    ASSERT_TRUE(frustum.setHeadPose(turnedPose(), Unit::METERS));
    frustum.setHeadRotationEnabled(true);
    Matrix4 pose;
    ASSERT_TRUE(frustum.getHeadPose(pose, Unit::METERS));
    EXPECT_EQ(pose, Matrix4::getTrans(0.1f, 0.2f, -0.3f)) << "switching rotation back on brings no rotation back";
}

TEST_F(Frustum, TheHeadRotationIsStoredAsGivenWithoutRepair)
{
    // A pose whose rotation part is scaled (not orthonormal) comes back unchanged.
    Matrix4 scaled = turnedPose();
    // Scales only the upper left 3x3 block and leaves the position column alone. The axes then
    // have length 1.25 instead of 1, which any normalising step would bring back to 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scaled[r][c] *= 1.25f;
    ASSERT_TRUE(frustum.setHeadPose(scaled, Unit::METERS));
    Matrix4 pose;
    ASSERT_TRUE(frustum.getHeadPose(pose, Unit::METERS));
    EXPECT_EQ(pose, scaled);
}

TEST_F(Frustum, EyeValuesOutsideTheThreeGiveIdentityMatricesAndTheCentreEye)
{
    // With a turned head the real view matrices are far from identity, so an identity result can
    // only come from the handling of unknown eyes.
    frustum.setHeadPose(turnedPose(), Unit::METERS);
    const auto three = static_cast<StereoFrustum::StereoEye>(3);
    const auto minusOne = static_cast<StereoFrustum::StereoEye>(-1);
    EXPECT_EQ(view(three), Matrix4::IDENTITY());
    EXPECT_EQ(projection(minusOne), Matrix4::IDENTITY());
    const StereoFrustum::Bounds& centre = frustum.getBounds(StereoFrustum::STEREO_EYE_CENTER);
    // Compares addresses, not values: an unknown eye must yield the very object of the centre eye,
    // not an equal copy.
    EXPECT_EQ(&frustum.getBounds(three), &centre);
    EXPECT_EQ(&frustum.getEyePosition(static_cast<StereoFrustum::StereoEye>(7)),
              &frustum.getEyePosition(StereoFrustum::STEREO_EYE_CENTER));
}

// One change of the display or viewport geometry. A frustum that has already computed its results
// and then sees the change must end up exactly where a frustum given the change from the start does:
// nothing computed for the old geometry may survive.
struct GeometryChange
{
    const char* name;
    // Runs once on a frustum with computed results and once on one without, so it must depend on
    // nothing but its argument.
    std::function<void(StereoFrustum&)> change;
};
void PrintTo(const GeometryChange& c, std::ostream* os)
{
    *os << c.name;
}

const GeometryChange GEOMETRY_CHANGES[] = {
    {"ViewportResize", [](StereoFrustum& f) { Access::onViewportResize(f, 640, 480); }},
    {"ViewportMoveOntoAnotherDisplaySize",
     [](StereoFrustum& f) { Access::onViewportMove(f, 0.6f, 0.34f, 2560, 1440); }},
    {"ViewportPosition", [](StereoFrustum& f) { Access::setViewportPosition(f, 300, 150); }},
    {"DisplayPosition", [](StereoFrustum& f) { Access::setDisplayPosition(f, Vector2(-200.0f, 100.0f)); }},
    {"DisplayOffset",
     [](StereoFrustum& f) { Access::setDisplayOffset(f, Vector3(0.1f, -0.3f, -0.25f), Unit::METERS); }},
    {"DisplayAngle", [](StereoFrustum& f) { Access::setDisplayAngle(f, Vector2(-45.0f, 20.0f)); }},
    {"FieldOfViewScale", [](StereoFrustum& f) { f.setFieldOfViewScale(0.8f); }},
    {"DisplayDimensionsThenAResize",
     [](StereoFrustum& f)
     {
         // The dimensions come first and the resize second, because dimensions alone do not mark
         // the frustum. Without the resize the frustum with computed results would keep them,
         // while the fresh one would compute with the new size.
         Access::setDisplayDimensions(f, 0.3f, 0.2f, 1280, 1024);
         Access::onViewportResize(f, 1280, 1024);
     }},
};

class FrustumGeometryChange : public testing::TestWithParam<GeometryChange>
{
};

TEST_P(FrustumGeometryChange, LeavesNothingOfTheOldGeometryBehind)
{
    // Shared by both frustums so that they differ in nothing but whether they have computed
    // results before the change.
    auto prepare = [](StereoFrustum& f)
    {
        Access::onViewportResize(f, DefaultFrustumDisplay::RESOLUTION_WIDTH, DefaultFrustumDisplay::RESOLUTION_HEIGHT);
        Access::setDisplayOffset(f, Vector3(0.0f, -0.2f, -0.4f), Unit::METERS);
        f.setHeadPose(turnedPose(), Unit::METERS);
    };
    StereoFrustum& changed = *Access::create();
    StereoFrustum& fresh = *Access::create();
    prepare(changed);
    prepare(fresh);
    // The result is dropped on purpose. The call makes this frustum compute for the old geometry;
    // without it both would compute for the first time after the change and nothing stale could
    // exist.
    record(changed);
    GetParam().change(changed);
    GetParam().change(fresh);
    EXPECT_TRUE(sameFrustum(record(changed), record(fresh)));
    changed.removeReference();
    fresh.removeReference();
}

INSTANTIATE_TEST_SUITE_P(Inputs, FrustumGeometryChange, testing::ValuesIn(GEOMETRY_CHANGES), holvek::test::CaseName());

TEST(FrustumProjection, MapsTheNearWindowAndTheFarPlaneOntoTheClipCube)
{
    // An asymmetric window, as an eye off the viewport's axis sees it.
    const float l = -0.03f, r = 0.11f, b = -0.02f, t = 0.05f, n = 0.1f, f = 20.0f;
    Matrix4 m;
    Access::buildOffAxisFrustum(m, l, r, b, t, n, f);
    struct Corner
    {
        Point eyeSpace;
        Point ndc;
    };
    // The window edges are given at the near distance, and the same rays meet the far plane f / n
    // = 200 times further out: l becomes -6 and t becomes 10, at z = -20. The near corners lie on
    // one diagonal and the far ones on the other, so swapped or mirrored axes cannot pass. Depth
    // runs from -1 at the near plane to 1 at the far plane.
    const Corner corners[] = {{{l, b, -n}, {-1, -1, -1}},
                              {{r, t, -n}, {1, 1, -1}},
                              {{l * f / n, t * f / n, -f}, {-1, 1, 1}},
                              {{r * f / n, b * f / n, -f}, {1, -1, 1}}};
    // Double arithmetic on float matrix entries: their rounding, a few units in the last place of 1.
    for (const Corner& corner : corners)
    {
        const Point ndc = project(m, corner.eyeSpace);
        EXPECT_NEAR(ndc.x, corner.ndc.x, 1e-6) << toString(corner.eyeSpace);
        EXPECT_NEAR(ndc.y, corner.ndc.y, 1e-6) << toString(corner.eyeSpace);
        EXPECT_NEAR(ndc.z, corner.ndc.z, 1e-6) << toString(corner.eyeSpace);
    }
    // The corners cannot fix the overall scale of the matrix, since the division by w cancels any
    // common factor. These two exact entries do: w becomes -z, the distance ahead of the eye, for
    // example 20 on the far plane.
    EXPECT_EQ(m[3][2], -1.0f) << "the camera looks along -z";
    EXPECT_EQ(m[3][3], 0.0f);
}

// A length given in another unit must act exactly like the same length in metres.
struct UnitCase
{
    const char* name;
    std::function<void(StereoFrustum&)> inUnit;
    std::function<void(StereoFrustum&)> inMeters;
};
void PrintTo(const UnitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The pairs follow from 1 inch = 0.0254 m and 1 foot = 0.3048 m: 2.5 inches are 0.0635 m, half a
// foot is 0.1524 m, and -10 inches are -0.254 m. The far distance of 2.54 m stays beyond the near
// one of 0.1 m, as its setter requires.
const UnitCase UNIT_CASES[] = {
    {"EyeDistanceInInches", [](StereoFrustum& f) { f.setInterPupillaryDistance(2.5f, Unit::INCHES); },
     [](StereoFrustum& f) { f.setInterPupillaryDistance(0.0635f, Unit::METERS); }},
    {"NearDistanceInFeet", [](StereoFrustum& f) { f.setNearClip(0.5f, Unit::FEET); },
     [](StereoFrustum& f) { f.setNearClip(0.1524f, Unit::METERS); }},
    {"FarDistanceInInches", [](StereoFrustum& f) { f.setFarClip(100.0f, Unit::INCHES); },
     [](StereoFrustum& f) { f.setFarClip(2.54f, Unit::METERS); }},
    {"HeadPoseInInches", [](StereoFrustum& f) { f.setHeadPose(Matrix4::getTrans(2.0f, -4.0f, -10.0f), Unit::INCHES); },
     [](StereoFrustum& f) { f.setHeadPose(Matrix4::getTrans(0.0508f, -0.1016f, -0.254f), Unit::METERS); }},
    {"DisplayOffsetInFeet",
     [](StereoFrustum& f) { Access::setDisplayOffset(f, Vector3(0.5f, -1.0f, -1.5f), Unit::FEET); },
     [](StereoFrustum& f) { Access::setDisplayOffset(f, Vector3(0.1524f, -0.3048f, -0.4572f), Unit::METERS); }},
};

class FrustumUnits : public testing::TestWithParam<UnitCase>
{
};

TEST_P(FrustumUnits, ALengthInAnotherUnitActsAsTheSameLengthInMetres)
{
    StereoFrustum& inUnit = *Access::create();
    StereoFrustum& inMeters = *Access::create();
    for (StereoFrustum* f : {&inUnit, &inMeters})
    {
        // Both start from the same state, given in metres, so a difference in the records can only
        // stem from the unit of the one call that follows.
        Access::onViewportResize(*f, DefaultFrustumDisplay::RESOLUTION_WIDTH, DefaultFrustumDisplay::RESOLUTION_HEIGHT);
        Access::setDisplayOffset(*f, Vector3(0.0f, -0.2f, -0.4f), Unit::METERS);
        f->setHeadPose(Matrix4::getTrans(0.02f, 0.1f, 0.2f), Unit::METERS);
    }
    GetParam().inUnit(inUnit);
    GetParam().inMeters(inMeters);
    // The unit factors are float: the two paths may round the stored length differently by an ulp.
    EXPECT_TRUE(sameFrustum(record(inUnit), record(inMeters), 1e-5f));
    inUnit.removeReference();
    inMeters.removeReference();
}

INSTANTIATE_TEST_SUITE_P(Interfaces, FrustumUnits, testing::ValuesIn(UNIT_CASES), holvek::test::CaseName());

TEST_F(Frustum, LengthsReadInAUnitComeBackInThatUnit)
{
    // 1e-5 relative: the float unit factors and one product.
    EXPECT_NEAR(frustum.getInterPupillaryDistance(Unit::INCHES), 0.06f * 39.37008f, 1e-5f * 2.4f);
    EXPECT_NEAR(frustum.getNearClip(Unit::FEET), 0.1f * 3.28084f, 1e-5f);
    // About 3.9 million inches. The tolerance of 40 looks wide but is the same relative 1e-5 as
    // for the eye distance.
    EXPECT_NEAR(frustum.getFarClip(Unit::INCHES), 100000.0f * 39.37008f, 1e-5f * 4e6f);
    // One, minus two and three feet in metres. The values differ in size and sign, so a swapped
    // axis or a lost sign would show in the column read back below.
    ASSERT_TRUE(frustum.setHeadPose(Matrix4::getTrans(0.3048f, -0.6096f, 0.9144f), Unit::METERS));
    Matrix4 pose;
    ASSERT_TRUE(frustum.getHeadPose(pose, Unit::FEET));
    EXPECT_NEAR(pose[0][3], 1.0f, 1e-5f);
    EXPECT_NEAR(pose[1][3], -2.0f, 1e-5f);
    EXPECT_NEAR(pose[2][3], 3.0f, 1e-5f);
    EXPECT_EQ(frustum.getInterPupillaryDistance(static_cast<Unit::Type>(7)), 0.0f) << "no length in an unknown unit";
}

} // namespace
} // namespace holvek::stereo::test
