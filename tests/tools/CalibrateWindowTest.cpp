// holvek-calibrate display's window, as the display server shows it: the program runs on the
// station with an X server of the test's own (natively Xvfb, under wine wine's X server), and while
// it waits for a target the test reads the screen back and finds the targets drawn at the pixels
// the program printed. Without a window system, or with --no-window, the program prints the same.
#include "Station.h"
#include "TouchScript.h"

#include "holvek/common/TargetWindow.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/ScreenImage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{

using holvek::common::TargetWindow;
using holvek::test::ScreenImage;
using holvek::tools::test::Station;
using holvek::tools::test::Touch;
using holvek::tools::test::Vector3d;
namespace script = holvek::tools::test;

const holvek::test::SettingsXml::Placement PLACED = {{0.0f, -0.345f, -0.222f}, {-60.0f, 0.0f}, 0.521f, 0.293f};

// The station's display sits at the desktop's origin on both platforms (the DRM panel or Xvfb's
// screen natively, wine's one monitor under wine).
constexpr int DESKTOP_X = 0;
constexpr int DESKTOP_Y = 0;

// A pixel of the display that no target comes near: the window's background.
constexpr int EMPTY_X = Station::WIDTH / 4;
constexpr int EMPTY_Y = Station::HEIGHT * 7 / 10;

// What holvek-calibrate printed for a target: "Target N of 9: pixel (x, y) of the display, (X, Y)
// on the desktop".
struct PrintedTarget
{
    bool found = false;
    int x = 0;
    int y = 0;
    int desktopX = 0;
    int desktopY = 0;
};

PrintedTarget printedTarget(const std::string& output, int number)
{
    PrintedTarget printed;
    const std::string start = "Target " + std::to_string(number) + " of 9: ";
    const std::size_t at = output.find(start);
    if (at != std::string::npos)
        printed.found = std::sscanf(output.c_str() + at + start.size(), "pixel (%d, %d) of the display, (%d, %d)",
                                    &printed.x, &printed.y, &printed.desktopX, &printed.desktopY) == 4;
    return printed;
}

class CalibrateWindow : public testing::Test
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_station.writeSettings(PLACED, Station::simulatedTracker())); }

    // Natively the station has no X display; this gives it one of its own, whose one screen is the
    // station's display. Under wine the station keeps wine's display.
    void startServer()
    {
        if (!m_screen.start(Station::WIDTH, Station::HEIGHT, m_station.environment()))
            GTEST_SKIP() << "no X server for the test: " << m_screen.problem();
    }

    // The stylus touching the first target, skipping the second, then held over the third without a
    // press until the script ends: the program waits at the third target until it gives the stylus
    // up as lost.
    void writeWaitingScript()
    {
        const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
        std::vector<Touch> touches(2);
        for (std::size_t i = 0; i < touches.size(); ++i)
            touches[i].position = touchOf(targets[i]);
        touches[1].skip = true;
        std::vector<std::string> lines = script::touchScript(touches);
        lines.push_back(script::scriptLine(1.0, 1, touchOf(targets[2]), script::Orientation(), 0));
        ASSERT_NO_FATAL_FAILURE(m_station.writeScript(lines));
    }

    Vector3d touchOf(const script::TargetPixel& pixel) const
    {
        return script::pixelInTrackerSpace(pixel, Station::WIDTH, Station::HEIGHT, PLACED.offset, PLACED.angle,
                                           PLACED.width, PLACED.height);
    }

    // Runs holvek-calibrate to its end on a thread of its own, reading the screen meanwhile until
    // seen(screen) holds (the screen it held is kept in m_seen). Whether it was seen.
    bool runWatching(const std::vector<std::string>& arguments, const std::function<bool(const ScreenImage&)>& seen,
                     int& status, std::string& output)
    {
        std::atomic<bool> ended{false};
        std::thread program(
            [&]
            {
                status = m_station.run("holvek-calibrate", arguments, output);
                ended = true;
            });
        bool wasSeen = false;
        while (!ended && !wasSeen)
        {
            ScreenImage screen;
            if (!m_screen.display().empty() && screen.read(m_screen.display(), 0, 0, Station::WIDTH, Station::HEIGHT) && seen(screen))
            {
                m_seen = screen;
                wasSeen = true;
            }
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        program.join();
        return wasSeen;
    }

    Station m_station;
    holvek::test::TestScreen m_screen;
    ScreenImage m_seen;
};

// While the program waits at the third target, the screen shows the window over the display: the
// third target highlighted at the pixel the program printed for it, the first marked touched, the
// second skipped, the six still to come waiting, the background between them; once the program
// has ended the window is gone.
TEST_F(CalibrateWindow, ShowsTheTargetAskedForAtThePrintedPixel)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    ASSERT_NO_FATAL_FAILURE(writeWaitingScript());
    const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
    const int thirdX = DESKTOP_X + targets[2].x;
    const int thirdY = DESKTOP_Y + targets[2].y;
    int status = -1;
    std::string output;
    const bool shown = runWatching(
        {"display", "--lost-after", "5"},
        [&](const ScreenImage& screen) { return screen.pixel(thirdX, thirdY) == TargetWindow::COLOUR_CURRENT; }, status,
        output);

    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find("The targets are shown in a window over display 1"), std::string::npos) << output;
    EXPECT_NE(output.find("the tracker lost the stylus (no pose for 5.0 s) while waiting for target 3"),
              std::string::npos)
        << output;
    ASSERT_TRUE(shown) << "the third target never appeared highlighted at (" << thirdX << ", " << thirdY << ")\n"
                       << output;

    const unsigned int expected[3] = {TargetWindow::COLOUR_TOUCHED, TargetWindow::COLOUR_SKIPPED,
                                      TargetWindow::COLOUR_CURRENT};
    for (int number = 1; number <= 3; ++number)
    {
        const PrintedTarget printed = printedTarget(output, number);
        ASSERT_TRUE(printed.found) << number << "\n" << output;
        EXPECT_EQ(printed.desktopX, DESKTOP_X + printed.x) << number;
        EXPECT_EQ(printed.desktopY, DESKTOP_Y + printed.y) << number;
        EXPECT_EQ(m_seen.pixel(printed.desktopX, printed.desktopY), expected[number - 1])
            << "target " << number << " at (" << printed.desktopX << ", " << printed.desktopY << ")";
    }
    for (std::size_t i = 3; i < targets.size(); ++i)
        EXPECT_EQ(m_seen.pixel(DESKTOP_X + targets[i].x, DESKTOP_Y + targets[i].y), TargetWindow::COLOUR_WAITING)
            << "target " << i + 1;
    EXPECT_EQ(m_seen.pixel(EMPTY_X, EMPTY_Y), TargetWindow::COLOUR_BACKGROUND);
    // The highlight is nowhere else: every pixel of its colour belongs to the third target's rings,
    // cross and number, which reach 2R (R = 1080 / 40 pixels) and a label's width from its pixel.
    const int reach = 2 * (Station::HEIGHT / 40) + 40;
    int elsewhere = 0;
    for (int y = 0; y < Station::HEIGHT; ++y)
        for (int x = 0; x < Station::WIDTH; ++x)
            if (m_seen.pixel(x, y) == TargetWindow::COLOUR_CURRENT &&
                (std::abs(x - thirdX) > reach || std::abs(y - thirdY) > reach))
                ++elsewhere;
    EXPECT_EQ(elsewhere, 0) << "pixels of the highlight away from the third target";

    // The server takes the window away with the program (a window system may need a moment).
    bool gone = false;
    for (int attempt = 0; attempt < 250 && !gone; ++attempt)
    {
        ScreenImage after;
        gone = after.read(m_screen.display(), 0, 0, Station::WIDTH, Station::HEIGHT) &&
               after.pixel(thirdX, thirdY) != TargetWindow::COLOUR_CURRENT &&
               after.pixel(EMPTY_X, EMPTY_Y) != TargetWindow::COLOUR_BACKGROUND;
        if (!gone)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone) << "the window is still on the screen after the program ended";
}

// A whole calibration with the window comes to the same result as one that prints the targets only.
TEST_F(CalibrateWindow, CalibrationWithTheWindowSucceeds)
{
    ASSERT_NO_FATAL_FAILURE(startServer());
    std::vector<Touch> touches;
    for (const script::TargetPixel& pixel : script::displayTargets(Station::WIDTH, Station::HEIGHT))
        touches.push_back({touchOf(pixel), false});
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches)));
    std::string withWindow;
    ASSERT_EQ(m_station.run("holvek-calibrate", {"display"}, withWindow), 0) << withWindow;
    EXPECT_NE(withWindow.find("The targets are shown in a window over display 1"), std::string::npos) << withWindow;
    ASSERT_NO_FATAL_FAILURE(m_station.writeScript(script::touchScript(touches)));
    std::string printedOnly;
    ASSERT_EQ(m_station.run("holvek-calibrate", {"display", "--no-window"}, printedOnly), 0) << printedOnly;
    const std::string placement = "Placement: offset (";
    ASSERT_NE(withWindow.find(placement), std::string::npos) << withWindow;
    ASSERT_NE(printedOnly.find(placement), std::string::npos) << printedOnly;
    EXPECT_EQ(withWindow.substr(withWindow.find(placement)), printedOnly.substr(printedOnly.find(placement)));
}

struct PrintedOnlyCase
{
    const char* name;
    bool withServer; // the station has an X display (natively; under wine it always has)
    std::vector<std::string> arguments;
    const char* note; // what the program says about the window
};

class CalibrateWithoutWindow : public CalibrateWindow, public testing::WithParamInterface<PrintedOnlyCase>
{
};

// The program runs as with the window and prints every target it waits for; no window appears on a
// screen there is.
TEST_P(CalibrateWithoutWindow, PrintsTheTargetsAndWaitsTheSameWay)
{
    const PrintedOnlyCase& c = GetParam();
#if defined(_WIN32)
    if (!c.withServer)
    {
        GTEST_SKIP() << "wine draws on its X server: a Windows program always has the window system";
    }
#endif
    if (c.withServer)
    {
        ASSERT_NO_FATAL_FAILURE(startServer());
    }
    ASSERT_NO_FATAL_FAILURE(writeWaitingScript());
    const auto targets = script::displayTargets(Station::WIDTH, Station::HEIGHT);
    int status = -1;
    std::string output;
    const bool windowSeen = runWatching(
        c.arguments,
        [&](const ScreenImage& screen)
        {
            return screen.pixel(EMPTY_X, EMPTY_Y) == TargetWindow::COLOUR_BACKGROUND ||
                   screen.pixel(DESKTOP_X + targets[0].x, DESKTOP_Y + targets[0].y) == TargetWindow::COLOUR_CURRENT;
        },
        status, output);
    EXPECT_FALSE(windowSeen);
    EXPECT_EQ(status, 1) << output;
    EXPECT_NE(output.find(c.note), std::string::npos) << output;
    EXPECT_EQ(output.find("shown in a window"), std::string::npos) << output;
    for (int number = 1; number <= 3; ++number)
    {
        const PrintedTarget printed = printedTarget(output, number);
        ASSERT_TRUE(printed.found) << number << "\n" << output;
        EXPECT_EQ(printed.x, targets[static_cast<std::size_t>(number - 1)].x) << number;
        EXPECT_EQ(printed.y, targets[static_cast<std::size_t>(number - 1)].y) << number;
    }
    EXPECT_NE(output.find("while waiting for target 3"), std::string::npos) << output;
}

const PrintedOnlyCase PRINTED_ONLY_CASES[] = {
    {"WithoutAnXDisplay",
     false,
     {"display", "--lost-after", "1"},
     "No window for the targets (no X display is named ($DISPLAY is not set)): they are printed only."},
    {"WithNoWindowOption", true, {"display", "--no-window", "--lost-after", "1"}, "Target 1 of 9"},
};

INSTANTIATE_TEST_SUITE_P(Cases, CalibrateWithoutWindow, testing::ValuesIn(PRINTED_ONLY_CASES),
                         holvek::test::CaseName());

} // namespace
