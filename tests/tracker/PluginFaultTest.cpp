// A tracker plug-in that raises exceptions or gives poses that are not finite, loaded at run time
// from a real Settings.xml (HVTP_TestFaulty, told what to do by HOLVEK_TEST_PLUGIN_FAULT): nothing
// reaches the application, the first failure is logged, and the device counts as stopped.
#include "TrackerFixture.h"

#include "holvek/test/CaseName.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerMouseSimulator.h"
#include "holvek/tracker/TrackerSystem.h"
#include "holvek/tracker/TrackerTarget.h"

#include <cmath>
#include <functional>
#include <string>

namespace holvek::tracker::test
{
namespace
{

using common::Matrix4;

const char* const FAULT_VARIABLE = "HOLVEK_TEST_PLUGIN_FAULT";

// The settings' device "Faulty" with the head (id 0) and the stylus (id 1, three buttons) as the
// default roles.
class FaultyPluginTest : public TrackerFixture
{
protected:
    void SetUp() override
    {
        TrackerFixture::SetUp();
        writeSettings(
            defaultsXml("Head@Faulty", "Stylus@Faulty") + "<Devices>" +
            deviceXml("Faulty", "HVTP_TestFaulty", targetXml("Head", 0, "HEAD") + targetXml("Stylus", 1, "PRIMARY")) +
            "</Devices>");
        m_environment.unset(FAULT_VARIABLE);
        m_system = new TrackerSystem();
        m_device = m_system->getTrackerDevice("Faulty");
        ASSERT_NE(m_device, nullptr);
    }
    void TearDown() override
    {
        m_system->removeReference();
        TrackerFixture::TearDown();
    }

    // Loads and starts the device, gives the stylus to the mouse (which looks up its buttons) and
    // captures once, so that the head has a pose.
    void start()
    {
        m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        m_stylus = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
        ASSERT_NE(m_head, nullptr);
        ASSERT_NE(m_stylus, nullptr);
        m_system->getTrackerMouseSimulator()->setTrackerTarget(m_stylus);
        m_system->captureTargets();
        ASSERT_TRUE(m_head->getPose(m_goodPose));
    }

    void fault(const std::string& how) { m_environment.set(FAULT_VARIABLE, how); }
    // The log's warnings and errors about tracker devices and targets (the display snapshot the
    // stylus mouse takes on its first update may log about the machine's displays, and the loader
    // tells which file it loaded).
    std::string trackerLog() const
    {
        std::string entries;
        const std::string all = log();
        for (std::string::size_type at = 0; at < all.size();)
        {
            std::string::size_type end = all.find('\n', at);
            end = end == std::string::npos ? all.size() : end + 1;
            const std::string line = all.substr(at, end - at);
            if (line.find("] Tracker ") == 5 && line.compare(0, 6, "[INFO]") != 0)
                entries += line;
            at = end;
        }
        return entries;
    }
    void behave() { m_environment.unset(FAULT_VARIABLE); }

    holvek::test::ScopedEnvironment m_environment;
    TrackerSystem* m_system = nullptr;
    TrackerDevice* m_device = nullptr;
    TrackerTarget* m_head = nullptr;
    TrackerTarget* m_stylus = nullptr;
    Matrix4 m_goodPose = Matrix4::IDENTITY();
};

// --- Exceptions -----------------------------------------------------------------------------------

struct ThrowCase
{
    const char* name;
    const char* fault;     // HOLVEK_TEST_PLUGIN_FAULT
    const char* operation; // as the log names it
    bool whileStarting;    // the fault is set before the device is loaded; the action starts it
    std::function<void(TrackerSystem&, TrackerDevice&, TrackerTarget* head, TrackerTarget* stylus)> action;
};

using Head = TrackerTarget*;
const ThrowCase THROW_CASES[] = {
    {"SetEnabledWhenTheHeadIsFirstAskedFor", "setEnabled", "setEnabled", true,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD); }},
    {"GetTargetWhileTheDeviceLoads", "getTarget", "getTarget", true,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD); }},
    {"GetTargetForATargetAddedLater", "getTarget", "getTarget", false,
     [](TrackerSystem&, TrackerDevice& d, Head, Head)
     {
         TrackerTarget* later = new TrackerTarget("Later", 2, TrackerTarget::TARGET_TYPE_SECONDARY);
         d.addTarget(later);
         later->removeReference();
     }},
    {"SetEnabledLater", "setEnabled", "setEnabled", false,
     [](TrackerSystem&, TrackerDevice& d, Head, Head) { d.setEnabled(false); }},
    {"IsEnabledInACapture", "isEnabled", "isEnabled", false,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.captureTargets(); }},
    {"CaptureTargets", "captureTargets", "captureTargets", false,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.captureTargets(); }},
    {"GetCaptureTime", "getCaptureTime", "getCaptureTime", false,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.captureTargets(); }},
    {"GetPose", "target.getPose", "getPose", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head)
     {
         Matrix4 pose;
         head->getPose(pose);
     }},
    {"GetPoseRaisingSomethingElse", "target.getPose=other", "getPose", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head)
     {
         Matrix4 pose;
         head->getLocalPose(pose);
     }},
    {"IsVisible", "target.isVisible", "isVisible", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head) { head->isVisible(); }},
    {"TargetIsEnabled", "target.isEnabled", "isEnabled", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head) { head->isEnabled(); }},
    {"GetCapability", "target.getCapability", "getCapability", false,
     [](TrackerSystem&, TrackerDevice&, Head, Head stylus)
     { stylus->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON); }},
    {"SetInitialPose", "target.setInitialPose", "setInitialPose", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head) { head->setInitialPose(Matrix4::IDENTITY()); }},
    {"AddMoveHandler", "target.addMoveHandler", "addMoveHandler", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head) { head->addMoveHandler(TrackerTarget::MoveEventHandler()); }},
    {"RemoveMoveHandler", "target.removeMoveHandler", "removeMoveHandler", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head)
     { head->removeMoveHandler(TrackerTarget::MoveEventHandler()); }},
    {"SetMoveEventTimeThreshold", "target.setMoveEventTimeThreshold", "setMoveEventTimeThreshold", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head) { head->setMoveEventTimeThreshold(0.1f); }},
    {"GetMoveEventDistanceThreshold", "target.getMoveEventDistanceThreshold", "getMoveEventDistanceThreshold", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head)
     {
         float value = 0.0f;
         head->getMoveEventDistanceThreshold(value);
     }},
    {"GetMoveEventRotationThreshold", "target.getMoveEventRotationThreshold", "getMoveEventRotationThreshold", false,
     [](TrackerSystem&, TrackerDevice&, Head head, Head)
     {
         float value = 0.0f;
         head->getMoveEventRotationThreshold(value);
     }},
    // The stylus mouse reads the buttons in every capture.
    {"ButtonCountForTheStylusMouse", "getNumButtons", "getNumButtons", false,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.captureTargets(); }},
    {"ButtonStateForTheStylusMouse", "isButtonPressed", "isButtonPressed", false,
     [](TrackerSystem& s, TrackerDevice&, Head, Head) { s.captureTargets(); }},
};

class ThrowingPlugin : public FaultyPluginTest, public testing::WithParamInterface<ThrowCase>
{
};

TEST_P(ThrowingPlugin, IsCaughtLoggedOnceAndItsDeviceStopped)
{
#if defined(_WIN32)
    GTEST_SKIP() << "an exception cannot unwind from one statically linked DLL into another";
#endif
    const ThrowCase& c = GetParam();
    if (c.whileStarting)
        fault(c.fault);
    else
        ASSERT_NO_FATAL_FAILURE(start());
    fault(c.fault);
    // An exception out of the action fails the test here.
    c.action(*m_system, *m_device, m_head, m_stylus);
    if (c.whileStarting)
    {
        m_head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
        m_stylus = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    }
    EXPECT_TRUE(m_device->hasPluginRaised());
    EXPECT_FALSE(m_device->isEnabled());
    const std::string reason = std::string(c.fault).find("=other") != std::string::npos
                                   ? "an exception that is no std::exception"
                                   : std::string(c.fault) + " failed on purpose";
    const std::string entry = "[ERR ] Tracker device \"Faulty\": plug-in \"HVTP_TestFaulty\" raised an exception in " +
                              std::string(c.operation) + " (" + reason + "); the device is stopped.\n";
    EXPECT_EQ(trackerLog(), entry);

    // Stopped: no call reaches the plug-in any more, whatever the application does, and the head
    // keeps its last pose (the identity when it never had one).
    clearJournal();
    behave();
    m_system->captureTargets();
    m_system->captureTargets();
    EXPECT_EQ(m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD), m_head);
    m_device->setEnabled(true);
    Matrix4 pose;
    EXPECT_FALSE(m_head->getPose(pose));
    EXPECT_EQ(pose, c.whileStarting ? Matrix4::IDENTITY() : m_goodPose);
    EXPECT_FALSE(m_head->isVisible());
    EXPECT_EQ(m_stylus->getCapability(ITrackerCapability::CAPABILITY_TYPE_BUTTON), nullptr);
    float threshold = -1.0f;
    EXPECT_FALSE(m_stylus->getMoveEventTimeThreshold(threshold));
    EXPECT_EQ(threshold, -1.0f);
    EXPECT_EQ(journal(), "");
    EXPECT_EQ(trackerLog(), entry);
}

INSTANTIATE_TEST_SUITE_P(TrackerPlugin, ThrowingPlugin, testing::ValuesIn(THROW_CASES), holvek::test::CaseName());

// --- Poses and time stamps that are not finite ----------------------------------------------------

bool isFinite(const Matrix4& m)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m.m[r][c]))
                return false;
    return true;
}

struct LieCase
{
    const char* name;
    const char* fault;
};

class LyingPlugin : public FaultyPluginTest, public testing::WithParamInterface<LieCase>
{
};

TEST_P(LyingPlugin, APoseThatIsNotFiniteIsRefusedCountedAndLoggedOnce)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_head->setPoseBufferingEnabled(true);
    fault(GetParam().fault);
    Matrix4 pose;
    for (int capture = 1; capture <= 2; ++capture)
    {
        m_system->captureTargets();
        EXPECT_FALSE(m_head->getPose(pose));
        EXPECT_EQ(pose, m_goodPose);
        EXPECT_FALSE(m_head->getLocalPose(pose));
        // Each capture asks once more, for the ring.
        EXPECT_EQ(m_head->getNumRefusedPoses(), 3u * capture);
    }
    // Each target's first refusal (the stylus mouse reads the stylus in every capture).
    EXPECT_EQ(trackerLog(), "[WARN] Tracker target \"Head\" (id 0): its plug-in gave a pose that is not finite; the "
                            "last good pose is kept (later ones are only counted).\n"
                            "[WARN] Tracker target \"Stylus\" (id 1): its plug-in gave a pose that is not finite; "
                            "the last good pose is kept (later ones are only counted).\n");
    // The ring holds the last good pose where the refused ones would have gone.
    TrackerTarget::PoseData poses[4];
    ASSERT_EQ(m_head->getPoseBuffer(4, poses), 2);
    for (const TrackerTarget::PoseData& element : poses)
        EXPECT_TRUE(isFinite(element.pose));
    // A refused pose is no failure: the device runs on, and the next good pose is taken.
    EXPECT_FALSE(m_device->hasPluginRaised());
    behave();
    m_system->captureTargets();
    ASSERT_TRUE(m_head->getPose(pose));
    EXPECT_EQ(pose.getTrans(), common::Vector3(0.0f, 4.0f, 0.0f));
}

INSTANTIATE_TEST_SUITE_P(TrackerPlugin, LyingPlugin,
                         testing::Values(LieCase{"NotANumberInTheTranslation", "target.getPose=nan"},
                                         LieCase{"InfinityInTheRotation", "target.getPose=inf"}),
                         holvek::test::CaseName());

TEST_F(FaultyPluginTest, ACaptureTimeStampThatIsNotFiniteBuffersNothingAndCountsForNoTime)
{
    ASSERT_NO_FATAL_FAILURE(start());
    m_head->setPoseBufferingEnabled(true);
    m_system->captureTargets(); // 0.04 s
    fault("getCaptureTime=nan");
    m_system->captureTargets();
    m_system->captureTargets();
    EXPECT_EQ(trackerLog(), "[WARN] Tracker device \"Faulty\": plug-in \"HVTP_TestFaulty\" gave a capture time "
                            "stamp that is not finite; no pose is buffered at such a capture.\n");
    behave();
    // 0.1 s, 0.06 after the last finite stamp.
    m_system->captureTargets();
    TrackerTarget::PoseData poses[4];
    ASSERT_EQ(m_head->getPoseBuffer(4, poses), 2);
    // 0.02 n, computed in double: within a few ulps.
    const double tolerance = 1e-12;
    EXPECT_NEAR(poses[0].time, 0.1, tolerance);
    EXPECT_NEAR(poses[1].time, 0.04, tolerance);
    EXPECT_FALSE(m_device->hasPluginRaised());
}

} // namespace
} // namespace holvek::tracker::test
