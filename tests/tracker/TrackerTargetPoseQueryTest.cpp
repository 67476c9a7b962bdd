// The interpolated and predicted poses of a target, read from a pose ring that a real device fills:
// the simulated plug-in plays a script of known poses at known time stamps, one frame per capture.
#include "holvek/common/Matrix4.h"
#include "holvek/common/Quaternion.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace holvek::tracker
{
namespace
{

using common::Matrix4;

constexpr double PI = 3.14159265358979323846;

struct ScriptPose
{
    double time;
    double position[3];
    double axis[3]; // unit
    double angle;   // radians
};

std::string settingsXml()
{
    const std::string identity =
        "<Position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\"/>"
        "<Rotation m00=\"1.000000\" m01=\"0.000000\" m02=\"0.000000\" m10=\"0.000000\" "
        "m11=\"1.000000\" m12=\"0.000000\" m20=\"0.000000\" m21=\"0.000000\" m22=\"1.000000\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1\"><Hardware><Tracker>"
           "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"sim\"/></Default>"
           "<Devices><Device name=\"sim\">" +
           identity +
           "<Plugin platform=\"Win32\" debug_name=\"HVTP_Simulated\" release_name=\"HVTP_Simulated\"/>"
           "<Target name=\"Head\" id=\"0\" type=\"HEAD\">" +
           identity + "</Target></Device></Devices></Tracker></Hardware></Settings>\n";
}

// A head whose device plays the script; every capture buffers the frame's pose.
class BufferedHead : public testing::Test
{
protected:
    void play(const std::vector<ScriptPose>& script)
    {
        std::string text;
        for (const ScriptPose& p : script)
        {
            char line[256];
            const double s = std::sin(p.angle / 2.0), c = std::cos(p.angle / 2.0);
            std::snprintf(line, sizeof line, "%.9f 0 %.9f %.9f %.9f %.9f %.9f %.9f %.9f\n", p.time, p.position[0],
                          p.position[1], p.position[2], c, s * p.axis[0], s * p.axis[1], s * p.axis[2]);
            text += line;
        }
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_environment.set("HOLVEK_SIMULATED_TRACKER_SCRIPT", m_folder.file("head.script"));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("head.script"), text));
        ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("user/Holvek/Settings.xml"), settingsXml()));
        m_system = new TrackerSystem();
        m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        ASSERT_NE(m_head, nullptr);
        m_head->setPoseBufferingEnabled(true);
        for (std::size_t i = 0; i < script.size(); ++i)
            m_system->captureTargets();
    }

    void TearDown() override
    {
        if (m_system)
            m_system->removeReference();
    }

    // The buffered element of that time stamp.
    Matrix4 buffered(double time)
    {
        TrackerTarget::PoseData poses[TrackerTarget::DEFAULT_POSE_BUFFER_SIZE];
        const int count = m_head->getPoseBuffer(TrackerTarget::DEFAULT_POSE_BUFFER_SIZE, poses);
        for (int i = 0; i < count; ++i)
            if (poses[i].time == time)
                return poses[i].pose;
        ADD_FAILURE() << "no pose buffered at " << time;
        return Matrix4::IDENTITY();
    }

    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
    TrackerSystem* m_system = nullptr;
    TrackerTarget* m_head = nullptr;
};

bool sameBits(const Matrix4& a, const Matrix4& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// The rotation angle between two rotation matrices (from the trace of A^T B).
double angleBetween(const Matrix4& a, const Matrix4& b)
{
    double trace = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += a.m[k][i] * b.m[k][i];
    return std::acos(std::fmax(-1.0, std::fmin(1.0, (trace - 1.0) / 2.0)));
}

// The rotation matrix of the turn by angle about a unit axis (Rodrigues), and the pose with it.
Matrix4 expectedPose(const double position[3], const double axis[3], double angle)
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    const double x = axis[0], y = axis[1], z = axis[2];
    const auto f = [](double value) { return static_cast<float>(value); };
    return Matrix4(f(t * x * x + c), f(t * x * y - s * z), f(t * x * z + s * y), f(position[0]), f(t * x * y + s * z),
                   f(t * y * y + c), f(t * y * z - s * x), f(position[1]), f(t * x * z - s * y), f(t * y * z + s * x),
                   f(t * z * z + c), f(position[2]), 0, 0, 0, 1);
}

// The script's positions and quaternions are written with nine decimals and read as floats, and
// each pose passes Quaternion-to-matrix and matrix-to-quaternion steps in single precision: a few
// float ulps of values up to 1, so 2e-6 for positions and rotation elements.
constexpr double POSE_TOLERANCE = 2e-6;

void expectPoseNear(const Matrix4& actual, const Matrix4& expected)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], POSE_TOLERANCE) << "[" << i << "][" << j << "]";
}

const double TILTED[3] = {0.48, 0.6, 0.64}; // a unit axis off every coordinate axis

// Poses 0.25 s apart; in the last interval the head moves 10 cm along x and turns from 40 to 100
// degrees about the tilted axis.
std::vector<ScriptPose> quarterSecondScript()
{
    return {{1.00, {0.00, 0.0, 0.5}, {0, 1, 0}, 0.0},
            {1.25, {0.02, 0.0, 0.5}, {0, 1, 0}, 0.2},
            {1.50, {0.05, 0.01, 0.5}, {TILTED[0], TILTED[1], TILTED[2]}, 40.0 * PI / 180.0},
            {1.75, {0.15, 0.01, 0.5}, {TILTED[0], TILTED[1], TILTED[2]}, 100.0 * PI / 180.0}};
}

TEST_F(BufferedHead, InterpolatesExactlyBetweenTheTwoBufferedPosesAroundTheMoment)
{
    play(quarterSecondScript());
    Matrix4 pose;
    // Halfway between 1.5 and 1.75: x halfway, and 70 degrees about the same axis.
    ASSERT_TRUE(m_head->getInterpolatedPose(0.125, pose));
    const double middle[3] = {0.10, 0.01, 0.5};
    expectPoseNear(pose, expectedPose(middle, TILTED, 70.0 * PI / 180.0));
    // A quarter of the way: Slerp turns at constant speed, 40 + 15 degrees.
    ASSERT_TRUE(m_head->getInterpolatedPose(0.1875, pose));
    const double quarter[3] = {0.075, 0.01, 0.5};
    expectPoseNear(pose, expectedPose(quarter, TILTED, 55.0 * PI / 180.0));
}

TEST_F(BufferedHead, InterpolatesOnTheShorterArcBetweenDifferentAxes)
{
    play(quarterSecondScript());
    Matrix4 pose;
    // Between 0.2 rad about y (1.25) and 40 degrees about the tilted axis (1.5), halfway: equally far
    // from both ends, half the angle between them.
    ASSERT_TRUE(m_head->getInterpolatedPose(0.375, pose));
    const Matrix4 a = buffered(1.25), b = buffered(1.5);
    const double whole = angleBetween(a, b);
    EXPECT_NEAR(angleBetween(a, pose), whole / 2.0, POSE_TOLERANCE);
    EXPECT_NEAR(angleBetween(pose, b), whole / 2.0, POSE_TOLERANCE);
}

TEST_F(BufferedHead, AMomentOnATimeStampGivesThatBufferedPoseUnchanged)
{
    play(quarterSecondScript());
    Matrix4 pose;
    ASSERT_TRUE(m_head->getInterpolatedPose(0.0, pose));
    EXPECT_TRUE(sameBits(pose, buffered(1.75)));
    ASSERT_TRUE(m_head->getInterpolatedPose(0.25, pose));
    EXPECT_TRUE(sameBits(pose, buffered(1.5)));
    // The oldest delivered pose is still reachable, nothing before it.
    ASSERT_TRUE(m_head->getInterpolatedPose(0.75, pose));
    EXPECT_TRUE(sameBits(pose, buffered(1.0)));
}

TEST_F(BufferedHead, AnAgeOutsideTheBufferIsRefusedAndLeavesThePose)
{
    play(quarterSecondScript());
    const Matrix4 untouched = Matrix4::getTrans(7.0f, 8.0f, 9.0f);
    for (double refused : {0.7501, 5.0, -0.01, std::nan(""), HUGE_VAL})
    {
        Matrix4 pose = untouched;
        EXPECT_FALSE(m_head->getInterpolatedPose(refused, pose)) << refused;
        EXPECT_TRUE(sameBits(pose, untouched)) << refused;
        if (refused < 0.0 || std::isnan(refused))
        {
            EXPECT_FALSE(m_head->getPredictedPose(refused, pose)) << refused;
            EXPECT_TRUE(sameBits(pose, untouched)) << refused;
        }
    }
}

// A head moving at constant velocity and turning at a constant rate about the tilted axis, buffered
// every 10 ms of plug-in time (just over the device's buffer interval).
std::vector<ScriptPose> constantVelocityScript(int count)
{
    std::vector<ScriptPose> script;
    for (int i = 0; i < count; ++i)
    {
        const double t = 2.0 + 0.0125 * i;
        const double s = t - 2.0;
        script.push_back(
            {t, {0.1 + 0.3 * s, -0.05 - 0.2 * s, 0.6 + 0.1 * s}, {TILTED[0], TILTED[1], TILTED[2]}, 0.3 + 2.0 * s});
    }
    return script;
}

Matrix4 constantVelocityPoseAt(double t)
{
    const double s = t - 2.0;
    const double position[3] = {0.1 + 0.3 * s, -0.05 - 0.2 * s, 0.6 + 0.1 * s};
    return expectedPose(position, TILTED, 0.3 + 2.0 * s);
}

TEST_F(BufferedHead, PredictsAConstantVelocityMotion)
{
    play(constantVelocityScript(8));
    const double newest = 2.0 + 0.0125 * 7;
    Matrix4 pose;
    for (double ahead : {0.004, 0.03, 0.1})
    {
        ASSERT_TRUE(m_head->getPredictedPose(ahead, pose)) << ahead;
        expectPoseNear(pose, constantVelocityPoseAt(newest + ahead));
    }
    ASSERT_TRUE(m_head->getPredictedPose(0.0, pose));
    EXPECT_TRUE(sameBits(pose, buffered(newest)));
}

TEST_F(BufferedHead, PredictsNoFurtherThanTheLimit)
{
    play(constantVelocityScript(8));
    Matrix4 atLimit, beyond;
    ASSERT_TRUE(m_head->getPredictedPose(TrackerTarget::MAX_PREDICTION_TIME, atLimit));
    ASSERT_TRUE(m_head->getPredictedPose(2.0, beyond));
    EXPECT_TRUE(sameBits(atLimit, beyond));
    // Infinity is no time ahead at all: refused.
    EXPECT_FALSE(m_head->getPredictedPose(HUGE_VAL, beyond));
}

TEST_F(BufferedHead, NeedsTwoBufferedPosesToPredict)
{
    play(constantVelocityScript(1));
    const Matrix4 untouched = Matrix4::getTrans(1.0f, 2.0f, 3.0f);
    Matrix4 pose = untouched;
    EXPECT_FALSE(m_head->getPredictedPose(0.01, pose));
    EXPECT_TRUE(sameBits(pose, untouched));
    // One pose is enough to interpolate at age 0.
    EXPECT_TRUE(m_head->getInterpolatedPose(0.0, pose));
}

TEST(TrackerTargetPoseQueries, AnswerFalseWithoutARing)
{
    TrackerTarget* target = new TrackerTarget("loose", 0, TrackerTarget::TARGET_TYPE_HEAD);
    Matrix4 pose = Matrix4::IDENTITY();
    EXPECT_FALSE(target->getInterpolatedPose(0.0, pose));
    EXPECT_FALSE(target->getPredictedPose(0.0, pose));
    target->setPoseBufferingEnabled(true);
    EXPECT_FALSE(target->getInterpolatedPose(0.0, pose));
    EXPECT_FALSE(target->getPredictedPose(0.0, pose));
    target->removeReference();
}

} // namespace
} // namespace holvek::tracker
