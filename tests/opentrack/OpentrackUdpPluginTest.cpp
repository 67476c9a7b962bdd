// The plug-in as an application meets it: named in a real Settings.xml, loaded by a TrackerSystem,
// fed by datagrams over the loopback exactly as opentrack's UDP output sends them.
#include "ListenAddress.h"
#include "OpentrackConvention.h"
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

    // Captures until the plug-in delivers a new pose at the expected position (metres). The
    // loopback hands datagrams over at once; the bound only stops a broken receiver from hanging.
    bool captureUntil(TrackerTarget& target, test::Direction position, Matrix4& pose)
    {
        for (int attempt = 0; attempt < 2000; ++attempt)
        {
            m_system->captureTargets();
            if (target.getPose(pose) && isAt(pose, position))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // Positions are centimetres times 0.01 rounded to float (half an ulp of 5 m is 2.4e-7).
    static bool isAt(const Matrix4& pose, test::Direction position)
    {
        return std::fabs(pose.m[0][3] - position.x) < 1e-6 && std::fabs(pose.m[1][3] - position.y) < 1e-6 &&
               std::fabs(pose.m[2][3] - position.z) < 1e-6;
    }

    std::string senderText() const { return endpointText(UdpEndpoint{0x7F000001u, m_sender.localPort()}); }

    std::string logText() const { return holvek::test::readLogEntries(m_logPath); }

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

class OpentrackUdpPluginAxes : public OpentrackUdpPlugin, public testing::WithParamInterface<test::ConventionCase>
{
};

// The rotation is built from float quaternions: a handful of roundings of 6e-8 each.
constexpr double DIRECTION_TOLERANCE = 2e-6;

// What a user did, sent as opentrack sends it, moves the kit's head the same way.
TEST_P(OpentrackUdpPluginAxes, TheHeadMovesAsTheUsersHeadMoved)
{
    const test::ConventionCase& c = GetParam();
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(c.sent);
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, c.position, pose));
    EXPECT_TRUE(target->isVisible());
    const test::Direction forward{-pose.m[0][2], -pose.m[1][2], -pose.m[2][2]};
    const test::Direction up{pose.m[0][1], pose.m[1][1], pose.m[2][1]};
    EXPECT_NEAR(forward.x, c.forward.x, DIRECTION_TOLERANCE);
    EXPECT_NEAR(forward.y, c.forward.y, DIRECTION_TOLERANCE);
    EXPECT_NEAR(forward.z, c.forward.z, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.x, c.up.x, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.y, c.up.y, DIRECTION_TOLERANCE);
    EXPECT_NEAR(up.z, c.up.z, DIRECTION_TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(OpentrackConvention, OpentrackUdpPluginAxes, testing::ValuesIn(test::CONVENTION_CASES),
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
    sendBytes({});
    sendBytes(test::encodeDatagram(OpentrackPose{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 0, 0}));
    sendBytes(test::encodeDatagram(OpentrackPose{0, 0, 1e9, 0, 0, 0}));
    // An angle beyond a half turn is the same turn, not a fault.
    send(OpentrackPose{-4, 5, 6, 0, 0, 370});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0.04, 0.05, 0.06}, pose));

    // Stopping the device reports the counts.
    m_system->getTrackerDevice(DEVICE_NAME)->setEnabled(false);
    const std::string log = logText();
    EXPECT_NE(log.find("datagrams accepted 1, dropped: wrong size 3, not finite 1, out of range 1; ignored from other "
                       "senders 0."),
              std::string::npos)
        << log;
    // The first of each kind is logged, once, naming the sender.
    EXPECT_EQ(occurrences(log, "dropped a datagram of 47 bytes from " + senderText() + " (opentrack sends 48)"), 1)
        << log;
    EXPECT_EQ(occurrences(log, "dropped a datagram of"), 1) << log;
    EXPECT_EQ(occurrences(log, "whose values are not finite"), 1) << log;
    EXPECT_EQ(occurrences(log, "whose values are out of range"), 1) << log;
}

TEST_F(OpentrackUdpPlugin, ADatagramLongerThanTheBufferIsLoggedWithItsLength)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    sendBytes(std::vector<unsigned char>(1000, 0));
    send(OpentrackPose{1, 1, 1, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {-0.01, 0.01, 0.01}, pose));
    const std::string log = logText();
#ifdef _WIN32
    // Winsock does not tell the length of a datagram that did not fit.
    EXPECT_NE(log.find("dropped a datagram of more than 64 bytes from"), std::string::npos) << log;
#else
    EXPECT_NE(log.find("dropped a datagram of 1000 bytes from"), std::string::npos) << log;
#endif
}

TEST_F(OpentrackUdpPlugin, TheHeadIsNotVisibleAfterHalfASecondWithoutData)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(target->isVisible());
    send(OpentrackPose{0, 0, 50, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.5}, pose));
    EXPECT_TRUE(target->isVisible());

    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    m_system->captureTargets();
    EXPECT_FALSE(target->isVisible());
    // No new pose, but the last one stays.
    EXPECT_FALSE(target->getPose(pose));
    EXPECT_EQ(pose.m[2][3], 0.5f);

    send(OpentrackPose{0, 0, 40, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.4}, pose));
    EXPECT_TRUE(target->isVisible());
}

// The application stalls (loading, a breakpoint) while datagrams keep coming, then the sender
// stops: after the stall the newest pose is handed over, stamped when it arrived, and once it is
// older than the time-out it is neither new nor visible.
TEST_F(OpentrackUdpPlugin, AfterAStallThePoseIsTheNewestAndAStaleOneIsNeitherNewNorVisible)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    target->setPoseBufferingEnabled(true);
    send(OpentrackPose{0, 0, 1, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.01}, pose));

    // A stall with a sender at about 250 Hz: far more datagrams than a capture would read.
    for (int i = 1; i <= 300; ++i)
    {
        send(OpentrackPose{0, 0, static_cast<double>(i % 100), 0, 0, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    send(OpentrackPose{0, 0, 200, 0, 0, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const double beforeCapture =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    m_system->captureTargets();
    ASSERT_TRUE(target->getPose(pose));
    EXPECT_EQ(pose.m[2][3], 2.0f) << "not the newest datagram";
    // Stamped when it arrived, during the 50 ms before the capture, not by the capture.
    tracker::TrackerTarget::PoseData newest;
    ASSERT_EQ(target->getPoseBuffer(1, &newest), 1);
    EXPECT_LT(newest.time, beforeCapture);

    // One more datagram, then a stall longer than the time-out.
    send(OpentrackPose{0, 0, 300, 0, 0, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    m_system->captureTargets();
    EXPECT_FALSE(target->getPose(pose)) << "a stale pose reported as new";
    EXPECT_FALSE(target->isVisible()) << "a stale pose reported as visible";
    EXPECT_EQ(pose.m[2][3], 2.0f);
}

TEST_F(OpentrackUdpPlugin, APortTakenAtStartIsBoundByALaterCaptureOnceItIsFree)
{
    UdpReceiver holder;
    std::string error;
    ASSERT_TRUE(holder.open(0x7F000001u, m_port, error)) << error;

    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    // Asked to run, it stays enabled and waits for the port.
    EXPECT_TRUE(m_system->getTrackerDevice(DEVICE_NAME)->isEnabled());
    m_system->captureTargets();
    Matrix4 pose;
    EXPECT_FALSE(target->getPose(pose));
    EXPECT_FALSE(target->isVisible());

    // Captures alone bind the port once it is free; every failed retry before stays silent.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    m_system->captureTargets();
    holder.close();
    bool delivered = false;
    for (int attempt = 0; attempt < 400 && !delivered; ++attempt)
    {
        send(OpentrackPose{3, 2, 1, 0, 0, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        m_system->captureTargets();
        delivered = target->getPose(pose) && isAt(pose, {-0.03, 0.02, 0.01});
    }
    EXPECT_TRUE(delivered);

    const std::string expected =
        "[ERR ] HVTP_OpentrackUdp: cannot listen for opentrack on UDP 127.0.0.1:" + std::to_string(m_port) + " (bind: ";
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, expected), 1) << log;
    EXPECT_NE(log.find("Free the port or choose another with HOLVEK_OPENTRACK_PORT."), std::string::npos) << log;
    EXPECT_EQ(occurrences(log, "listening for opentrack on UDP 127.0.0.1:" + std::to_string(m_port)), 1) << log;
}

TEST_F(OpentrackUdpPlugin, ListensWhereTheEnvironmentSays)
{
    // Every interface, which includes the loopback the test sends on.
    m_environment.set(ADDRESS_VARIABLE, "0.0.0.0");
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(OpentrackPose{-1, -2, -3, 10, 20, 30});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0.01, -0.02, -0.03}, pose));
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
    // Give the loopback a moment so that all fifty are read; then one capture hands over the last.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    m_system->captureTargets();
    Matrix4 pose;
    ASSERT_TRUE(target->getPose(pose));
    EXPECT_EQ(pose.m[0][3], -0.5f);
}

// A second local process sends as well: the head stays with the sender heard first, the other
// one is named in the log once and its datagrams are counted.
TEST_F(OpentrackUdpPlugin, FollowsTheFirstSenderAndIgnoresAnotherOne)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(OpentrackPose{0, 0, 10, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.1}, pose));

    test::UdpTestSender intruder;
    const std::vector<unsigned char> foreign = test::encodeDatagram(OpentrackPose{0, 0, 99, 0, 0, 0});
    for (int frame = 0; frame < 30; ++frame)
    {
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(intruder.send(m_port, foreign.data(), foreign.size()));
        send(OpentrackPose{0, 0, static_cast<double>(frame % 5), 0, 0, 0});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_system->captureTargets();
        if (target->getPose(pose))
        {
            EXPECT_LT(pose.m[2][3], 0.05f) << "the other sender's pose was taken, frame " << frame;
        }
        EXPECT_TRUE(target->isVisible());
    }
    m_system->getTrackerDevice(DEVICE_NAME)->setEnabled(false);
    const std::string log = logText();
    const std::string warning = "ignoring datagrams from " +
                                endpointText(UdpEndpoint{0x7F000001u, intruder.localPort()}) + ": following " +
                                senderText();
    EXPECT_EQ(occurrences(log, warning), 1) << log;
    EXPECT_EQ(log.find("ignored from other senders 0."), std::string::npos) << log;
}

// opentrack restarted (from a new port) is followed once the old sender has been silent for the
// time-out; a sender named in the environment is the only one ever followed.
TEST_F(OpentrackUdpPlugin, FollowsANewSenderOnceTheOldOneIsSilent)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    send(OpentrackPose{0, 0, 10, 0, 0, 0});
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.1}, pose));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    test::UdpTestSender restarted;
    const std::vector<unsigned char> bytes = test::encodeDatagram(OpentrackPose{0, 0, 20, 0, 0, 0});
    ASSERT_TRUE(restarted.send(m_port, bytes.data(), bytes.size()));
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.2}, pose));
    const std::string log = logText();
    EXPECT_NE(log.find(senderText() + " was silent for 0.5 s; following " +
                       endpointText(UdpEndpoint{0x7F000001u, restarted.localPort()}) + " from now on."),
              std::string::npos)
        << log;
}

TEST_F(OpentrackUdpPlugin, FollowsOnlyTheSenderNamedInTheEnvironment)
{
    test::UdpTestSender named;
    m_environment.set(SENDER_VARIABLE, "127.0.0.1:" + std::to_string(named.localPort()));
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    // The fixture's sender is heard first, and still ignored.
    send(OpentrackPose{0, 0, 10, 0, 0, 0});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::vector<unsigned char> bytes = test::encodeDatagram(OpentrackPose{0, 0, 20, 0, 0, 0});
    ASSERT_TRUE(named.send(m_port, bytes.data(), bytes.size()));
    Matrix4 pose;
    ASSERT_TRUE(captureUntil(*target, {0, 0, 0.2}, pose));
    m_system->getTrackerDevice(DEVICE_NAME)->setEnabled(false);
    const std::string log = logText();
    EXPECT_NE(log.find("datagrams accepted 1,"), std::string::npos) << log;
    EXPECT_NE(log.find("ignored from other senders 1."), std::string::npos) << log;
    EXPECT_NE(log.find("ignoring datagrams from " + senderText()), std::string::npos) << log;
}

TEST_F(OpentrackUdpPlugin, WarnsOnceWhenTheHeadMovesBeyondASeatedRange)
{
    TrackerTarget* target = head();
    ASSERT_NE(target, nullptr);
    Matrix4 pose;
    send(OpentrackPose{30, 0, 0, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, {-0.3, 0, 0}, pose));
    EXPECT_EQ(logText().find("more than a seated user moves"), std::string::npos);
    // What opentrack's default curves make of 30 cm to the left: 75 cm.
    send(OpentrackPose{75, 0, 0, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, {-0.75, 0, 0}, pose));
    send(OpentrackPose{0, 0, -70, 0, 0, 0});
    ASSERT_TRUE(captureUntil(*target, {0, 0, -0.7}, pose));
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, "more than a seated user moves"), 1) << log;
    EXPECT_NE(log.find("opentrack reports the head 75.0 cm from its centre (TX)"), std::string::npos) << log;
}

} // namespace
} // namespace holvek::opentrack
