#include "holvek/platform/Input.h"

#include "WindowsApi.h"

namespace holvek::platform
{

namespace
{

constexpr char REASON_SEND_INPUT[] = "SendInput inserted no event (blocked by another thread or by the "
                                     "user interface privilege isolation)";

} // namespace

DesktopRectangle getVirtualDesktop()
{
    return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
            GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

InputResult sendMouseInput(const MouseInput& input, const char*& reason)
{
    INPUT event{};
    event.type = INPUT_MOUSE;
    event.mi.dx = input.dx;
    event.mi.dy = input.dy;
    event.mi.mouseData = 0;
    event.mi.dwFlags = input.flags;
    event.mi.time = 0;
    event.mi.dwExtraInfo = 0;
    if (SendInput(1, &event, sizeof(INPUT)) == 1)
        return INPUT_SENT;
    reason = REASON_SEND_INPUT;
    return INPUT_FAILED;
}

bool getCursorPosition(int& x, int& y)
{
    POINT point{};
    if (!GetCursorPos(&point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

bool setCursorPosition(int x, int y)
{
    return SetCursorPos(x, y) != 0;
}

} // namespace holvek::platform
