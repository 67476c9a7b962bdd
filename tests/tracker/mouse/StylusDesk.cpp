/*
 * Turns pixel positions into a pose script for the simulated tracker, and catches the mouse events
 * that result. The display settings and the intersection's snapshot are prepared first; aiming
 * then only appends text lines, and starting writes them all to disk before the tracker system is
 * created, so frames aimed later never reach the script. Captures then advance through the script.
 * The event recorder works apart from the desk through one file-level list, and both reset the
 * injection handler when they end.
 */
#include "StylusDesk.h"

#include "holvek/test/MouseTestAccess.h"
#include "TrackerFixture.h"

#include "holvek/common/InputInjection.h"
#include "holvek/test/EdidBlock.h"
#include "holvek/test/FileText.h"
#include "holvek/tracker/TrackerDevice.h"
#include "holvek/tracker/TrackerDisplayIntersection.h"

#include <cstdio>

namespace holvek::tracker::test
{

using common::InputInjection;

namespace
{

#if !defined(_WIN32)
std::vector<unsigned char> stereoEdid()
{
    // Manufacturer and product together form HVKA1B2, the string settingsXml lists as a stereo
    // display; SetUp's isHolvekDisplay check depends on the two agreeing.
    holvek::test::EdidDescription d;
    d.manufacturer = "HVK";
    d.product = 0xA1B2;
    return holvek::test::makeEdid(d);
}
#endif

std::string settingsXml(const std::string& plugin)
{
    // The size must equal DISPLAY_WIDTH and DISPLAY_HEIGHT, which aimAt scales by, and the ids 0
    // and 1 are the target numbers written into each script frame.
    return "<?xml version=\"1.0\" ?>\n<Settings><Hardware><DisplayHolvekEdids>"
           "<DisplayHolvekEdid string=\"HVKA1B2\" comment=\"stereo display\" /></DisplayHolvekEdids>"
           "<Displays primary_id=\"1\"><Display id=\"1\" name=\"desk\"><Angle x=\"0.000000\" y=\"0.000000\" />"
           "<Offset x=\"0.000000\" y=\"0.000000\" z=\"0.000000\" /><Size width=\"0.400000\" height=\"0.225000\" />"
           "</Display></Displays><Tracker>" +
           defaultsXml("Head@Simulated", "Stylus@Simulated") + "<Devices>" +
           deviceXml("Simulated", plugin, targetXml("Head", 0, "HEAD") + targetXml("Stylus", 1, "PRIMARY")) +
           "</Devices></Tracker></Hardware></Settings>\n";
}

// The handler is a plain function with no object argument, so the events collect at file level,
// shared by every RecordedMouse.
std::vector<MouseEvent> s_recorded;

bool record(int dx, int dy, unsigned int flags)
{
    s_recorded.push_back({dx, dy, flags});
    return true;
}

} // namespace

void StylusDesk::SetUp()
{
#if !defined(_WIN32)
    m_server = std::make_unique<holvek::test::VirtualXServer>(1600, 900);
    if (!m_server->isRunning())
        GTEST_SKIP() << "no X server for the test: " << m_server->problem();
    ASSERT_TRUE(m_server->setOutputEdid(stereoEdid())) << m_server->problem();
    m_machine.environment().set("DISPLAY", m_server->display());
#endif
    // The plug-in is fixed here because a test can choose another one only after SetUp; start()
    // writes the settings again with that choice.
    ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(settingsXml("HVTP_Simulated")));
    TrackerDisplayIntersectionTestAccess::forgetDisplays();
    common::DisplayInfo displays;
    ASSERT_GE(displays.getNumDisplays(), 1);
    m_display = *displays.getDisplay(0);
#if !defined(_WIN32)
    EXPECT_TRUE(m_display.isHolvekDisplay);
#endif
    // Wine's monitor is no accepted stereo display.
    TrackerDisplayIntersection::setDisplayIntersectable(m_display.displayId, true);
    int x = 0;
    int y = 0;
    // normalizedX and normalizedY scale without subtracting an origin, so the desktop has to begin
    // at 0, 0.
    InputInjection::getVirtualDesktop(x, y, m_desktopWidth, m_desktopHeight);
    ASSERT_EQ(x, 0);
    ASSERT_EQ(y, 0);
    ASSERT_GT(m_desktopWidth, 0);
    ASSERT_GT(m_desktopHeight, 0);
}

void StylusDesk::TearDown()
{
    // Null when SetUp skipped or failed, or the test never called start().
    if (m_system)
        m_system->removeReference();
    m_system = nullptr;
    InputInjection::resetMouseEventHandler();
    TrackerDisplayIntersectionTestAccess::forgetDisplays();
}

void StylusDesk::aimAt(int x, int y, unsigned int buttons, float distance)
{
    // The centre of the pixel: u (width - 1) = column + 0.5.
    const double u = (x - m_display.x + 0.5) / (m_display.width - 1);
    // Pixel rows grow downwards and tracker y upwards, hence 0.5 - v below. On a 1600 pixel wide
    // display at 0, column 800 gives u = 800.5 / 1599 = 0.500625 and px = 0.00025 m.
    const double v = (y - m_display.y + 0.5) / (m_display.height - 1);
    const double px = (u - 0.5) * DISPLAY_WIDTH;
    const double py = (0.5 - v) * DISPLAY_HEIGHT;
    char line[160];
    std::snprintf(line, sizeof line, "%.9f %d %.9g %.9g %.9g 1 0 0 0 %u\n", (m_frames.size() + 1) * FRAME_TIME,
                  m_scriptTarget, px, py, static_cast<double>(distance), buttons);
    m_frames.push_back(line);
}

void StylusDesk::aimOff(unsigned int buttons)
{
    char line[160];
    // x = 0.5 m lies well past the right edge, which is at 0.2 m.
    std::snprintf(line, sizeof line, "%.9f %d 0.5 0 0.3 1 0 0 0 %u\n", (m_frames.size() + 1) * FRAME_TIME,
                  m_scriptTarget, buttons);
    m_frames.push_back(line);
}

void StylusDesk::start(bool stylus)
{
    std::string script;
    for (const std::string& frame : m_frames)
        script += frame;
    const std::string path = m_machine.folder().file("script.txt");
    ASSERT_TRUE(holvek::test::writeFile(path, script));
    m_machine.environment().set(SCRIPT_VARIABLE, path);
    ASSERT_NO_FATAL_FAILURE(m_machine.writeSettings(settingsXml(m_plugin)));
    m_system = new TrackerSystem;
    TrackerTarget* head = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_HEAD);
    TrackerTarget* pen = m_system->getDefaultTrackerTarget(TrackerTarget::TARGET_TYPE_PRIMARY);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(pen, nullptr);
    ASSERT_TRUE(pen->getTrackerDevice()->isEnabled()) << m_plugin << " did not load";
    m_target = stylus ? pen : head;
    mouse().setTrackerTarget(m_target);
}

void StylusDesk::captureUpTo(std::size_t last)
{
    // The count carries over between calls: captureUpTo(3) captures four frames, a following
    // captureUpTo(5) two more, and a smaller index none.
    for (; m_captured <= last; ++m_captured)
        m_system->captureTargets();
}

int StylusDesk::normalizedX(int x) const
{
    // Widened because x * 65535 overflows a 32-bit int from x = 32769. The division truncates: 800
    // on a 1600 wide desktop gives 32767.
    return static_cast<int>(static_cast<long long>(x) * 65535 / m_desktopWidth);
}

int StylusDesk::normalizedY(int y) const
{
    return static_cast<int>(static_cast<long long>(y) * 65535 / m_desktopHeight);
}

RecordedMouse::RecordedMouse()
{
    s_recorded.clear();
    InputInjection::setMouseEventHandler(record);
}

RecordedMouse::~RecordedMouse()
{
    InputInjection::resetMouseEventHandler();
}

std::vector<MouseEvent> RecordedMouse::take()
{
    std::vector<MouseEvent> events;
    events.swap(s_recorded);
    return events;
}

} // namespace holvek::tracker::test
