#include "OpentrackAxes.h"

#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace holvek::opentrack
{
namespace
{

using holvek::common::Matrix4;

struct Direction
{
    double x, y, z;
};

// The worked examples of the README: where the head is and where its face and the top of its head
// point in tracker space (x right, y up, z towards the viewer; the face looks along -z at rest).
struct AxisCase
{
    const char* name;
    OpentrackPose sent;
    Direction position; // metres
    Direction forward;  // the pose applied to (0, 0, -1)
    Direction up;       // the pose applied to (0, 1, 0)
};

const double H = std::sqrt(0.5);
const double C30 = std::sqrt(3.0) / 2.0;

class OpentrackAxes : public testing::TestWithParam<AxisCase>
{
};

Direction apply(const Matrix4& pose, Direction v)
{
    return Direction{pose.m[0][0] * v.x + pose.m[0][1] * v.y + pose.m[0][2] * v.z,
                     pose.m[1][0] * v.x + pose.m[1][1] * v.y + pose.m[1][2] * v.z,
                     pose.m[2][0] * v.x + pose.m[2][1] * v.y + pose.m[2][2] * v.z};
}

// Each element is a double rounded once to float: half an ulp of values up to 1 is 6e-8, and the
// position, up to 5 m here, rounds to 2.4e-7 at most.
constexpr double TOLERANCE = 1e-6;

void expectNear(Direction actual, Direction expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE) << what;
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE) << what;
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE) << what;
}

TEST_P(OpentrackAxes, MovesAndTurnsTheHeadAsTheViewerFeelsIt)
{
    const AxisCase& c = GetParam();
    const Matrix4 pose = trackerPoseFromOpentrack(c.sent);
    expectNear(Direction{pose.m[0][3], pose.m[1][3], pose.m[2][3]}, c.position, "position");
    expectNear(apply(pose, Direction{0.0, 0.0, -1.0}), c.forward, "forward");
    expectNear(apply(pose, Direction{0.0, 1.0, 0.0}), c.up, "up");
    EXPECT_EQ(pose.m[3][0], 0.0f);
    EXPECT_EQ(pose.m[3][1], 0.0f);
    EXPECT_EQ(pose.m[3][2], 0.0f);
    EXPECT_EQ(pose.m[3][3], 1.0f);
}

const AxisCase AXIS_CASES[] = {
    AxisCase{"Centred", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    AxisCase{"RightDownAndBack", {10, -5, 20, 0, 0, 0}, {0.1, -0.05, 0.2}, {0, 0, -1}, {0, 1, 0}},
    AxisCase{"FarAtTheLimit", {-500, 500, -500, 0, 0, 0}, {-5, 5, -5}, {0, 0, -1}, {0, 1, 0}},
    AxisCase{"YawRight90", {0, 0, 0, 90, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    AxisCase{"YawLeft30", {0, 0, 0, -30, 0, 0}, {0, 0, 0}, {-0.5, 0, -C30}, {0, 1, 0}},
    AxisCase{"PitchUp30", {0, 0, 0, 0, 30, 0}, {0, 0, 0}, {0, 0.5, -C30}, {0, C30, 0.5}},
    AxisCase{"RollRight30", {0, 0, 0, 0, 0, 30}, {0, 0, 0}, {0, 0, -1}, {0.5, C30, 0}},
    // Yaw is outermost: the face first tilts up, then the tilted head turns right.
    AxisCase{"YawRight90PitchUp45", {0, 0, 0, 90, 45, 0}, {0, 0, 0}, {H, H, 0}, {-H, H, 0}},
    // Facing right, the head's own right is +z; rolling right tips the top of the head there.
    AxisCase{"YawRight90RollRight90", {0, 0, 0, 90, 0, 90}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
    AxisCase{"TurnedAround", {0, 0, 0, 180, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}}};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, OpentrackAxes, testing::ValuesIn(AXIS_CASES), holvek::test::CaseName());

TEST(OpentrackAxesRotation, IsRightHandedAndOrthonormalForAnyAngles)
{
    const Matrix4 pose = trackerPoseFromOpentrack(OpentrackPose{1, 2, 3, 37.5, -61.25, 142.0});
    double r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = pose.m[i][j];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            const double dot = r[0][a] * r[0][b] + r[1][a] * r[1][b] + r[2][a] * r[2][b];
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, TOLERANCE) << a << " " << b;
        }
    const double determinant = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                               r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                               r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    EXPECT_NEAR(determinant, 1.0, TOLERANCE);
}

} // namespace
} // namespace holvek::opentrack
