#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/TargetWindow.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using holvek::common::TargetWindow;
using holvek::test::DisplayTestMachine;
using holvek::test::ScreenImage;

namespace
{

// The window on the screen as the display server shows it: natively an X server of the test's own,
// under wine the one screen of wine's X server (scripts/test-windows).
class TargetWindowOnScreen : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_screen.start(800, 600, m_machine.environment()))
            GTEST_SKIP() << "no X server for the test: " << m_screen.problem();
    }

    // The screen's pixel once it is (or is not) the colour, or what it shows after a while. Natively
    // the picture is on the server when the call that changed it returns; wine hands its windows'
    // pixels to the X server a moment later.
    unsigned int pixelOnce(int x, int y, bool is, unsigned int colour)
    {
        unsigned int seen = ScreenImage::NO_PIXEL;
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            ScreenImage screen;
            if (screen.read(m_screen.display(), x, y, 1, 1) && ((seen = screen.pixel(x, y)) == colour) == is)
                break;
            m_window.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return seen;
    }
    unsigned int pixelOnceItIs(int x, int y, unsigned int colour)
    {
        return pixelOnce(x, y, true, colour);
    }
    unsigned int pixelOnceItIsNot(int x, int y, unsigned int colour)
    {
        return pixelOnce(x, y, false, colour);
    }

    DisplayTestMachine m_machine;
    holvek::test::TestScreen m_screen;
    TargetWindow m_window;
};

// Every change is on the screen: the window covers the rectangle it was opened on, each target's
// pixel has its state's colour, and a window closed leaves the screen to what was under it.
TEST_F(TargetWindowOnScreen, ShowsEachTargetInTheColourOfItsState)
{
    ASSERT_EQ(m_window.addTarget(40, 30), 0);
    ASSERT_EQ(m_window.addTarget(300, 200), 1);
    ASSERT_TRUE(m_window.open(100, 50, 600, 400)) << m_window.getFailureReason();
    EXPECT_TRUE(m_window.isOpen());
    EXPECT_STREQ(m_window.getFailureReason(), "");
    EXPECT_EQ(pixelOnceItIs(140, 80, TargetWindow::COLOUR_WAITING), TargetWindow::COLOUR_WAITING);
    EXPECT_EQ(pixelOnceItIs(400, 250, TargetWindow::COLOUR_WAITING), TargetWindow::COLOUR_WAITING);
    // Inside the window's corners, and out of it.
    EXPECT_EQ(pixelOnceItIs(100, 50, TargetWindow::COLOUR_BACKGROUND), TargetWindow::COLOUR_BACKGROUND);
    EXPECT_EQ(pixelOnceItIs(699, 449, TargetWindow::COLOUR_BACKGROUND), TargetWindow::COLOUR_BACKGROUND);
    EXPECT_NE(pixelOnceItIsNot(99, 49, TargetWindow::COLOUR_BACKGROUND), TargetWindow::COLOUR_BACKGROUND);

    const struct
    {
        TargetWindow::TargetState state;
        unsigned int colour;
    } states[] = {{TargetWindow::TARGET_STATE_CURRENT, TargetWindow::COLOUR_CURRENT},
                  {TargetWindow::TARGET_STATE_TOUCHED, TargetWindow::COLOUR_TOUCHED},
                  {TargetWindow::TARGET_STATE_SKIPPED, TargetWindow::COLOUR_SKIPPED}};
    for (const auto& s : states)
    {
        ASSERT_TRUE(m_window.setTargetState(1, s.state));
        EXPECT_EQ(m_window.getTargetState(1), s.state);
        EXPECT_EQ(pixelOnceItIs(400, 250, s.colour), s.colour) << s.state;
        EXPECT_EQ(pixelOnceItIs(140, 80, TargetWindow::COLOUR_WAITING), TargetWindow::COLOUR_WAITING) << s.state;
    }
    EXPECT_FALSE(m_window.setTargetState(2, TargetWindow::TARGET_STATE_CURRENT));
    EXPECT_FALSE(m_window.setTargetState(-1, TargetWindow::TARGET_STATE_CURRENT));
    EXPECT_EQ(m_window.getTargetState(2), TargetWindow::TARGET_STATE_WAITING);
    EXPECT_TRUE(m_window.update());

    m_window.close();
    EXPECT_FALSE(m_window.isOpen());
    EXPECT_FALSE(m_window.update());
    EXPECT_NE(pixelOnceItIsNot(400, 250, TargetWindow::COLOUR_SKIPPED), TargetWindow::COLOUR_SKIPPED);
    // The targets stay for the next open.
    EXPECT_EQ(m_window.getNumTargets(), 2);
    EXPECT_EQ(m_machine.log(), "");
}

// The X server going away ends nothing but the window: update says so, with the reason, once.
TEST_F(TargetWindowOnScreen, AServerThatWentAwayClosesTheWindowAndEndsNothing)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the test stops its own X server, which wine's is not";
#else
    ASSERT_TRUE(m_window.open(0, 0, 800, 600)) << m_window.getFailureReason();
    ASSERT_TRUE(m_window.update());
    m_screen.stopServer();
    bool open = true;
    // The end of the connection shows on the first look at it after the server has gone.
    for (int attempt = 0; attempt < 250 && open; ++attempt)
        if ((open = m_window.update()))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(open);
    EXPECT_FALSE(m_window.isOpen());
    EXPECT_STREQ(m_window.getFailureReason(), "the connection to the X server was lost");
    EXPECT_EQ(m_machine.log(), "[WARN] The target window went away: the connection to the X server was lost.\n");
    EXPECT_FALSE(m_window.update());
    m_window.close();
#endif
}

struct NoWindowSystem
{
    const char* name;
    const char* display; // $DISPLAY; null: unset
    const char* reason;
};

class TargetWindowWithoutWindowSystem : public testing::TestWithParam<NoWindowSystem>
{
};

// Without a window system open answers false with the reason, which the log gets too; the targets
// stay, and every other call goes on answering.
TEST_P(TargetWindowWithoutWindowSystem, OpenFailsWithTheReason)
{
#if defined(_WIN32)
    GTEST_SKIP() << "wine draws on its X server: a Windows program always has the window system";
#else
    const NoWindowSystem& c = GetParam();
    DisplayTestMachine machine;
    if (c.display)
        machine.environment().set("DISPLAY", c.display);
    TargetWindow window;
    ASSERT_EQ(window.addTarget(10, 10), 0);
    EXPECT_FALSE(window.open(0, 0, 640, 480));
    EXPECT_FALSE(window.isOpen());
    EXPECT_STREQ(window.getFailureReason(), c.reason);
    EXPECT_EQ(machine.log(), std::string("[WARN] The target window is not shown: ") + c.reason + ".\n");
    EXPECT_FALSE(window.update());
    EXPECT_TRUE(window.setTargetState(0, TargetWindow::TARGET_STATE_CURRENT));
    window.setInstruction("Touch it");
    EXPECT_EQ(window.getNumTargets(), 1);
#endif
}

// Display 5999 is one that no test's server takes (they pick theirs from the low numbers up).
const NoWindowSystem NO_WINDOW_SYSTEM_CASES[] = {
    {"NoXDisplayNamed", nullptr, "no X display is named ($DISPLAY is not set)"},
    {"NoServerOnTheDisplay", ":5999", "the X display \":5999\" cannot be opened"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TargetWindowWithoutWindowSystem, testing::ValuesIn(NO_WINDOW_SYSTEM_CASES),
                         holvek::test::CaseName());

} // namespace
