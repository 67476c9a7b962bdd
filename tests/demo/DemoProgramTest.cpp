// The demo program as a user runs it: headless it writes the pictures it names, on its own settings
// in a profile folder of its own (the user's settings stay as they were); live it shows frames in a
// window on an X server.
#include "OpentrackWire.h"
#include "RepeatingUdpSender.h"
#include "UdpTestSender.h"

#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/Process.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"
#include "holvek/test/VirtualXServer.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using holvek::test::readFile;

// The files the demo says it wrote: the last word of each line under "Written".
std::vector<std::string> writtenFiles(const std::string& output)
{
    std::vector<std::string> files;
    std::istringstream lines(
        output.substr(output.find("\nWritten\n") == std::string::npos ? output.size() : output.find("\nWritten\n")));
    std::string line;
    while (std::getline(lines, line))
    {
        const std::size_t space = line.rfind(' ');
        const std::string last = space == std::string::npos ? line : line.substr(space + 1);
        if (last.size() > 4 &&
            (last.compare(last.size() - 4, 4, ".png") == 0 || last.compare(last.size() - 4, 4, ".svg") == 0))
            files.push_back(last);
    }
    return files;
}

// Width and height from a PNG's header chunk; false unless the file starts as a PNG does.
bool pngSize(const std::string& bytes, std::uint32_t& width, std::uint32_t& height)
{
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || bytes.compare(0, 8, reinterpret_cast<const char*>(SIGNATURE), 8) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto word = [&](std::size_t at)
    {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    width = word(16);
    height = word(20);
    return true;
}

class DemoProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user's own profile, with settings of their own that the demo must leave alone.
        std::filesystem::create_directories(m_home.file("user/Holvek"));
        ASSERT_TRUE(holvek::test::writeFile(m_home.file("user/Holvek/Settings.xml"), USER_SETTINGS));
        m_environment.set("UserProfile", m_home.file("user"));
        m_environment.set("AllUsersProfile", m_home.file("all-users"));
        m_environment.set("XDG_CONFIG_HOME", m_home.file("config"));
        m_environment.unset("HOLVEK_SIMULATED_TRACKER_SCRIPT");
    }

    int run(const std::vector<std::string>& arguments, std::string& output)
    {
        return holvek::test::runProgram(HOLVEK_DEMO_PROGRAM, arguments, m_home.path(), output);
    }

    static constexpr const char* USER_SETTINGS = "<?xml version=\"1.0\" ?>\n<Settings><Hardware /></Settings>\n";

    holvek::test::TemporaryFolder m_home;
    holvek::test::ScopedEnvironment m_environment;
};

TEST_F(DemoProgram, HeadlessRunWritesThePicturesItNamesFromItsOwnSettings)
{
    m_environment.unset("DISPLAY");
    std::string output;
    ASSERT_EQ(run({"--frames", "2", "--out", m_home.file("pictures")}, output), 0) << output;

    // The display and the tracker come from the demo's settings, not from the user's (which have
    // neither): the accepted panel with its desk placement, and the simulated tracker.
    EXPECT_NE(output.find("[accepted stereo display]"), std::string::npos) << output;
    EXPECT_NE(output.find("turned -60.0 deg about x"), std::string::npos) << output;
    EXPECT_NE(output.find("device \"Simulated\", head target \"Glasses\""), std::string::npos) << output;
    EXPECT_NE(output.find("playing the demo's path from "), std::string::npos) << output;

    const std::vector<std::string> files = writtenFiles(output);
    ASSERT_EQ(files.size(), 5u) << output; // two frames of two pictures, and the top view
    for (const std::string& file : files)
    {
        EXPECT_EQ(std::filesystem::path(file).parent_path(), std::filesystem::path(m_home.file("pictures")));
        const std::string bytes = readFile(file);
        if (file.compare(file.size() - 4, 4, ".svg") == 0)
        {
            EXPECT_NE(bytes.find("<svg"), std::string::npos) << file;
            continue;
        }
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        ASSERT_TRUE(pngSize(bytes, width, height)) << file;
        // The eye pictures have the viewport's 16:9 shape; the pair is two of them and a thin seam.
        const std::uint32_t eyeWidth = height * 16 / 9;
        if (file.find("anaglyph") != std::string::npos)
            EXPECT_EQ(width, eyeWidth) << file << ": " << width << " x " << height;
        else
            EXPECT_TRUE(width > 2 * eyeWidth && width < 2 * eyeWidth + 16) << file << ": " << width << " x " << height;
    }

    EXPECT_EQ(readFile(m_home.file("user/Holvek/Settings.xml")), USER_SETTINGS);
    EXPECT_FALSE(std::filesystem::exists(m_home.file("all-users/Holvek")));
    EXPECT_FALSE(std::filesystem::exists(m_home.file("config/Holvek")));
}

// Settings-opentrack.xml, named bare as a user gives it: the head comes from the opentrack plug-in,
// fed over the loopback as opentrack's UDP output sends it, and the frames put the head where the
// datagram and the file's base transform say.
TEST_F(DemoProgram, HeadlessRunOnTheOpentrackSettingsTakesTheHeadFromOpentrack)
{
    m_environment.unset("DISPLAY");
    const std::uint16_t port = holvek::opentrack::test::UdpTestSender::freePort();
    ASSERT_NE(port, 0);
    m_environment.set("HOLVEK_OPENTRACK_PORT", std::to_string(port));
    m_environment.unset("HOLVEK_OPENTRACK_ADDRESS");

    // 4 cm to the user's left, 3 cm down, 6 cm back from where opentrack was centred, facing ahead. The sender
    // keeps sending until the demo has ended: datagrams sent before it listens are lost.
    holvek::opentrack::OpentrackPose pose{};
    pose.x = 4.0;
    pose.y = -3.0;
    pose.z = 6.0;
    const std::vector<unsigned char> datagram = holvek::opentrack::test::encodeDatagram(pose);
    holvek::opentrack::test::RepeatingUdpSender sender(port, datagram);
    std::string output;
    const int status =
        run({"--frames", "2", "--settings", "Settings-opentrack.xml", "--out", m_home.file("pictures")}, output);
    sender.stop();
    ASSERT_EQ(status, 0) << output;

    EXPECT_NE(output.find("Settings-opentrack.xml"), std::string::npos) << output;
    EXPECT_NE(output.find("device \"opentrack\", head target \"Head\""), std::string::npos) << output;
    EXPECT_NE(output.find("the head comes from opentrack through the plug-in HVTP_OpentrackUdp"), std::string::npos)
        << output;
    EXPECT_EQ(output.find("no tracker"), std::string::npos) << output;
    // The script drives the simulated stylus only.
    EXPECT_EQ(output.find("\n  playing the demo's path"), std::string::npos) << output;
    EXPECT_NE(output.find("the stylus: playing the demo's path from "), std::string::npos) << output;
    EXPECT_NE(output.find("the head's first pose has come"), std::string::npos) << output;
    // The file's base transform puts opentrack's origin at (0, 0.096, 0.147) m in tracker space
    // with opentrack's axes; the datagram moves the head (-0.04, -0.03, 0.06) from there. Printed
    // with three decimals, which these sums of six-decimal numbers hit exactly.
    EXPECT_NE(output.find("Step 1 of 2: head at (-0.040, 0.066, 0.207) m in tracker space"), std::string::npos)
        << output;
    EXPECT_NE(output.find("Step 2 of 2: head at (-0.040, 0.066, 0.207) m in tracker space"), std::string::npos)
        << output;
    EXPECT_EQ(writtenFiles(output).size(), 5u) << output;
}

TEST_F(DemoProgram, LiveRunShowsFramesInAWindowOnTheXServer)
{
    holvek::test::VirtualXServer server(1600, 900);
    if (!server.isRunning())
        GTEST_SKIP() << "no X server for the test: " << server.problem();
    m_environment.set("DISPLAY", server.display());
    std::string output;
    ASSERT_EQ(run({"--live", "--frames", "5"}, output), 0) << output;
    // The demo's settings name no format: quad-buffered, which Xvfb's visuals cannot show, so the
    // eyes go side by side, and the user is told.
    EXPECT_NE(output.find("--live: stereo format QUAD_BUFFER, eyes LEFT_FIRST (the default"), std::string::npos)
        << output;
    if (output.find("--live: QUAD_BUFFER, window") == std::string::npos)
    {
        EXPECT_NE(output.find("--live: QUAD_BUFFER needs a quad-buffered stereo visual, which this X display does not "
                              "offer: the eyes go side by side (SIDE_BY_SIDE) instead"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("--live: SIDE_BY_SIDE, window 1600 x 450, 800 x 450 per eye"), std::string::npos)
            << output;
    }
}

// The demo's Settings.xml with the display to fill and a stereo output element of the test's own.
std::string settingsNaming(int primaryId, const std::string& stereoOutput)
{
    std::string text = readFile(HOLVEK_DEMO_SETTINGS);
    const std::string displays = "<Displays primary_id=\"1\">";
    const std::size_t at = text.find(displays);
    if (at == std::string::npos)
        return std::string();
    text.replace(at, displays.size(),
                 stereoOutput + "\n        <Displays primary_id=\"" + std::to_string(primaryId) + "\">");
    return text;
}

// The top-level window whose name starts with "Holvek demo", once it is shown: its rectangle on the
// screen; then asks it to close, as a window manager's close button does. Waits while the demo
// starts (CTest's time-out ends a demo that never shows one).
bool findAndCloseDemoWindow(const std::string& displayName, int& x, int& y, int& width, int& height)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool found = false;
    for (int attempt = 0; !found && attempt < 1200; ++attempt)
    {
        Window root = DefaultRootWindow(display);
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, root, &root, &parent, &children, &count))
        {
            for (unsigned int i = 0; i < count && !found; ++i)
            {
                char* name = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display, children[i], &name) && name && std::string(name).rfind("Holvek demo", 0) == 0 &&
                    XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                {
                    Window child = None;
                    XTranslateCoordinates(display, children[i], root, 0, 0, &x, &y, &child);
                    width = attributes.width;
                    height = attributes.height;
                    found = true;
                    XEvent close{};
                    close.xclient.type = ClientMessage;
                    close.xclient.window = children[i];
                    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
                    close.xclient.format = 32;
                    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
                    XSendEvent(display, children[i], False, NoEventMask, &close);
                    XFlush(display);
                }
                if (name)
                    XFree(name);
            }
            if (children)
                XFree(children);
        }
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    XCloseDisplay(display);
    return found;
}

// Two monitors on one wide screen, as RandR 1.5 defines them: the settings name the second, and the
// window covers exactly its rectangle.
TEST_F(DemoProgram, FullScreenCoversTheDisplayTheSettingsName)
{
    holvek::test::VirtualXServer server(3200, 1080);
    if (!server.isRunning())
        GTEST_SKIP() << "no X server for the test: " << server.problem();
    ASSERT_TRUE(server.defineMonitors({{"HV-LEFT", 0, 0, 1920, 1080, true}, {"HV-RIGHT", 1920, 0, 1280, 1024, false}}))
        << server.problem();
    m_environment.set("DISPLAY", server.display());
    const std::string settings = m_home.file("Settings-second-monitor.xml");
    ASSERT_TRUE(holvek::test::writeFile(
        settings, settingsNaming(2, "<StereoOutput format=\"ROW_INTERLEAVED\" eye_order=\"LEFT_FIRST\" />")));
    std::string output;
    int status = -1;
    std::thread demo([&] { status = run({"--live", "--fullscreen", "--settings", settings}, output); });
    int x = -1;
    int y = -1;
    int width = 0;
    int height = 0;
    const bool shown = findAndCloseDemoWindow(server.display(), x, y, width, height);
    demo.join();
    ASSERT_TRUE(shown) << "the demo showed no window: " << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("--fullscreen: display 2 (HV-RIGHT), 1280 x 1024 at (1920, 0)"), std::string::npos) << output;
    EXPECT_EQ(x, 1920);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 1024);
}

TEST_F(DemoProgram, FullScreenOnADisplayThatIsNotThereSaysSoAndOpensAWindow)
{
    holvek::test::VirtualXServer server(1600, 900);
    if (!server.isRunning())
        GTEST_SKIP() << "no X server for the test: " << server.problem();
    m_environment.set("DISPLAY", server.display());
    const std::string settings = m_home.file("Settings-missing-display.xml");
    ASSERT_TRUE(holvek::test::writeFile(settings, settingsNaming(3, "<StereoOutput format=\"CHECKERBOARD\" />")));
    std::string output;
    ASSERT_EQ(run({"--live", "--fullscreen", "--frames", "2", "--settings", settings}, output), 0) << output;
    EXPECT_NE(output.find("--fullscreen: the settings name display 3 (Settings/Hardware/Displays primary_id), which "
                          "is not attached (1 displays found): a window at the top left of the X screen instead"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("--live: CHECKERBOARD, window 800 x 450"), std::string::npos) << output;
}

// Mistakes a user makes with the demo's arguments: each is named first, with its reason, before the
// report. "{home}" stands for the test's folder.
struct MistakeCase
{
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* first; // the first line of the output
};

const MistakeCase MISTAKE_CASES[] = {
    {"no_frames", {"--frames", "0"}, 2, "holvek-demo: --frames 0: the pictures take 1 to 50 head positions"},
    {"frames_not_a_number", {"--frames", "abc"}, 2, "holvek-demo: --frames abc: not a whole number"},
    {"unknown_argument", {"--bogus"}, 2, "holvek-demo: --bogus: not an argument of holvek-demo"},
    {"value_missing", {"--out"}, 2, "holvek-demo: --out needs a value"},
    {"missing_settings_file",
     {"--settings", "{home}/nowhere.xml"},
     1,
     "holvek-demo: --settings {home}/nowhere.xml: no such file"},
    {"broken_settings_file",
     {"--settings", "{home}/broken.xml", "--frames", "1"},
     0,
     "holvek-demo: the settings file cannot be read, the demo runs on the kit's defaults:"},
    {"out_under_a_file",
     {"--out", "{home}/broken.xml/pictures", "--frames", "1"},
     1,
     "holvek-demo: --out {home}/broken.xml/pictures: cannot write there: Not a directory"},
    {"live_without_a_display",
     {"--live", "--frames", "1"},
     1,
     "holvek-demo: --live: the X display \":{display}\" cannot be opened (no X server there, or no permission)"},
};

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class DemoMistake : public DemoProgram, public testing::WithParamInterface<MistakeCase>
{
};

TEST_P(DemoMistake, IsNamedFirstWithItsReason)
{
    const MistakeCase& c = GetParam();
    ASSERT_TRUE(
        holvek::test::writeFile(m_home.file("broken.xml"), "<Settings version=\"1\">\n<Hardware>\n</Settings>\n"));
    // A display number no X server has (X numbers stay far below it).
    const std::string display = "31999";
    m_environment.set("DISPLAY", ":" + display);
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(replaced(argument, "{home}", m_home.path()));
    std::string output;
    EXPECT_EQ(run(arguments, output), c.status) << output;
    const std::string first = output.substr(0, output.find('\n'));
    EXPECT_EQ(first, replaced(replaced(c.first, "{home}", m_home.path()), "{display}", display)) << output;
    if (std::string(c.name) == "broken_settings_file")
    {
        EXPECT_NE(output.find(m_home.file("broken.xml") + ": Error reading end tag. (row 3, column 1)"),
                  std::string::npos)
            << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoMistake, testing::ValuesIn(MISTAKE_CASES), holvek::test::CaseName());

} // namespace
