#include "holvek/test/DisplayTestMachine.h"

#include "holvek/common/InputInjection.h"
#include "holvek/test/CaseName.h"
#include "holvek/test/VirtualXServer.h"
#include "holvek/test/XEventWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using holvek::common::InputInjection;
using holvek::test::DisplayTestMachine;
using holvek::test::XEventWindow;

namespace
{

constexpr unsigned int ABSOLUTE_MOVE =
    InputInjection::MOUSE_EVENT_MOVE | InputInjection::MOUSE_EVENT_VIRTUAL_DESK | InputInjection::MOUSE_EVENT_ABSOLUTE;

// The normalised coordinate of a pixel as the display intersection computes it, in integers.
int normalized(int pixel, int size)
{
    return static_cast<int>(static_cast<long long>(pixel) * InputInjection::MAX_NORMALIZED_COORDINATE / size);
}

// The desktop the injected input goes to: natively an X server of the test's own with a window that
// sees what arrives; under wine the one screen of wine's X server (scripts/test-windows).
class SystemMouse : public testing::Test
{
protected:
    void SetUp() override
    {
#if !defined(_WIN32)
        m_server = std::make_unique<holvek::test::VirtualXServer>(1600, 900);
        if (!m_server->isRunning())
            GTEST_SKIP() << "no X server for the test: " << m_server->problem();
        m_machine.environment().set("DISPLAY", m_server->display());
        m_window = std::make_unique<XEventWindow>(m_server->display());
        ASSERT_TRUE(m_window->isOpen()) << m_window->problem();
#endif
        InputInjection::getVirtualDesktop(m_x, m_y, m_width, m_height);
        ASSERT_GT(m_width, 1);
        ASSERT_GT(m_height, 1);
    }

    void TearDown() override
    {
        InputInjection::resetMouseEventHandler();
    }

    // The pointer as the system has it: XQueryPointer on the test's own connection, GetCursorPos
    // under wine.
    bool pointer(int& x, int& y)
    {
#if defined(_WIN32)
        return InputInjection::getCursorPosition(x, y);
#else
        return m_window->pointer(x, y);
#endif
    }

    DisplayTestMachine m_machine;
    std::unique_ptr<holvek::test::VirtualXServer> m_server;
    std::unique_ptr<XEventWindow> m_window;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};

TEST_F(SystemMouse, TheVirtualDesktopIsTheScreen)
{
    EXPECT_EQ(m_x, 0);
    EXPECT_EQ(m_y, 0);
#if !defined(_WIN32)
    EXPECT_EQ(m_width, 1600);
    EXPECT_EQ(m_height, 900);
#endif
}

TEST_F(SystemMouse, AnAbsoluteMoveLandsOnThePixelItsCoordinatesCameFrom)
{
    // The corners, the pixels next to them, the middle, and pixels whose coordinate lies just above
    // a multiple of the desktop size (where rounding the other way lands one pixel short).
    const int columns[] = {0, 1, 2, m_width / 2, m_width / 2 + 1, m_width - 2, m_width - 1};
    const int rows[] = {0, 1, 2, m_height / 2, m_height / 3, m_height - 2, m_height - 1};
    for (int column : columns)
    {
        for (int row : rows)
        {
            SCOPED_TRACE(testing::Message() << "pixel " << column << ", " << row);
            ASSERT_TRUE(
                InputInjection::sendMouseEvent(normalized(column, m_width), normalized(row, m_height), ABSOLUTE_MOVE));
            int x = -1;
            int y = -1;
            ASSERT_TRUE(pointer(x, y));
            EXPECT_EQ(x, column);
            EXPECT_EQ(y, row);
        }
    }
}

TEST_F(SystemMouse, TheCursorIsSetAndReadBack)
{
    ASSERT_TRUE(InputInjection::setCursorPosition(123, 45));
    int x = -1;
    int y = -1;
    ASSERT_TRUE(pointer(x, y));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    ASSERT_TRUE(InputInjection::getCursorPosition(x, y));
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
}

TEST_F(SystemMouse, AnotherHandlerGetsTheEventsInstead)
{
    struct Recorded
    {
        int dx;
        int dy;
        unsigned int flags;
    };
    static std::vector<Recorded> recorded;
    recorded.clear();
    InputInjection::setMouseEventHandler(
        [](int dx, int dy, unsigned int flags)
        {
            recorded.push_back({dx, dy, flags});
            return true;
        });
    ASSERT_TRUE(InputInjection::setCursorPosition(10, 20));
    EXPECT_TRUE(InputInjection::sendMouseEvent(30000, 40000, ABSOLUTE_MOVE | InputInjection::MOUSE_EVENT_LEFT_DOWN));
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].dx, 30000);
    EXPECT_EQ(recorded[0].dy, 40000);
    EXPECT_EQ(recorded[0].flags, ABSOLUTE_MOVE | InputInjection::MOUSE_EVENT_LEFT_DOWN);
    // The system saw nothing of it.
    int x = -1;
    int y = -1;
    ASSERT_TRUE(pointer(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    InputInjection::setMouseEventHandler(nullptr);
    EXPECT_FALSE(InputInjection::sendMouseEvent(0, 0, ABSOLUTE_MOVE));
    EXPECT_EQ(recorded.size(), 1u);

    InputInjection::resetMouseEventHandler();
    EXPECT_TRUE(InputInjection::sendMouseEvent(normalized(7, m_width), normalized(8, m_height), ABSOLUTE_MOVE));
    ASSERT_TRUE(pointer(x, y));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

#if !defined(_WIN32)

struct ButtonCase
{
    const char* name;
    unsigned int down;
    unsigned int up;
    unsigned int xButton;
};

const ButtonCase BUTTON_CASES[] = {
    {"Left", InputInjection::MOUSE_EVENT_LEFT_DOWN, InputInjection::MOUSE_EVENT_LEFT_UP, 1},
    {"Right", InputInjection::MOUSE_EVENT_RIGHT_DOWN, InputInjection::MOUSE_EVENT_RIGHT_UP, 3},
    {"Middle", InputInjection::MOUSE_EVENT_MIDDLE_DOWN, InputInjection::MOUSE_EVENT_MIDDLE_UP, 2},
};

class SystemMouseButtons : public SystemMouse, public testing::WithParamInterface<ButtonCase>
{
};

// A press that carries a position is made there: the move comes first.
TEST_P(SystemMouseButtons, PressAndReleaseReachTheWindowUnderThePointer)
{
    const ButtonCase& c = GetParam();
    ASSERT_TRUE(
        InputInjection::sendMouseEvent(normalized(400, m_width), normalized(300, m_height), ABSOLUTE_MOVE | c.down));
    ASSERT_TRUE(InputInjection::sendMouseEvent(0, 0, c.up));
    ASSERT_TRUE(InputInjection::sendMouseEvent(normalized(1500, m_width), normalized(800, m_height),
                                               ABSOLUTE_MOVE | c.down | c.up));
    std::vector<XEventWindow::ButtonEvent> events = m_window->takeButtonEvents();
    ASSERT_EQ(events.size(), 4u);
    const struct
    {
        bool pressed;
        int x;
        int y;
    } expected[] = {{true, 400, 300}, {false, 400, 300}, {true, 1500, 800}, {false, 1500, 800}};
    for (std::size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].pressed, expected[i].pressed);
        EXPECT_EQ(events[i].button, c.xButton);
        EXPECT_EQ(events[i].x, expected[i].x);
        EXPECT_EQ(events[i].y, expected[i].y);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, SystemMouseButtons, testing::ValuesIn(BUTTON_CASES), holvek::test::CaseName());

TEST_F(SystemMouse, AServerThatWentAwayEndsNothingAndANewOneIsUsed)
{
    ASSERT_TRUE(InputInjection::sendMouseEvent(normalized(5, m_width), normalized(5, m_height), ABSOLUTE_MOVE));
    m_window.reset();
    m_server.reset();
    // The number of the server that went away may already belong to another test's server, which
    // must see nothing of this test: the next calls name a display no server has. They drop the
    // lost connection (without a word to the dead server) and find none.
    m_machine.environment().set("DISPLAY", ":5999");
    EXPECT_FALSE(InputInjection::sendMouseEvent(0, 0, ABSOLUTE_MOVE));
    int x = -1;
    int y = -1;
    EXPECT_FALSE(InputInjection::getCursorPosition(x, y));
    EXPECT_FALSE(InputInjection::setCursorPosition(1, 1));

    holvek::test::VirtualXServer next(800, 600);
    ASSERT_TRUE(next.isRunning()) << next.problem();
    m_machine.environment().set("DISPLAY", next.display());
    XEventWindow window(next.display());
    ASSERT_TRUE(window.isOpen()) << window.problem();
    ASSERT_TRUE(InputInjection::sendMouseEvent(normalized(799, 800), normalized(599, 600), ABSOLUTE_MOVE));
    ASSERT_TRUE(window.pointer(x, y));
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
}

// Injection that stops working is logged once with its reason, not once per event, and again
// after it worked in between.
TEST_F(SystemMouse, WithoutAnXDisplayNothingIsInjectedAndTheReasonIsLoggedOnce)
{
    const std::string entry = "[WARN] Mouse input is not injected: no X display is named ($DISPLAY is not set).\n";
    ASSERT_TRUE(InputInjection::sendMouseEvent(0, 0, ABSOLUTE_MOVE));
    m_machine.environment().unset("DISPLAY");
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(InputInjection::sendMouseEvent(100, 100, ABSOLUTE_MOVE | InputInjection::MOUSE_EVENT_LEFT_DOWN));
    EXPECT_EQ(m_machine.log(), entry);
    int x = -1;
    int y = -1;
    EXPECT_FALSE(InputInjection::getCursorPosition(x, y));
    EXPECT_EQ(x, -1);
    EXPECT_FALSE(InputInjection::setCursorPosition(1, 1));

    m_machine.environment().set("DISPLAY", m_server->display());
    ASSERT_TRUE(InputInjection::sendMouseEvent(0, 0, ABSOLUTE_MOVE));
    m_machine.environment().unset("DISPLAY");
    EXPECT_FALSE(InputInjection::sendMouseEvent(0, 0, ABSOLUTE_MOVE));
    EXPECT_EQ(m_machine.log(), entry + entry);
}

// Without X the desktop is laid out from the DRM connectors, which start at the origin.
TEST(VirtualDesktop, WithoutXIsTheBoundingRectangleOfTheConnectors)
{
    DisplayTestMachine machine;
    machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-1", {"1920x1080"}));
    machine.drm().add(holvek::test::DrmTree::monitor("card0-DP-2", {"1280x1024"}));
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    InputInjection::getVirtualDesktop(x, y, width, height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 3200);
    EXPECT_EQ(height, 1080);
}

TEST(VirtualDesktop, WithoutAnyDisplayHasNoSize)
{
    DisplayTestMachine machine;
    int x = -1;
    int y = -1;
    int width = -1;
    int height = -1;
    InputInjection::getVirtualDesktop(x, y, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

#endif

} // namespace
