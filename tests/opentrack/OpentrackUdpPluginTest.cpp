// The plug-in as an application meets it: named in a real Settings.xml, loaded by a TrackerSystem,
// fed by datagrams over the loopback exactly as opentrack's UDP output sends them.
#include "ListenAddress.h"
#include "OpentrackWire.h"
#include "UdpReceiver.h"
#include "UdpTestSender.h"

#include "holvek/common/Log.h"
#include "holvek/platform/FileSystem.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace holvek::opentrack
{
namespace
{

using common::Log;
using common::Matrix4;
using tracker::TrackerSystem;
using tracker::TrackerTarget;

// Must equal the device name in the settings below, since the tests look the device up by it.
const char* const DEVICE_NAME = "opentrack";

// Builds settings in which the default head target refers to the target "Head" of the device
// "opentrack"; the names in both places must agree. Device and target both get a zero position and
// a unit rotation, so that the tests can compare the delivered pose directly with the numbers they
// sent.
std::string trackerSettingsXml()
{
    const std::string identity =
        "<Position x=\"0.000000\" y=\"0.000000\" z=\"0.000000\"/>"
        "<Rotation m00=\"1.000000\" m01=\"0.000000\" m02=\"0.000000\" m10=\"0.000000\" "
        "m11=\"1.000000\" m12=\"0.000000\" m20=\"0.000000\" m21=\"0.000000\" m22=\"1.000000\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1\"><Hardware>"
           "<Tracker tracking_server_hidden=\"false\">"
           "<Default><Target type=\"HEAD\" name=\"Head\" device_name=\"opentrack\"/></Default>"
           "<Devices><Device name=\"opentrack\">" +
           identity +
           "<Plugin platform=\"Win32\" debug_name=\"HVTP_OpentrackUdp\" release_name=\"HVTP_OpentrackUdp\"/>"
           "<Plugin platform=\"Win64\" debug_name=\"HVTP_OpentrackUdp\" release_name=\"HVTP_OpentrackUdp\"/>"
           "<Target name=\"Head\" id=\"0\" type=\"HEAD\">" +
           identity + "</Target></Device></Devices></Tracker></Hardware></Settings>\n";
}

// A user profile holding Settings.xml, a log file and a free port named in the environment.
class OpentrackUdpPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        // The whole environment has to be in place before head() runs, because the plug-in is
        // loaded and started there.
        m_port = test::UdpTestSender::freePort();
        ASSERT_NE(m_port, 0);
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        m_environment.set(PORT_VARIABLE, std::to_string(m_port));
        m_environment.unset(ADDRESS_VARIABLE);
        ASSERT_TRUE(platform::createDirectories(m_folder.file("user/Holvek")));
        ASSERT_TRUE(holvek::test::writeFile(m_folder.file("user/Holvek/Settings.xml"), trackerSettingsXml()));
        m_logPath = m_folder.file("opentrack.log");
        ASSERT_NE(Log::create(m_logPath.c_str(), Log::ENTRY_INFO, false), nullptr);
    }

    void TearDown() override
    {
        // Null when a test ends before calling head(). The system is released before the log is
        // closed, so that anything logged on the way down still has a log to go to.
        if (m_system)
            m_system->removeReference();
        Log::close();
    }

    // Creates the system and asks for the head, which loads and starts the plug-in.
    TrackerTarget* head()
    {
        // Call this once per test: a second call would overwrite the pointer and lose the
        // reference that TearDown releases.
        m_system = new TrackerSystem();
        return m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    }

    void send(const OpentrackPose& pose) { sendBytes(test::encodeDatagram(pose)); }
    void sendBytes(const std::vector<unsigned char>& bytes)
    {
        // A failed ASSERT in a helper returns from the helper alone; the test is marked as failed
        // but carries on.
        ASSERT_TRUE(m_sender.send(m_port, bytes.data(), bytes.size()));
    }

    // Captures until the plug-in delivers a new pose whose translation is the expected one. The
    // loopback hands datagrams over at once; the bound only stops a broken receiver from hanging.
    bool captureUntil(TrackerTarget& target, double x, double y, double z, Matrix4& pose)
    {
        // 2000 attempts with 2 ms of sleep give up after at least 4 seconds.
        for (int attempt = 0; attempt < 2000; ++attempt)
        {
            // Each pass captures first, then asks for a new pose. Translation sits in column 3, in
            // metres, while the datagram has centimetres: x = 10 must arrive as 0.1f. The exact
            // comparison works because the product is formed in double and rounded to float once.
            // A pose with another translation is passed over, so consecutive sends in a test need
            // different positions to be told apart.
            m_system->captureTargets();
            if (target.getPose(pose) && pose.m[0][3] == static_cast<float>(x * 0.01) &&
                pose.m[1][3] == static_cast<float>(y * 0.01) && pose.m[2][3] == static_cast<float>(z * 0.01))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Reads the file while the log is still open, so the tests rely on entries having reached the
    // file by then.
    std::string logText() const { return holvek::test::readTextFile(m_logPath); }

    // The search resumes one character after each hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    static int occurrences(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::string::size_type at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // Members are destroyed in reverse order, so the folder outlives the environment object whose
    // variables name paths inside it.
    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
    test::UdpTestSender m_sender;
    std::uint16_t m_port = 0;
    std::string m_logPath;
    TrackerSystem* m_system = nullptr;
};

struct Direction
{
    double x, y, z;
};

// One pose to send, in the order x, y, z, yaw, pitch, roll, and where it must turn the two axes.
// Two directions are enough to fix a rotation.
struct LoopbackAxisCase
{
    const char* name;
    OpentrackPose sent;
    Direction forward; // the head pose applied to (0, 0, -1)
    Direction up;      // the head pose applied to (0, 1, 0)
};

class OpentrackUdpPluginAxes : public OpentrackUdpPlugin, public testing::WithParamInterface<LoopbackAxisCase>
{
};

// Each element of the pose is a double rounded once to float (half an ulp of 1 is 6e-8).
constexpr double DIRECTION_TOLERANCE = 1e-6;

TEST_P(OpentrackUdpPluginAxes, TheHeadPoseFollowsTheWorkedExamples)
{
    const LoopbackAxisCase& c = GetParam();
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(c.sent);
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, c.sent.x, c.sent.y, c.sent.z, pose));
    EXPECT_TRUE(target->isVisible());
    // A rotation applied to an axis yields the matching matrix column: column 2 negated is the
    // image of (0, 0, -1), column 1 that of (0, 1, 0).
    const Direction forward{-pose.m[0][2], -pose.m[1][2], -pose.m[2][2]};
    const Direction up{pose.m[0][1], pose.m[1][1], pose.m[2][1]};
    EXPECT_NEAR(forward.x, c.forward.x, DIRECTION_TOLERANCE);
    EXPECT_NEAR(forward.y, c.forward.y, DIRECTION_TOLERANCE);
    EXPECT_NEAR(forward.z, c.forward.z, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.x, c.up.x, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.y, c.up.y, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.z, c.up.z, DIRECTION_TOLERANCE);
}

// C30 is the cosine of 30 degrees, about 0.866; H is both sine and cosine of 45 degrees, about
// 0.707.
const double C30 = std::sqrt(3.0) / 2.0;
const double H = std::sqrt(0.5);

// The last case fixes the order of the rotations. Pitching up 45 first gives forward (0, H, -H),
// and yawing right 90 then turns it to (H, H, 0). In the opposite order, about fixed axes, yaw
// would bring forward to (1, 0, 0) and the pitch about x would leave it there.
const LoopbackAxisCase LOOPBACK_AXIS_CASES[] = {
    LoopbackAxisCase{"RightDownAndBack", {10, -5, 20, 0, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    LoopbackAxisCase{"YawRight90", {1, 2, 3, 90, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    LoopbackAxisCase{"PitchUp30", {-1, 0, 4, 0, 30, 0}, {0, 0.5, -C30}, {0, C30, 0.5}},
    LoopbackAxisCase{"RollRight30", {0, 0, 60, 0, 0, 30}, {0, 0, -1}, {0.5, C30, 0}},
    LoopbackAxisCase{"YawRight90PitchUp45", {0, 7, 0, 90, 45, 0}, {H, H, 0}, {-H, H, 0}}};

INSTANTIATE_TEST_SUITE_P(WorkedExamples, OpentrackUdpPluginAxes, testing::ValuesIn(LOOPBACK_AXIS_CASES),
                         holvek::test::CaseName());

TEST_F(OpentrackUdpPlugin, DropsAndCountsBadDatagramsAndAcceptsTheGoodOnesAfterThem)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    const std::vector<unsigned char> good = test::encodeDatagram(OpentrackPose{1, 2, 3, 0, 0, 0});
    sendBytes(std::vector<unsigned char>(good.begin(), good.begin() + 47));
    std::vector<unsigned char> longer = good;
    longer.push_back(0);
    sendBytes(longer);
    // A UDP datagram may be empty. Receiving it yields zero bytes, which must not be mistaken for
    // an empty queue: the good datagram is still behind it.
    sendBytes({});
    sendBytes(test::encodeDatagram(OpentrackPose{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0}));
    sendBytes(test::encodeDatagram(OpentrackPose{0, 0, 0, 0, 0, 1e9}));
    // Sent last and at a different position from the cut and lengthened copies, so its arrival
    // shows that the bad ones were passed over and that none of them supplied the pose.
    send(OpentrackPose{-4, 5, 6, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, -4, 5, 6, pose));

    // Stopping the device reports the counts.
    m_system->getTrackerDevice(DEVICE_NAME)->setEnabled(false);
    const std::string log = logText();
    // Wrong size counts the datagrams of 47, 49 and 0 bytes; the NaN and the roll of 1e9 make one
    // each.
    EXPECT_NE(log.find("datagrams accepted 1, dropped: wrong size 3, not finite 1, out of range 1."), std::string::npos)
        << log;
    // The first of each kind is logged, once.
    EXPECT_EQ(occurrences(log, "dropped a datagram of 47 bytes (opentrack sends 48)"), 1) << log;
    // This shorter text would match any size, so a single hit proves that the 49-byte and empty
    // datagrams added no entry.
    EXPECT_EQ(occurrences(log, "dropped a datagram of"), 1) << log;
    EXPECT_EQ(occurrences(log, "dropped a datagram whose values are not finite"), 1) << log;
    EXPECT_EQ(occurrences(log, "dropped a datagram whose values are out of range"), 1) << log;
}

TEST_F(OpentrackUdpPlugin, TheHeadIsNotVisibleAfterHalfASecondWithoutData)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isVisible());
    send(OpentrackPose{0, 0, 50, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, 0, 0, 50, pose));
    EXPECT_TRUE(target->isVisible());

    // 100 ms beyond the half second, so that the timeout has surely passed when the next capture
    // finds nothing waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    m_system->captureTargets();
    EXPECT_FALSE(target->isVisible());
    // No new pose, but the last one stays.
    EXPECT_FALSE(target->getPose(pose));
    // 50 cm from the earlier capture: the call that returned false must not have replaced it.
    EXPECT_EQ(pose.m[2][3], 0.5f);

    // 40 rather than 50, so that the wait cannot be satisfied by the old pose.
    send(OpentrackPose{0, 0, 40, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, 0, 0, 40, pose));
    EXPECT_TRUE(target->isVisible());
}

TEST_F(OpentrackUdpPlugin, APortAlreadyTakenIsLoggedClearlyAndNothingBreaks)
{
    UdpReceiver holder;
    std::string error;
    ASSERT_TRUE(holder.open(0x7F000001u, m_port, error)) << error;

    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    tracker::TrackerDevice* device = m_system->getTrackerDevice(DEVICE_NAME);
    EXPECT_FALSE(device->isEnabled());
    m_system->captureTargets();
    Matrix4 pose;
    EXPECT_FALSE(target->getPose(pose));
    EXPECT_FALSE(target->isVisible());
    // Asking again retries, without a second entry for the same failure.
    m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);

    // Stops after "bind: " because the system's own error text, which differs between platforms,
    // follows.
    const std::string expected =
        "[ERR ] HVTP_OpentrackUdp: cannot listen for opentrack on UDP 127.0.0.1:" + std::to_string(m_port) + " (bind: ";
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, expected), 1) << log;
    EXPECT_NE(log.find("Free the port or choose another with HOLVEK_OPENTRACK_PORT."), std::string::npos) << log;

    // Once the port is free, enabling again listens.
    holder.close();
    m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    EXPECT_TRUE(device->isEnabled());
    send(OpentrackPose{3, 2, 1, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, 3, 2, 1, pose));
}

TEST_F(OpentrackUdpPlugin, ListensWhereTheEnvironmentSays)
{
    // Every interface, which includes the loopback the test sends on.
    m_environment.set(ADDRESS_VARIABLE, "0.0.0.0");
    // The address has to be set before this call, which starts the plug-in.
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(OpentrackPose{-1, -2, -3, 10, 20, 30});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, -1, -2, -3, pose));
    const std::string log = logText();
    EXPECT_NE(
        log.find("[INFO] HVTP_OpentrackUdp: listening for opentrack on UDP 0.0.0.0:" + std::to_string(m_port) + "."),
        std::string::npos)
        << log;
}

TEST_F(OpentrackUdpPlugin, KeepsOnlyTheNewestOfTheWaitingDatagrams)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    for (int i = 1; i <= 50; ++i)
        send(OpentrackPose{static_cast<double>(i), 0, 0, 0, 0, 0});
    // Give the loopback a moment so that all fifty wait in the socket; then one capture takes them all.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A single capture on purpose: captureUntil would also pass with a receiver that takes one
    // datagram per capture. Here that receiver would deliver 0.01, while the newest of the fifty
    // gives 50 * 0.01 = 0.5.
    m_system->captureTargets();
    Matrix4 pose;
    ASSERT_TRUE(target->getPose(pose));
    EXPECT_EQ(pose.m[0][3], 0.5f);
}

} // namespace
} // namespace holvek::opentrack
