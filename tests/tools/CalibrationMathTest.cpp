// The solvers of holvek-calibrate on synthetic points and poses whose answer is known: the rigid
// fit (Kabsch) through the kit's SVD, the settings' display placement with what it cannot
// express, the pivot of a stylus, and the spread checks that refuse unsolvable touches.
#include "holvek/calibration/DisplayPlacementFit.h"
#include "holvek/calibration/PivotFit.h"
#include "holvek/calibration/PointSpread.h"
#include "holvek/calibration/RigidFit.h"

#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

using namespace holvek::calibration;

constexpr double PI = 3.14159265358979323846;

Matrix3d rotationZ(double degrees)
{
    const double a = degrees * PI / 180.0;
    Matrix3d r = Matrix3d::identity();
    r.m[0][0] = r.m[1][1] = std::cos(a);
    r.m[0][1] = -std::sin(a);
    r.m[1][0] = std::sin(a);
    return r;
}

// Rz, Ry, Rx composed: a general rotation.
Matrix3d rotation(double x, double y, double z)
{
    return rotationZ(z) * placementRotation(x, y);
}

// A 3 x 3 grid over a 0.52 x 0.29 m picture, in display space.
std::vector<Vector3d> displayGrid()
{
    std::vector<Vector3d> points;
    for (double u : {-0.4, 0.0, 0.4})
        for (double v : {-0.4, 0.0, 0.4})
            points.push_back({u * 0.52, v * 0.29, 0.0});
    return points;
}

std::vector<Vector3d> placed(const std::vector<Vector3d>& points, const Matrix3d& r, const Vector3d& t, double noise,
                             unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> jitter(0.0, noise);
    std::vector<Vector3d> result;
    for (const Vector3d& p : points)
        result.push_back(r * p + t + Vector3d{jitter(generator), jitter(generator), jitter(generator)});
    return result;
}

struct RigidCase
{
    const char* name;
    double angles[3]; // degrees about x, y, z
    Vector3d translation;
    bool planar;
};

const RigidCase RIGID_CASES[] = {
    {"Identity", {0, 0, 0}, {0, 0, 0}, false},
    {"DeskDisplay", {-60, 0, 0}, {0, -0.33, -0.215}, true},
    {"TurnedAndRolled", {-40, 25, 12}, {0.1, -0.2, -0.3}, true},
    {"HalfTurn", {0, 179, 0}, {0.05, 0.0, 0.5}, true},
    {"GeneralPosition", {30, -70, 140}, {1, 2, 3}, false},
};

class RigidFitCases : public testing::TestWithParam<RigidCase>
{
};

// Exact points give the transform back. The kit's SVD is single precision and stops at a relative
// off-diagonal of 1e-4 (Matrix3::ms_fSvdEpsilon): the rotation is good to a few hundredths of a
// degree, which over the points' half-metre spread and a translation of a few metres is a few
// hundredths of a millimetre.
TEST_P(RigidFitCases, ExactPointsGiveTheTransformBack)
{
    const RigidCase& c = GetParam();
    std::vector<Vector3d> from = displayGrid();
    if (!c.planar)
        from.push_back({0.05, -0.02, 0.2});
    const Matrix3d r = rotation(c.angles[0], c.angles[1], c.angles[2]);
    const std::vector<Vector3d> to = placed(from, r, c.translation, 0.0, 1);
    RigidFit fit;
    ASSERT_TRUE(fitRigidTransform(from, to, fit));
    EXPECT_LT((r.transpose() * fit.rotation).rotationAngleDegrees(), 0.05);
    EXPECT_LT((fit.translation - c.translation).length(), 5e-5);
    EXPECT_LT(fit.maxResidual, 5e-5);
    ASSERT_EQ(fit.residuals.size(), from.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, RigidFitCases, testing::ValuesIn(RIGID_CASES), holvek::test::CaseName());

TEST(RigidFit, MirroredPointsGiveARotationAndLargeResidualsNotAReflection)
{
    const std::vector<Vector3d> from = {{0, 0, 0}, {0.2, 0, 0}, {0, 0.1, 0}, {0, 0, 0.1}};
    std::vector<Vector3d> to;
    for (const Vector3d& p : from)
        to.push_back({-p.x, p.y, p.z});
    RigidFit fit;
    ASSERT_TRUE(fitRigidTransform(from, to, fit));
    const Matrix3d& m = fit.rotation;
    const double determinant = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
                               m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
                               m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
    EXPECT_NEAR(determinant, 1.0, 1e-5);
    EXPECT_GT(fit.rms, 0.01);
}

TEST(RigidFit, FewerThanThreePairsAreRefused)
{
    RigidFit fit;
    EXPECT_FALSE(fitRigidTransform({{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, fit));
    EXPECT_FALSE(fitRigidTransform({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {1, 0, 0}}, fit));
}

// A placement the settings can hold comes back as its offset and angles, with nothing unexpressed.
// A roll about the display's normal is reported: the two angles take up part of it (a turn about
// the tracker's y axis turns a tilted display about its normal too), the placement written misses
// the touches by more than the free fit, and no other pair of angles nearby does better.
TEST(DisplayPlacementFit, ExpressiblePlacementComesBackAsOffsetAndAngles)
{
    const Vector3d offset{0.02, -0.3, -0.2};
    const std::vector<Vector3d> touched = placed(displayGrid(), placementRotation(-55, 8), offset, 0.0, 1);
    DisplayPlacementFit fit;
    ASSERT_TRUE(fitDisplayPlacement(displayGrid(), touched, fit));
    // The angles are solved in double from the touches themselves: exact; what is left of the
    // solved (single-precision SVD) rotation is its rounding, as above.
    EXPECT_NEAR(fit.angleX, -55.0, 1e-6);
    EXPECT_NEAR(fit.angleY, 8.0, 1e-6);
    EXPECT_LT((fit.offset - offset).length(), 1e-9);
    EXPECT_LT(fit.unexpressedDegrees, 0.05);
    EXPECT_LT(fit.expressible.maxResidual, 1e-9);
}

TEST(DisplayPlacementFit, RollAboutTheNormalIsReportedAndTheBestExpressiblePlacementWritten)
{
    const Matrix3d rolled = placementRotation(-55, 8) * rotationZ(2.0);
    const std::vector<Vector3d> touched = placed(displayGrid(), rolled, {0, -0.3, -0.2}, 0.0, 1);
    DisplayPlacementFit fit;
    ASSERT_TRUE(fitDisplayPlacement(displayGrid(), touched, fit));
    EXPECT_GT(fit.unexpressedDegrees, 0.5);
    EXPECT_LT(fit.unexpressedDegrees, 2.0);
    EXPECT_LT(fit.solved.maxResidual, 5e-5);
    EXPECT_GT(fit.expressible.rms, 1e-3); // a degree or so over +-0.2 m: millimetres
    for (double dx : {-0.05, 0.05})
        for (double dy : {-0.05, 0.05})
        {
            RigidFit neighbour;
            neighbour.rotation = placementRotation(fit.angleX + dx, fit.angleY + dy);
            neighbour.translation = centroid(touched) - neighbour.rotation * centroid(displayGrid());
            measureResiduals(displayGrid(), touched, neighbour);
            EXPECT_GE(neighbour.rms, fit.expressible.rms) << dx << ", " << dy;
        }
}

TEST(PointSpread, LineAndPlaneAreTold)
{
    const std::vector<Vector3d> line = {{0, 0, 0}, {0.1, 0.001, 0}, {0.2, 0, 0.001}, {0.3, 0, 0}};
    EXPECT_LT(measureSpread(line).spread[1], 0.001);
    std::vector<Vector3d> plane = placed(displayGrid(), placementRotation(-60, 0), {0, -0.3, -0.2}, 0.0, 1);
    const PointSpread spread = measureSpread(plane);
    EXPECT_GT(spread.spread[1], 0.05);
    EXPECT_LT(spread.spread[2], 1e-6);
    plane[4] = plane[4] + spread.axes[2] * 0.03; // 30 mm off the display at the centre
    const std::vector<double> distances = distancesFromPlaneOfOthers(plane, 0.02);
    EXPECT_NEAR(distances[4], 0.03, 1e-5);
    for (std::size_t i = 0; i < distances.size(); ++i)
    {
        // The others' planes lean towards the stray touch, by less than the limit of the program.
        if (i != 4)
        {
            EXPECT_LT(distances[i], 0.01) << i;
        }
    }
}

// Poses pivoting about a fixed point with the tip at a known offset, turned up to +-maxDegrees
// about x and y, positions with Gaussian noise of noise metres per axis.
std::vector<RigidPose> pivotPoses(const Vector3d& tip, const Vector3d& pivot, double maxDegrees, double noise,
                                  int count)
{
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> angle(-maxDegrees, maxDegrees);
    std::normal_distribution<double> jitter(0.0, noise);
    std::vector<RigidPose> poses;
    for (int i = 0; i < count; ++i)
    {
        RigidPose pose;
        pose.rotation = rotation(angle(generator), angle(generator), 20.0 * i / count);
        pose.position = pivot - pose.rotation * tip + Vector3d{jitter(generator), jitter(generator), jitter(generator)};
        poses.push_back(pose);
    }
    return poses;
}

TEST(PivotFit, TwoHundredNoisyPosesGiveTheTipWithinAMillimetre)
{
    const Vector3d tip{0.002, -0.001, -0.14};
    const Vector3d pivot{0.05, -0.25, -0.1};
    PivotFit fit;
    ASSERT_TRUE(fitPivot(pivotPoses(tip, pivot, 30.0, 0.0005, 200), 5.0, fit));
    EXPECT_LT((fit.tip - tip).length(), 0.001);
    EXPECT_LT((fit.pivot - pivot).length(), 0.001);
    // The residuals are the noise: sqrt(3) * 0.5 mm RMS.
    EXPECT_NEAR(fit.rms, std::sqrt(3.0) * 0.0005, 0.0002);
    EXPECT_GT(fit.rotationSeenDegrees, 10.0);
}

TEST(PivotFit, TooLittleRotationIsRefusedWithTheRotationSeen)
{
    PivotFit fit;
    EXPECT_FALSE(fitPivot(pivotPoses({0, 0, -0.14}, {0, 0, 0}, 2.0, 0.0005, 200), 5.0, fit));
    EXPECT_GT(fit.rotationSeenDegrees, 0.1);
    EXPECT_LT(fit.rotationSeenDegrees, 5.0);
    // Turning about one axis only leaves the tip along it open, however far the turn.
    std::vector<RigidPose> oneAxis;
    for (int i = 0; i < 50; ++i)
    {
        RigidPose pose;
        pose.rotation = rotationZ(-40.0 + 80.0 * i / 50);
        pose.position = Vector3d{} - pose.rotation * Vector3d{0.01, 0, -0.14};
        oneAxis.push_back(pose);
    }
    EXPECT_FALSE(fitPivot(oneAxis, 5.0, fit));
    EXPECT_LT(fit.rotationSeenDegrees, 0.5);
}

} // namespace
