/*
 * Runs the shared convention table through trackerPoseFromOpentrack and compares the head's
 * position, forward and up directions with what the user did. The matrix is read as
 * m[row][column], with the translation in the last column. A separate test checks that the
 * rotation is a proper one.
 */
#include "OpentrackAxes.h"
#include "OpentrackConvention.h"

#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace holvek::opentrack
{
namespace
{

using holvek::common::Matrix4;
using test::ConventionCase;
using test::Direction;

class OpentrackAxes : public testing::TestWithParam<ConventionCase>
{
};

// Uses the 3x3 part only, so the translation does not shift a direction.
Direction apply(const Matrix4& pose, Direction v)
{
    return Direction{pose.m[0][0] * v.x + pose.m[0][1] * v.y + pose.m[0][2] * v.z,
                     pose.m[1][0] * v.x + pose.m[1][1] * v.y + pose.m[1][2] * v.z,
                     pose.m[2][0] * v.x + pose.m[2][1] * v.y + pose.m[2][2] * v.z};
}

// The rotation is built from float quaternions: a handful of roundings of 6e-8 each.
constexpr double TOLERANCE = 2e-6;

void expectNear(Direction actual, Direction expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

TEST_P(OpentrackAxes, MovesAndTurnsTheHeadAsTheUserMoved)
{
    const ConventionCase& c = GetParam();
    const Matrix4 pose = trackerPoseFromOpentrack(c.sent);
    expectNear(Direction{pose.m[0][3], pose.m[1][3], pose.m[2][3]}, c.position, "position");
    expectNear(apply(pose, Direction{0.0, 0.0, -1.0}), c.forward, "forward");
    expectNear(apply(pose, Direction{0.0, 1.0, 0.0}), c.up, "up");
    // Compared exactly: the bottom row is constant and has no rounding to allow for.
    EXPECT_EQ(pose.m[3][0], 0.0f);
    EXPECT_EQ(pose.m[3][1], 0.0f);
    EXPECT_EQ(pose.m[3][2], 0.0f);
    EXPECT_EQ(pose.m[3][3], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(OpentrackConvention, OpentrackAxes, testing::ValuesIn(test::CONVENTION_CASES),
                         holvek::test::CaseName());

TEST(OpentrackAxesRotation, IsRightHandedAndOrthonormalForAnyAngles)
{
    // Three unequal angles, none a multiple of 90 degrees, so no term of the rotation drops out.
    const Matrix4 pose = trackerPoseFromOpentrack(OpentrackPose{1, 2, 3, 37.5, -61.25, 142.0});
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = pose.m[i][j];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            // Dot product of columns a and b: 1 for a column with itself, 0 for two different
            // ones.
            const double dot = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b];
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, TOLERANCE) << a << " " << b;
        }
    // A mirrored matrix passes the dot products too, but its determinant is -1.
    const double determinant = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                               r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                               r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    EXPECT_NEAR(determinant, 1.0, TOLERANCE);
}

} // namespace
} // namespace holvek::opentrack
