/*
 * Sends mouse input and reads or moves the cursor through the Win32 input calls. Each call stands
 * alone and keeps no state; sendMouseInput rescales absolute coordinates on the virtual desktop
 * through windowsNormalized before it inserts the event.
 */
#include "holvek/platform/Input.h"

#include "WindowsApi.h"

namespace holvek::platform
{

namespace
{

constexpr char REASON_SEND_INPUT[] = "SendInput inserted no event (blocked by another thread or by the "
                                     "user interface privilege isolation)";

// Windows takes a normalised n to pixel floor(n * size / 65536); ceil(p * 65536 / size) is the
// smallest n it takes to p, and it stays below 65536 for every pixel of the edge.
LONG windowsNormalized(int kitNormalized, int size)
{
    // Without a usable size there is no pixel to aim at, and the division below would fail.
    if (size <= 0)
        return kitNormalized;
    long long pixel = normalizedToPixel(kitNormalized, size);
    // Rounds up: for pixel 1 of 1920, (65536 + 1919) / 1920 is 35, which Windows takes back to
    // pixel 1, while 34 would give 0.
    long long normalized = (pixel * 65536 + size - 1) / size;
    return static_cast<LONG>(normalized < MOUSE_INPUT_NORMALIZED_MAX ? normalized : MOUSE_INPUT_NORMALIZED_MAX);
}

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
    const unsigned int virtualDesk = MOUSE_INPUT_ABSOLUTE | MOUSE_INPUT_VIRTUAL_DESK;
    // Relative movement and absolute coordinates without the virtual desktop flag go through
    // unchanged.
    if ((input.flags & MOUSE_INPUT_MOVE) && (input.flags & virtualDesk) == virtualDesk)
    {
        event.mi.dx = windowsNormalized(input.dx, GetSystemMetrics(SM_CXVIRTUALSCREEN));
        event.mi.dy = windowsNormalized(input.dy, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    }
    event.mi.mouseData = 0;
    // The flags are passed on as they are, so the MOUSE_INPUT values must equal those of Windows.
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
